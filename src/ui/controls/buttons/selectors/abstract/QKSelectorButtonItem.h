#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorItem.h"

#include <QObject>
#include <QString>
#include <QVariant>

// One entry of a list popover as handed to a delegate: the payload (a contact, a subtype;
// nothing for the entries of a resource list), the value handed over and the text shown.
class QKSelectorButtonItem : public QObject, public QKSelectorItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant representedObject READ representedObject WRITE setRepresentedObject NOTIFY changed)
    Q_PROPERTY(QString stringValue READ stringValue WRITE setStringValue NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)

public:
    QKSelectorButtonItem(
        const QVariant &representedObject, const QString &stringValue, const QString &title, QObject *parent = nullptr);
    QKSelectorButtonItem() = delete;

    QVariant representedObject() const override { return m_representedObject; }
    void setRepresentedObject(const QVariant &object);
    QString stringValue() const override { return m_stringValue; }
    void setStringValue(const QString &value);
    QString title() const override { return m_title; }
    void setTitle(const QString &title);

    // The represented object as a QObject of type T, or null.
    template <typename T> T *representedObjectAs() const
    {
        return qobject_cast<T *>(m_representedObject.value<QObject *>());
    }

signals:
    void changed();

private:
    QVariant m_representedObject;
    QString m_stringValue;
    QString m_title;
};
