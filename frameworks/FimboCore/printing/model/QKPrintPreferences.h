#pragma once

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/store/QKObject.h"

#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

class QKAccount;
class QKEntityDescription;
class QKManagedObjectContext;
class QKPrintTemplate;

Q_MOC_INCLUDE("FimboCore/printing/model/QKPrintTemplate.h")

// Posted by the print preferences (the object) when the paper size type changes.
extern const QString QKPaperSizeDidChange;

// The account's print templates and paper (`QKAccount::printPreferences`).
//
// The default template of a type is the account's template of that type marked default, else
// the built-in template of the type in the account's built-in style. Built-in templates are not the
// account's: they are made from the built-in registry on first use and kept, outside the
// account's store, for as long as these preferences live.
class QKPrintPreferences : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKPrintTemplate *> templates READ templates NOTIFY templatesChanged)
    Q_PROPERTY(int paperSizeType READ paperSizeTypeNumber WRITE setPaperSizeTypeNumber NOTIFY paperSizeTypeChanged)
    Q_PROPERTY(QSizeF paperSize READ paperSize NOTIFY paperSizeTypeChanged STORED false)
    Q_PROPERTY(int builtInTemplateStyle READ builtInTemplateStyleNumber WRITE setBuiltInTemplateStyleNumber NOTIFY
            builtInTemplateStyleChanged)

public:
    explicit QKPrintPreferences(QKManagedObjectContext *context);
    explicit QKPrintPreferences(QKAccount *account);
    ~QKPrintPreferences() override;
    static void describeEntity(QKEntityDescription &entity);

    const QList<QKPrintTemplate *> &templates() const { return m_templates; }
    void addTemplate(QKPrintTemplate *printTemplate);
    // Removes and deletes the template with its elements.
    void removeTemplate(QKPrintTemplate *printTemplate);

    // Never null.
    QKPrintTemplate *defaultTemplateOfType(QKPrintTemplateType type) const;
    // The account's template marked default for `type`, or null.
    QKPrintTemplate *customDefaultTemplateOfType(QKPrintTemplateType type) const;
    // Marks the template the default of its type and unmarks the others of the type; a
    // template that is not the account's changes nothing.
    void makeDefault(QKPrintTemplate *printTemplate);
    // Never null; laid out for the current paper size.
    QKPrintTemplate *builtInTemplateOfType(QKPrintTemplateType type, QKBuiltInTemplateStyle style) const;
    // The account's templates of the type, in list order; possibly none.
    QList<QKPrintTemplate *> customTemplatesOfType(QKPrintTemplateType type) const;

    // A stored number that names no size reads as A4.
    QKPaperSizeType paperSizeType() const;
    void setPaperSizeType(QKPaperSizeType type);
    int paperSizeTypeNumber() const { return m_paperSizeType; }
    void setPaperSizeTypeNumber(int number);
    // Width and height in points.
    QSizeF paperSize() const { return QKPaperSizeTypePaperSize(paperSizeType()); }

    // The style of the built-in templates that print by default; a stored number that names no
    // style reads as the first.
    QKBuiltInTemplateStyle builtInTemplateStyle() const;
    void setBuiltInTemplateStyle(QKBuiltInTemplateStyle style);
    int builtInTemplateStyleNumber() const { return m_builtInTemplateStyle; }
    void setBuiltInTemplateStyleNumber(int number);

signals:
    void templatesChanged();
    void paperSizeTypeChanged();
    void builtInTemplateStyleChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QList<QKPrintTemplate *> m_templates;
    qint16 m_paperSizeType = 0;
    qint16 m_builtInTemplateStyle = 0;

    // The built-in templates, in a context of their own without a store, so they are never
    // saved with the account and a print setup may keep one as long as the preferences live.
    mutable std::unique_ptr<QKManagedObjectContext> m_builtInContext;
    mutable QHash<int, QKPrintTemplate *> m_builtInTemplates;
};
