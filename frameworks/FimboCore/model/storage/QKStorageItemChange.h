#pragma once

#include "FimboCore/store/QKObject.h"

#include <QDateTime>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKStorageItem;

Q_MOC_INCLUDE("FimboCore/model/storage/QKStorageItem.h")

// One recorded change of a storage item's stock or price: what happened, when, and the
// document it came from or went to (a sent invoice, a cash document, an invoice line).
class QKStorageItemChange : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(qint64 relatedObjectID READ relatedObjectID NOTIFY relatedObjectChanged)
    Q_PROPERTY(
        QKObject *relatedObject READ relatedObject WRITE setRelatedObject NOTIFY relatedObjectChanged STORED false)
    Q_PROPERTY(QKStorageItem *storageItem READ storageItem NOTIFY storageItemChanged)

public:
    explicit QKStorageItemChange(QKManagedObjectContext *context);
    explicit QKStorageItemChange(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    // Stamped with the time it is made.
    void awakeFromInsert() override;

    QString title() const override { return m_text; }

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime &v) { setAttribute(m_date, v, "date"); }

    // Any entity of the account; none once it was deleted. Kept by object ID because it may be
    // of any entity.
    QKObject *relatedObject() const;
    void setRelatedObject(QKObject *object);
    qint64 relatedObjectID() const { return m_relatedObjectID; }

    QKStorageItem *storageItem() const { return m_storageItem; }

signals:
    void textChanged();
    void dateChanged();
    void relatedObjectChanged();
    void storageItemChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_text;
    QDateTime m_date;
    qint64 m_relatedObjectID = 0;
    QKStorageItem *m_storageItem = nullptr;
};
