/*
 * Declares a benchmark contact whose state is eight strings and a list of invoices. Writes go
 * through the base class's setAttribute together with the attribute's key, while reads return the
 * member directly. The invoice list can only be read here: the link is made from the invoice's
 * side, through its own `contact` relationship.
 */
#pragma once

#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

// A forward declaration is enough for a list of pointers, and it keeps this header and the
// invoice's from including each other; Q_MOC_INCLUDE gives moc the full type.
class BenchInvoice;

// A contact shaped like the account's: texts only, and the invoices that name it.
class BenchContact : public QKObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("support/BenchInvoice.h")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString ico READ ico WRITE setIco NOTIFY icoChanged)
    Q_PROPERTY(QString dic READ dic WRITE setDic NOTIFY dicChanged)
    Q_PROPERTY(QString street READ street WRITE setStreet NOTIFY streetChanged)
    Q_PROPERTY(QString city READ city WRITE setCity NOTIFY cityChanged)
    Q_PROPERTY(QString zip READ zip WRITE setZip NOTIFY zipChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QList<BenchInvoice *> invoices READ invoices NOTIFY invoicesChanged)

public:
    using QKObject::QKObject;
    // Static, as it describes the class and not one contact.
    static void describeEntity(QKEntityDescription &entity);

    QString name() const { return m_name; }
    // The key has to be the one describeEntity gives this member; it is a plain string, so the
    // compiler won't catch a mismatch.
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QString ico() const { return m_ico; }
    void setIco(const QString &v) { setAttribute(m_ico, v, "ico"); }
    QString dic() const { return m_dic; }
    void setDic(const QString &v) { setAttribute(m_dic, v, "dic"); }
    QString street() const { return m_street; }
    void setStreet(const QString &v) { setAttribute(m_street, v, "street"); }
    QString city() const { return m_city; }
    void setCity(const QString &v) { setAttribute(m_city, v, "city"); }
    QString zip() const { return m_zip; }
    void setZip(const QString &v) { setAttribute(m_zip, v, "zip"); }
    QString email() const { return m_email; }
    void setEmail(const QString &v) { setAttribute(m_email, v, "email"); }
    QString phone() const { return m_phone; }
    void setPhone(const QString &v) { setAttribute(m_phone, v, "phone"); }
    // Returns the list by value, so changing the result leaves the contact's own list as it was.
    QList<BenchInvoice *> invoices() const { return m_invoices; }

signals:
    void nameChanged();
    void icoChanged();
    void dicChanged();
    void streetChanged();
    void cityChanged();
    void zipChanged();
    void emailChanged();
    void phoneChanged();
    void invoicesChanged();

private:
    QString m_name;
    QString m_ico;
    QString m_dic;
    QString m_street;
    QString m_city;
    QString m_zip;
    QString m_email;
    QString m_phone;
    QList<BenchInvoice *> m_invoices;
};
