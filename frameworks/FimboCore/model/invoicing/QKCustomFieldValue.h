#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKAccount;
class QKCashierDocument;
class QKCustomField;
class QKEntityDescription;
class QKInvoice;
class QKJobOffer;

Q_MOC_INCLUDE("FimboCore/model/cash/QKCashierDocument.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKInvoice.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKJobOffer.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKCustomField.h")

// The value one document gives one of the account's custom fields. Owned by its document (an
// invoice, a job offer or a cash document); a removed field leaves it without a field until the
// document's values are updated.
class QKCustomFieldValue : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QKCustomField *field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(QString fieldName READ fieldName NOTIFY fieldChanged STORED false)
    Q_PROPERTY(QKInvoice *invoice READ invoice WRITE setInvoice NOTIFY ownerChanged)
    Q_PROPERTY(QKJobOffer *jobOffer READ jobOffer WRITE setJobOffer NOTIFY ownerChanged)
    Q_PROPERTY(QKCashierDocument *cashierDocument READ cashierDocument WRITE setCashierDocument NOTIFY ownerChanged)

public:
    explicit QKCustomFieldValue(QKManagedObjectContext *context);
    explicit QKCustomFieldValue(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return fieldName(); }
    QString subtitle() const override { return m_value; }

    QString value() const { return m_value; }
    void setValue(const QString &v) { setAttribute(m_value, v, "value"); }
    QKCustomField *field() const { return m_field; }
    void setField(QKCustomField *field);
    QString fieldName() const;

    QKInvoice *invoice() const { return m_invoice; }
    void setInvoice(QKInvoice *invoice);
    QKJobOffer *jobOffer() const { return m_jobOffer; }
    void setJobOffer(QKJobOffer *offer);
    QKCashierDocument *cashierDocument() const { return m_cashierDocument; }
    void setCashierDocument(QKCashierDocument *document);

    // Brings a document's values in line with the account's custom fields: one value per field
    // (a new field's value starts as its default value and is appended); values of removed
    // fields are deleted. `attach` puts a new value into the document.
    template <typename Attach>
    static void updateValues(QKAccount *account, const QList<QKCustomFieldValue *> &values, Attach attach);

private:
    static QList<QKCustomField *> accountFields(QKAccount *account);
    static void deleteValue(QKCustomFieldValue *value);
    static QKCustomFieldValue *newValue(QKAccount *account, QKCustomField *field);

    QString m_value;
    QKCustomField *m_field = nullptr;
    QKInvoice *m_invoice = nullptr;
    QKJobOffer *m_jobOffer = nullptr;
    QKCashierDocument *m_cashierDocument = nullptr;

signals:
    void valueChanged();
    void fieldChanged();
    void ownerChanged();

protected:
    void valueDidChange(const QByteArray &key) override;
};

template <typename Attach>
void QKCustomFieldValue::updateValues(QKAccount *account, const QList<QKCustomFieldValue *> &values, Attach attach)
{
    const QList<QKCustomField *> fields = accountFields(account);
    for (QKCustomFieldValue *value : values) {
        if (!value->field() || !fields.contains(value->field()))
            deleteValue(value);
    }
    for (QKCustomField *field : fields) {
        bool found = false;
        for (QKCustomFieldValue *value : values) {
            if (value->field() == field && !value->isDeleted()) {
                found = true;
                break;
            }
        }
        if (!found)
            attach(newValue(account, field));
    }
}
