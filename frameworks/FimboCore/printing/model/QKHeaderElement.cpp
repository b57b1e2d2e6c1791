#include "FimboCore/printing/model/QKHeaderElement.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "QKCore/Localized.h"

QKHeaderElement::QKHeaderElement(QKManagedObjectContext *context)
    : QKPrintElement(context)
    , m_text(QStringLiteral(""))
{ }

QKHeaderElement::QKHeaderElement(QKAccount *account)
    : QKHeaderElement(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKHeaderElement::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKHeaderElement::m_text).setDefaultValue(QStringLiteral(""));
    entity.toOne("font", &QKHeaderElement::m_font).setDeleteRule(QKDeleteRule::Cascade);
}

void QKHeaderElement::awakeFromInsert()
{
    QKPrintElement::awakeFromInsert();
    setToOne("font", newDefaultFont(8));
}

const QKPrintElementClass &QKHeaderElement::staticElementClass()
{
    static const QKPrintElementClass elementClass {&staticMetaObject, [] { return Localized("Header"); },
        QStringLiteral("HeaderElement"), QSizeF(515, 40), QStringLiteral("QKHeaderElementSettings")};
    return elementClass;
}

QList<QKFont *> QKHeaderElement::fonts() const
{
    return m_font ? QList<QKFont *> {m_font} : QList<QKFont *> {};
}
