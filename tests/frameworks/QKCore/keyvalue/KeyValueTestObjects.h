/*
 * Small QObject entities that the key-value tests read, write and observe through the property
 * system. A KVInvoice points to one KVContact and lists KVLine objects, so a path such as
 * contact.name or items.text crosses from one object to the next. Setters store the value and then
 * emit the notify signal, so a slot that reads the property back already sees the new value. The
 * invoice owns neither its contact nor its lines: the tests create them and decide when they die.
 */
#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// Small entities with the shapes the model uses: a to-one relationship, a to-many list, a
// QVariant-typed value, a decimal and a date.
class KVContact : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int rank READ rank WRITE setRank NOTIFY rankChanged)

public:
    explicit KVContact(const QString &name = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_name(name)
    { }
    QString name() const { return m_name; }
    void setName(const QString &name)
    {
        // An equal name is dropped without a signal, so a test that counts notifications has to
        // pass a different name. The other setters here emit on every call, even when the value
        // stays the same.
        if (name == m_name)
            return;
        m_name = name;
        emit nameChanged();
    }
    int rank() const { return m_rank; }
    void setRank(int rank)
    {
        m_rank = rank;
        emit rankChanged();
    }

signals:
    void nameChanged();
    void rankChanged();

private:
    QString m_name;
    int m_rank = 0;
};

// The text is fixed at construction and the property is CONSTANT, so there is no notify signal and
// an observer has nothing to connect to on a line.
class KVLine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    explicit KVLine(const QString &text, QObject *parent = nullptr)
        : QObject(parent)
        , m_text(text)
    { }
    QString text() const { return m_text; }

private:
    QString m_text;
};

class KVInvoice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(KVContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(QVariant anyContact READ anyContact)
    Q_PROPERTY(QList<KVLine *> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QKDecimal total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString computed READ computed)

public:
    explicit KVInvoice(const QString &itemID = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_itemID(itemID)
    { }

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &itemID)
    {
        m_itemID = itemID;
        emit itemIDChanged();
    }
    // Held weakly, as entities hold what another owner may delete.
    KVContact *contact() const { return m_contact; }
    void setContact(KVContact *contact)
    {
        m_contact = contact;
        emit contactChanged();
    }
    // The variant is typed as QObject *, not KVContact *, so a reader has to find the name through
    // the meta-object. Without a contact this is a valid variant holding a null pointer, which
    // differs from an invalid QVariant.
    QVariant anyContact() const { return QVariant::fromValue(static_cast<QObject *>(m_contact.data())); }
    QList<KVLine *> items() const { return m_items; }
    void addItem(KVLine *line)
    {
        // Only the pointer is stored and duplicates are kept: adding the same line twice gives a
        // list of two. The line has to outlive any use of the list.
        m_items.append(line);
        emit itemsChanged();
    }
    QKDecimal total() const { return m_total; }
    void setTotal(const QKDecimal &total)
    {
        m_total = total;
        emit totalChanged();
    }
    QDate date() const { return m_date; }
    void setDate(const QDate &date)
    {
        m_date = date;
        emit dateChanged();
    }
    // Built anew on each read, with no setter and no notify signal: the ID "a" reads as "a!". This
    // is the read-only property of the write tests.
    QString computed() const { return m_itemID + QStringLiteral("!"); }

signals:
    void itemIDChanged();
    void contactChanged();
    void itemsChanged();
    void totalChanged();
    void dateChanged();

private:
    QString m_itemID;
    // Becomes null by itself when the contact is deleted, but contactChanged is not emitted then.
    // Whoever follows the contact has to watch its destroyed signal as well.
    QPointer<KVContact> m_contact;
    QList<KVLine *> m_items;
    QKDecimal m_total;
    QDate m_date;
};
