/*
 * Ties the items of a pop-up to a number kept under a key path of another object. Each item holds
 * its number twice, as data() and as a dynamic property, and the property is the one matched and
 * written. The number comes in through showStoredValue, which follows binding, awakening, a change
 * of the value and show or reparent events; the user's choice goes out through userDidChooseValue.
 */
#include "ui/controls/popup_buttons/QKRawValuePopUpButton.h"

#include "QKCore/keyvalue/QKKeyPathObserver.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QAction>
#include <QEvent>

namespace {

const char *const tagProperty = "qkTag";

} // namespace

QKRawValuePopUpButton::QKRawValuePopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{
    connect(this, &QKPopUpButton::activated, this, &QKRawValuePopUpButton::userDidChooseValue);
}

QKRawValuePopUpButton::~QKRawValuePopUpButton() = default;

int QKRawValuePopUpButton::tagOfItem(const QAction *item)
{
    // Stays false for a null item and for one without the property, so both give -1.
    bool ok = false;
    const int tag = item ? item->property(tagProperty).toInt(&ok) : -1;
    return ok ? tag : -1;
}

QAction *QKRawValuePopUpButton::rawValueItem(const QString &title, int rawValue)
{
    QAction *item = newItem(title, rawValue);
    item->setProperty(tagProperty, rawValue);
    return item;
}

void QKRawValuePopUpButton::awakeFromNib()
{
    QKEntityPopUpButton::awakeFromNib();
    showStoredValue();
}

bool QKRawValuePopUpButton::event(QEvent *event)
{
    const bool handled = QKEntityPopUpButton::event(event);
    // The base has reloaded (and chosen its first item) when the button moved windows.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        showStoredValue();
    return handled;
}

void QKRawValuePopUpButton::bindSelectedValue(QObject *object, const QString &keyPath)
{
    // Deleted first, so that changes of the value bound before no longer move the selection.
    delete m_boundObserver;
    m_boundObserver = nullptr;
    m_boundObject = object;
    m_boundKeyPath = keyPath;
    if (object) {
        m_boundObserver = new QKKeyPathObserver(object, keyPath, this);
        connect(m_boundObserver, &QKKeyPathObserver::changed, this, &QKRawValuePopUpButton::showStoredValue);
    }
    // The items must be listed before the stored number can be looked up among them.
    _reloadItems();
    showStoredValue();
}

void QKRawValuePopUpButton::showStoredValue()
{
    if (!m_boundObject)
        return;
    bool ok = false;
    const int stored = QKKeyValueCoding::valueForKeyPath(m_boundObject, m_boundKeyPath).toInt(&ok);
    if (!ok)
        return;
    for (QAction *item : itemArray()) {
        if (tagOfItem(item) == stored) {
            selectItem(item);
            return;
        }
    }
}

void QKRawValuePopUpButton::userDidChooseValue(QAction *item)
{
    // A negative tag marks an item without a number, for which nothing is written.
    if (!m_boundObject || tagOfItem(item) < 0)
        return;
    QKKeyValueCoding::setValueForKeyPath(m_boundObject, m_boundKeyPath, tagOfItem(item));
}
