/*
 * Implements an element that prints one document field, chosen by a stored number, with an
 * optional title. A new element gets its two fonts in awakeFromInsert, under the relationship
 * names that describeEntity registers. The number is turned into a known field only when read, and
 * the printed title is built on that result.
 */
#include "FimboCore/printing/model/QKContextFieldElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKContextFieldElement::QKContextFieldElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_fieldTitle(QStringLiteral(""))
{ }

QKContextFieldElement::QKContextFieldElement(QKAccount *account)
    : QKContextFieldElement(account->managedObjectContext())
{
    // The context constructor leaves both fonts null; this one is for a new element and creates
    // them.
    awakeFromInsert();
}

void QKContextFieldElement::describeEntity(QKEntityDescription &entity)
{
    // Any 16-bit number is kept: a template of a newer version may name fields this one lacks.
    entity.attribute("documentField", &QKContextFieldElement::m_documentField).setDefaultValue(0);
    entity.attribute("fieldTitle", &QKContextFieldElement::m_fieldTitle).setDefaultValue(QStringLiteral(""));
    entity.attribute("showsTitle", &QKContextFieldElement::m_showsTitle).setDefaultValue(true);
    entity.attribute("alignment", &QKContextFieldElement::m_alignment).setDefaultValue(0).setRange(0, 3);
    // The element owns its fonts, so deleting it deletes them too.
    entity.toOne("titleFont", &QKContextFieldElement::m_titleFont).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("valueFont", &QKContextFieldElement::m_valueFont).setDeleteRule(QKDeleteRule::Cascade);
}

void QKContextFieldElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("titleFont", newDefaultFont(8));
    setToOne("valueFont", newDefaultFont(10, 700));
}

const QKPrintElementClass &QKContextFieldElement::staticElementClass()
{
    // Built once, on the first call. The display name is a function, so the translation is not
    // fixed at that moment.
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Document Field"); },
        QStringLiteral("ContextFieldElement"), QSizeF(120, 30), QStringLiteral("QKContextFieldElementSettings")};
    return elementClass;
}

QList<QKFont *> QKContextFieldElement::fonts() const
{
    QList<QKFont *> result;
    // A font may still be unset, so callers get a list without null pointers.
    if (m_titleFont)
        result.append(m_titleFont);
    if (m_valueFont)
        result.append(m_valueFont);
    return result;
}

void QKContextFieldElement::setDocumentField(int field)
{
    // A number outside 16 bits is ignored; cast, 70000 would be stored as 4464.
    if (field >= std::numeric_limits<qint16>::min() && field <= std::numeric_limits<qint16>::max())
        setAttribute(m_documentField, qint16(field), "documentField");
}

std::optional<QKPrintableDocumentField> QKContextFieldElement::field() const
{
    return QKPrintableDocumentFieldFromRawValue(m_documentField);
}

QString QKContextFieldElement::printedTitle() const
{
    // A title of its own wins, then the field's translated name; an unknown field gives an empty
    // title.
    if (!m_fieldTitle.isEmpty())
        return m_fieldTitle;
    const std::optional<QKPrintableDocumentField> documentField = field();
    return documentField ? QKPrintableDocumentFieldLocalizedName(*documentField) : QString();
}

void QKContextFieldElement::setAlignment(int alignment)
{
    // Same range as in describeEntity; other values leave the alignment unchanged.
    if (alignment >= 0 && alignment <= 3)
        setAttribute(m_alignment, qint16(alignment), "alignment");
}
