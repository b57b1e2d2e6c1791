/*
 * Holds one list entry's payload, value and title, and announces edits through a single changed
 * signal shared by the three properties, so a listener has to read them again to learn which one
 * differs.
 */
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

QKSelectorButtonItem::QKSelectorButtonItem(
    const QVariant &representedObject, const QString &stringValue, const QString &title, QObject *parent)
    : QObject(parent)
    , m_representedObject(representedObject)
    , m_stringValue(stringValue)
    , m_title(title)
{ }

void QKSelectorButtonItem::setRepresentedObject(const QVariant &object)
{
    // Unlike the two text setters, this one signals even when the same payload is set again.
    m_representedObject = object;
    emit changed();
}

void QKSelectorButtonItem::setStringValue(const QString &value)
{
    if (value == m_stringValue)
        return;
    m_stringValue = value;
    emit changed();
}

void QKSelectorButtonItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}
