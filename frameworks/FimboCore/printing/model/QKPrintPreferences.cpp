/*
 * Chooses the template a print starts from and keeps the paper and style behind that choice. A
 * request for a default looks through the account's own templates first and falls back to a
 * built-in one, which is filled from a dictionary on demand and cached by paper, style and type.
 * Paper and style are stored as plain numbers and turned into enum values on reading, with a
 * fallback for unknown ones. A new paper size leaves the cached templates alone: the next lookup
 * simply uses another key.
 */
#include "FimboCore/printing/model/QKPrintPreferences.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKSoftAssert.h"

const QString QKPaperSizeDidChange = QStringLiteral("QKPaperSizeDidChange");

QKPrintPreferences::QKPrintPreferences(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKPrintPreferences::QKPrintPreferences(QKAccount *account)
    : QKPrintPreferences(account->managedObjectContext())
{
    // Runs only in this form of the constructor; the one taking a context, to which it delegates,
    // does not call it.
    awakeFromInsert();
}

QKPrintPreferences::~QKPrintPreferences() = default;

void QKPrintPreferences::describeEntity(QKEntityDescription &entity)
{
    // Cascade deletes the templates along with the preferences. The inverse name has to match the
    // relationship that QKPrintTemplate::describeEntity declares.
    entity.toMany("templates", &QKPrintPreferences::m_templates)
        .setInverse("printPreferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    // A new paper size or style needs its number added to these lists as well as to its enum.
    entity.attribute("paperSizeType", &QKPrintPreferences::m_paperSizeType).setDefaultValue(0).setAllowedValues({0, 1});
    entity.attribute("builtInTemplateStyle", &QKPrintPreferences::m_builtInTemplateStyle)
        .setDefaultValue(0)
        .setAllowedValues({0, 1, 2});
}

void QKPrintPreferences::addTemplate(QKPrintTemplate *printTemplate)
{
    if (printTemplate && !m_templates.contains(printTemplate))
        insertIntoToMany("templates", printTemplate);
}

void QKPrintPreferences::removeTemplate(QKPrintTemplate *printTemplate)
{
    if (!printTemplate || !m_templates.contains(printTemplate))
        return;
    // The template leaves the list first, so the list no longer holds it when the object is
    // deleted.
    removeFromToMany("templates", printTemplate);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(printTemplate));
}

QKPrintTemplate *QKPrintPreferences::defaultTemplateOfType(QKPrintTemplateType type) const
{
    if (QKPrintTemplate *custom = customDefaultTemplateOfType(type))
        return custom;
    return builtInTemplateOfType(type, builtInTemplateStyle());
}

QKPrintTemplate *QKPrintPreferences::customDefaultTemplateOfType(QKPrintTemplateType type) const
{
    // Should several templates of the type carry the flag, the first in list order wins.
    for (QKPrintTemplate *printTemplate : m_templates) {
        if (printTemplate->isDefault() && printTemplate->templateType() == type)
            return printTemplate;
    }
    return nullptr;
}

void QKPrintPreferences::makeDefault(QKPrintTemplate *printTemplate)
{
    if (!printTemplate || !m_templates.contains(printTemplate))
        return;
    const QKPrintTemplateType type = printTemplate->templateType();
    // The others are unmarked before the flag is set, so this call does not add a second default.
    // Templates of other types keep their flags.
    for (QKPrintTemplate *other : m_templates) {
        if (other != printTemplate && other->templateType() == type)
            other->setIsDefault(false);
    }
    printTemplate->setIsDefault(true);
}

QKPrintTemplate *QKPrintPreferences::builtInTemplateOfType(QKPrintTemplateType type, QKBuiltInTemplateStyle style) const
{
    const QKPaperSizeType paper = paperSizeType();
    // Packs the three values into separate bits: paper from bit 24, style from bit 16, type below.
    // Paper 1, style 2 and type 101 give 16777216 + 131072 + 101 = 16908389. A type number must
    // stay below 65536 and a style below 256, or two combinations could share a key.
    const int key = (int(paper) << 24) | (int(style) << 16) | int(type);
    if (QKPrintTemplate *cached = m_builtInTemplates.value(key))
        return cached;
    if (!m_builtInContext)
        m_builtInContext = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    auto *builtIn = m_builtInContext->insertNewObject<QKPrintTemplate>();
    builtIn->markBuiltIn();
    // Set before loading, so a dictionary that names no type still yields a template of the type
    // asked for.
    builtIn->setTemplateType(type);
    const QList<QKError> problems = builtIn->loadFromDictionary(
        QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(type, style, paper));
    // The built-in layouts are ours: anything they hold that does not load is a programming error.
    for (const QKError &error : problems)
        QK_SOFT_CHECK(error);
    // Stored even when the load reported problems, so a faulty layout is reported once for each
    // key and not at every print.
    m_builtInTemplates.insert(key, builtIn);
    return builtIn;
}

QList<QKPrintTemplate *> QKPrintPreferences::customTemplatesOfType(QKPrintTemplateType type) const
{
    QList<QKPrintTemplate *> result;
    for (QKPrintTemplate *printTemplate : m_templates) {
        if (printTemplate->templateType() == type)
            result.append(printTemplate);
    }
    return result;
}

QKPaperSizeType QKPrintPreferences::paperSizeType() const
{
    return QKPaperSizeTypeFromRawValue(m_paperSizeType).value_or(QKPaperSizeType::A4);
}

void QKPrintPreferences::setPaperSizeType(QKPaperSizeType type)
{
    setAttribute(m_paperSizeType, qint16(type), "paperSizeType");
}

void QKPrintPreferences::setPaperSizeTypeNumber(int number)
{
    // A number that names no size is dropped and the current size stays, whereas the getter
    // answers A4 for such a number.
    if (const std::optional<QKPaperSizeType> type = QKPaperSizeTypeFromRawValue(number))
        setPaperSizeType(*type);
}

QKBuiltInTemplateStyle QKPrintPreferences::builtInTemplateStyle() const
{
    return QKBuiltInTemplateStyleFromRawValue(m_builtInTemplateStyle)
        .value_or(QKBuiltInTemplateStyleAllValues().first());
}

void QKPrintPreferences::setBuiltInTemplateStyle(QKBuiltInTemplateStyle style)
{
    setAttribute(m_builtInTemplateStyle, qint16(style), "builtInTemplateStyle");
}

void QKPrintPreferences::setBuiltInTemplateStyleNumber(int number)
{
    if (const std::optional<QKBuiltInTemplateStyle> style = QKBuiltInTemplateStyleFromRawValue(number))
        setBuiltInTemplateStyle(*style);
}

void QKPrintPreferences::valueDidChange(const QByteArray &key)
{
    // Undo and rollback pass here too, so the editor follows every change of the paper.
    if (key == "paperSizeType")
        QKNotificationCenter::defaultCenter().post(QKPaperSizeDidChange, this);
}
