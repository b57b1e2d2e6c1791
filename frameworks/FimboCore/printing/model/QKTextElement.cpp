/*
 * Keeps a text element's text, alignment, colour and font as attributes of a managed object.
 * describeEntity registers the fields under the same names that the setters pass to setAttribute
 * and awakeFromInsert passes to setToOne, so a renamed attribute must be changed in both places.
 */
#include "FimboCore/printing/model/QKTextElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKPrintElementColors.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKTextElement::QKTextElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_text(QStringLiteral(""))
    , m_textColor(QStringLiteral("#ff000000"))
{ }

QKTextElement::QKTextElement(QKAccount *account)
    : QKTextElement(account->managedObjectContext())
{
    // The delegated constructor leaves the font null; this call gives a newly made element its
    // own.
    awakeFromInsert();
}

void QKTextElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKTextElement::m_text).setDefaultValue(QStringLiteral(""));
    entity.attribute("alignment", &QKTextElement::m_alignment).setDefaultValue(0).setRange(0, 3);
    entity.attribute("textColor", &QKTextElement::m_textColor).setDefaultValue(QStringLiteral("#ff000000"));
    // The font belongs to this element alone and is deleted with it.
    entity.toOne("font", &QKTextElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKTextElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("font", newDefaultFont());
}

const QKPrintElementClass &QKTextElement::staticElementClass()
{
    // The title is a function, so it is looked up when asked for and not fixed when this static is
    // first built.
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Text"); },
        QStringLiteral("TextElement"), QSizeF(150, 40), QStringLiteral("QKTextElementSettings")};
    return elementClass;
}

QList<QKFont *> QKTextElement::fonts() const
{
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}

void QKTextElement::setAlignment(int alignment)
{
    // Values outside 0 to 3, the range describeEntity sets, are ignored and the old alignment
    // stays.
    if (alignment >= 0 && alignment <= 3)
        setAttribute(m_alignment, qint16(alignment), "alignment");
}

QColor QKTextElement::textColor() const
{
    return QKPrintElementColors::fromStored(m_textColor);
}

void QKTextElement::setTextColor(const QColor &color)
{
    setAttribute(m_textColor, QKPrintElementColors::stored(color), "textColor");
}
