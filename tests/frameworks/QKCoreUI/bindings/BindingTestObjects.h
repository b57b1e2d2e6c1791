/*
 * Provides the model objects that the binding tests observe and edit: a contact with properties of
 * several value types, and an invoice that refers to a contact. A write goes through a setter,
 * which stores the value and emits the change signal that observers follow; most setters also
 * count their calls. Comparing a counter before and after a step shows whether a binding wrote to
 * the model, even if the value stayed the same. A path such as contact.name crosses from the
 * invoice to its contact.
 */
#pragma once

#include "QKCore/QKDecimal.h"

#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable QVariants in failure messages.
inline void PrintTo(const QVariant &value, std::ostream *out)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement and flushes into text, so
    // text is complete on the next line.
    QDebug(&text) << value;
    *out << text.toStdString();
}

// A bound entity that counts its setter calls, to tell the program's writes from echoes.
class BTContact : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QVariant note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QKDecimal amount READ amount WRITE setAmount NOTIFY amountChanged)

public:
    explicit BTContact(const QString &name = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_name(name)
    { }

    QString name() const { return m_name; }
    void setName(const QString &name)
    {
        // Counted before the comparison, so a write of the same name is still seen although it
        // emits nothing. The other setters of this class store and emit on each call.
        ++nameSets;
        if (name == m_name)
            return;
        m_name = name;
        emit nameChanged();
    }
    QVariant note() const { return m_note; }
    void setNote(const QVariant &note)
    {
        ++noteSets;
        m_note = note;
        emit noteChanged();
    }
    bool active() const { return m_active; }
    void setActive(bool active)
    {
        ++activeSets;
        m_active = active;
        emit activeChanged();
    }
    int kind() const { return m_kind; }
    void setKind(int kind)
    {
        ++kindSets;
        m_kind = kind;
        emit kindChanged();
    }
    QKDecimal amount() const { return m_amount; }
    void setAmount(const QKDecimal &amount)
    {
        ++amountSets;
        m_amount = amount;
        emit amountChanged();
    }

    // Public and writable, so that a test can zero a counter after its own setup writes.
    int nameSets = 0;
    int noteSets = 0;
    int activeSets = 0;
    int kindSets = 0;
    int amountSets = 0;

signals:
    void nameChanged();
    void noteChanged();
    void activeChanged();
    void kindChanged();
    void amountChanged();

private:
    QString m_name;
    QVariant m_note;
    bool m_active = false;
    int m_kind = 0;
    QKDecimal m_amount;
};

// An invoice with an index to sort by and a link to a contact that it does not own.
class BTInvoice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(BTContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)

public:
    explicit BTInvoice(const QString &itemID = {}, int index = 0, QObject *parent = nullptr)
        : QObject(parent)
        , m_itemID(itemID)
        , m_index(index)
    { }

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &itemID)
    {
        ++itemIDSets;
        m_itemID = itemID;
        emit itemIDChanged();
    }
    BTContact *contact() const { return m_contact; }
    void setContact(BTContact *contact)
    {
        m_contact = contact;
        emit contactChanged();
    }
    int index() const { return m_index; }
    void setIndex(int index)
    {
        m_index = index;
        emit indexChanged();
    }

    int itemIDSets = 0;

signals:
    void itemIDChanged();
    void contactChanged();
    void indexChanged();

private:
    QString m_itemID;
    // Turns null when the contact is destroyed, but contactChanged is not emitted in that case.
    QPointer<BTContact> m_contact;
    int m_index = 0;
};
