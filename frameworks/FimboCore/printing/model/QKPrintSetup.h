#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"

#include <QList>
#include <QPointer>
#include <QString>

class QKAccount;
class QKPrintableObject;

// The format of a printed payment QR code.
enum class QKQRCodeFormat : qint16 {
    Automatic = 0, // by the account's language and currency: SPAYD for Czech crowns, EPC for euros
    SPAYD = 1, // the Czech "QR Platba"
    EPC = 2, // the European Payments Council's SEPA credit-transfer code
};

// What to print and how: the printed object, the template, the language of the print and the
// overview's own choices. Made for one print request; the printer reads it.
//
// The printed object, the template and the additional context are not owned: the setup only
// remembers them, and answers null for one that has gone.
class QKPrintSetup
{
public:
    explicit QKPrintSetup(QKPrintableObject *object);

    // Null when the object has gone since.
    QKPrintableObject *printedObject() const;
    QKAccount *account() const;
    // The raw template types the object prints with (empty: it cannot be printed).
    QList<int> allowedTemplateTypeNumbers() const;
    QList<QKPrintTemplateType> allowedTemplateTypes() const;

    QKPrintTemplate *printTemplate() const { return m_printTemplate.data(); }
    void setPrintTemplate(QKPrintTemplate *printTemplate);
    // A language identifier ("cs", "en"); null for the program's own language.
    QString language() const { return m_language; }
    void setLanguage(const QString &language) { m_language = language; }
    // Null when not set; an empty title is a title (it names an empty PDF file).
    QString customPrintJobTitle() const { return m_customPrintJobTitle; }
    void setCustomPrintJobTitle(const QString &title) { m_customPrintJobTitle = title; }
    bool requiresLandscapePaperOrientation() const { return m_requiresLandscapePaperOrientation; }
    void setRequiresLandscapePaperOrientation(bool landscape) { m_requiresLandscapePaperOrientation = landscape; }
    QKOverviewPrintSetup *additionalContext() const { return m_additionalContext.data(); }
    void setAdditionalContext(QKOverviewPrintSetup *context);
    // Delivery notes (type 1) print their prices only when asked; other types always do.
    bool includesPrices() const { return m_includesPrices; }
    void setIncludesPrices(bool includes) { m_includesPrices = includes; }
    QKQRCodeFormat qrCodeFormat() const { return m_qrCodeFormat; }
    void setQRCodeFormat(QKQRCodeFormat format) { m_qrCodeFormat = format; }

private:
    QKPrintableObject *m_printedObject = nullptr;
    // Watches the printed object (every printable object is a QObject).
    QPointer<QObject> m_printedObjectGuard;
    QPointer<QKPrintTemplate> m_printTemplate;
    QString m_language;
    QString m_customPrintJobTitle;
    bool m_requiresLandscapePaperOrientation = false;
    QPointer<QKOverviewPrintSetup> m_additionalContext;
    bool m_includesPrices = true;
    QKQRCodeFormat m_qrCodeFormat = QKQRCodeFormat::Automatic;
};
