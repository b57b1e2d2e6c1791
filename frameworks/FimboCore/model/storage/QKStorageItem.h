/*
 * Declares a stock item whose values are Qt properties backed by a keyed store. Each plain setter
 * hands its member and key to setAttribute(), while the contact and the list of changes go through
 * relation calls in the source file. Title, subtitle, isGoods and the price objects are derived
 * from stored members. Setting a price or the count does not add a change by itself; the caller
 * does that with addChange().
 */
#pragma once

#include "FimboCore/money/QKPrice.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QList>
#include <QString>

class QKAccount;
class QKContact;
class QKEntityDescription;
class QKStorage;
class QKStorageItemChange;

// moc needs the full types behind the pointer properties; these includes serve the generated code,
// so the forward declarations above are enough here.
Q_MOC_INCLUDE("FimboCore/model/contacts/QKContact.h")
Q_MOC_INCLUDE("FimboCore/model/storage/QKStorage.h")
Q_MOC_INCLUDE("FimboCore/model/storage/QKStorageItemChange.h")

// One kind of goods or service the account buys and sells: its number, texts, supplier, both
// prices (VAT included) with their rates and, for goods, the count in stock. Every change of
// stock is recorded as a QKStorageItemChange.
class QKStorageItem : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY infoChanged)
    Q_PROPERTY(QKContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(QKDecimal sellPrice READ sellPrice WRITE setSellPrice NOTIFY sellPriceChanged)
    Q_PROPERTY(
        QKDecimal sellVATPercentage READ sellVATPercentage WRITE setSellVATPercentage NOTIFY sellVATPercentageChanged)
    Q_PROPERTY(QKDecimal purchasePrice READ purchasePrice WRITE setPurchasePrice NOTIFY purchasePriceChanged)
    Q_PROPERTY(QKDecimal purchaseVATPercentage READ purchaseVATPercentage WRITE setPurchaseVATPercentage NOTIFY
            purchaseVATPercentageChanged)
    Q_PROPERTY(QKDecimal numberOfItems READ numberOfItems WRITE setNumberOfItems NOTIFY numberOfItemsChanged)
    Q_PROPERTY(qint16 storageItemType READ storageItemType WRITE setStorageItemType NOTIFY storageItemTypeChanged)
    Q_PROPERTY(bool isGoods READ isGoods NOTIFY storageItemTypeChanged STORED false)
    Q_PROPERTY(QList<QKStorageItemChange *> changes READ changes NOTIFY changesChanged)
    Q_PROPERTY(QKStorage *storage READ storage NOTIFY storageChanged)

public:
    // The stored values of storageItemType: only goods keep a count.
    enum StorageItemType : qint16 { Goods = 0, Service = 1, Other = 2 };

    // Leaves awakeFromInsert() uncalled, so the default VAT rates are not filled in by this
    // constructor.
    explicit QKStorageItem(QKManagedObjectContext *context);
    // Delegates to the constructor above with the account's context and then runs
    // awakeFromInsert().
    explicit QKStorageItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    // Goods at the account's default VAT rate, prices and count zero.
    void awakeFromInsert() override;

    QString itemID() const override { return m_itemID; }
    // The base class declares this number too; valueDidChange() emits its signal, as this class
    // declares none for it.
    void setItemID(const QString &itemID) override { setAttribute(m_itemID, itemID, "itemID"); }
    QString title() const override { return m_itemID; }
    QString subtitle() const override { return m_text; }
    // A duplicate starts without the original's stock history.
    QKObject *copy(bool forDuplication = false) const override;

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QString info() const { return m_info; }
    void setInfo(const QString &v) { setAttribute(m_info, v, "info"); }
    // The supplier.
    QKContact *contact() const { return m_contact; }
    void setContact(QKContact *contact);
    QKDecimal sellPrice() const { return m_sellPrice; }
    // Takes the amount with VAT and leaves the rate alone; to change both, use
    // setSellPriceObject().
    void setSellPrice(const QKDecimal &v) { setAttribute(m_sellPrice, v, "sellPrice"); }
    QKDecimal sellVATPercentage() const { return m_sellVATPercentage; }
    void setSellVATPercentage(const QKDecimal &v) { setAttribute(m_sellVATPercentage, v, "sellVATPercentage"); }
    QKDecimal purchasePrice() const { return m_purchasePrice; }
    // Takes the amount with VAT, like setSellPrice().
    void setPurchasePrice(const QKDecimal &v) { setAttribute(m_purchasePrice, v, "purchasePrice"); }
    QKDecimal purchaseVATPercentage() const { return m_purchaseVATPercentage; }
    void setPurchaseVATPercentage(const QKDecimal &v)
    {
        setAttribute(m_purchaseVATPercentage, v, "purchaseVATPercentage");
    }
    QKDecimal numberOfItems() const { return m_numberOfItems; }
    // Sets the count outright: to take 3 from 10, pass 7.
    void setNumberOfItems(const QKDecimal &v) { setAttribute(m_numberOfItems, v, "numberOfItems"); }
    qint16 storageItemType() const { return m_storageItemType; }
    // The value is stored as given; for isGoods() only 0 counts as goods, so 1 and 2 both give
    // false.
    void setStorageItemType(qint16 v) { setAttribute(m_storageItemType, v, "storageItemType"); }
    bool isGoods() const { return m_storageItemType == Goods; }

    // The prices as price objects (VAT-inclusive amount held, today's rules), and back.
    QKPrice purchasePriceObject() const;
    // Overwrites both the purchase rate and the purchase amount.
    void setPurchasePriceObject(const QKPrice &price);
    QKPrice sellPriceObject() const;
    // Overwrites both the sell rate and the sell amount.
    void setSellPriceObject(const QKPrice &price);

    // A reference to the live list: copy it before a loop that adds or removes changes, as copy()
    // does.
    const QList<QKStorageItemChange *> &changes() const { return m_changes; }
    // Attaches an existing change; null or one already attached has no effect.
    void addChange(QKStorageItemChange *change);
    // Records a change made now, with the document the pieces came from or went to.
    QKStorageItemChange *addChange(const QString &text, QKObject *relatedObject);

    // Null while the item is in no storage. Items are put in and taken out through
    // QKStorage::addItem() and removeItem().
    QKStorage *storage() const { return m_storage; }

signals:
    void textChanged();
    void infoChanged();
    void contactChanged();
    void sellPriceChanged();
    void sellVATPercentageChanged();
    void purchasePriceChanged();
    void purchaseVATPercentageChanged();
    void numberOfItemsChanged();
    // Also announces isGoods, which is computed from the type.
    void storageItemTypeChanged();
    void changesChanged();
    void storageChanged();

protected:
    // Adds the signals for the number, title and subtitle.
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_itemID;
    QString m_text;
    QString m_info;
    QKContact *m_contact = nullptr;
    // Includes VAT at m_sellVATPercentage.
    QKDecimal m_sellPrice;
    QKDecimal m_sellVATPercentage;
    // Includes VAT at m_purchaseVATPercentage.
    QKDecimal m_purchasePrice;
    QKDecimal m_purchaseVATPercentage;
    // A decimal, so parts of a unit can be counted, such as 2.5.
    QKDecimal m_numberOfItems;
    qint16 m_storageItemType = Goods;
    // The other end of each change's storageItem; edited by the keyed to-many calls.
    QList<QKStorageItemChange *> m_changes;
    QKStorage *m_storage = nullptr;
};
