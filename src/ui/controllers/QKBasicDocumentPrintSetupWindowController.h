#pragma once

#include "ui/controllers/QKPrintSetupWindowController.h"

#include "QKCoreUI/QKPopUpButton.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include <optional>

// The print-setup sheet of one document: its template type, the template (the account's
// default, a built-in style or one of the account's own), the print's language, the payment
// code's format and, for delivery notes, whether prices are printed.
class QKBasicDocumentPrintSetupWindowController : public QKPrintSetupWindowController
{
    Q_OBJECT
    friend class QKPrintSetupWindowController;

public:
    static QString nibName() { return QStringLiteral("QKPrintSetupWindowController"); }

    QCheckBox *includePricesButton() const { return m_includePricesButton; }
    QKPopUpButton *languagesPopUpButton() const { return m_languagesPopUpButton; }
    QKPopUpButton *templatesPopUpButton() const { return m_templatesPopUpButton; }
    QKPopUpButton *typesPopUpButton() const { return m_typesPopUpButton; }
    QKPopUpButton *qrCodeFormatPopUpButton() const { return m_qrCodeFormatPopUpButton; }
    QPushButton *qrCodeHelpButton() const { return m_qrCodeHelpButton; }

    // The type of the selected type item; none when nothing is selected.
    std::optional<QKPrintTemplateType> selectedTemplateType() const;

    // Actions.
    void templateTypeChanged(QObject *sender = nullptr);
    void showQRCodeHelp(QPushButton *sender);

    void setupPrinterSetupFromWindowContent() override;

    // The print languages offered: identifier and name.
    static QList<QPair<QString, QString>> printLanguages();

protected:
    QKBasicDocumentPrintSetupWindowController();

    void addContent(QBoxLayout *layout, QWidget *parent) override;
    void windowDidLoad() override;

private:
    QPointer<QCheckBox> m_includePricesButton;
    QPointer<QKPopUpButton> m_languagesPopUpButton;
    QPointer<QKPopUpButton> m_templatesPopUpButton;
    QPointer<QKPopUpButton> m_typesPopUpButton;
    QPointer<QKPopUpButton> m_qrCodeFormatPopUpButton;
    QPointer<QPushButton> m_qrCodeHelpButton;
};
