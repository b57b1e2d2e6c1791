#pragma once

#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKError.h"

#include <QString>
#include <QVariantMap>

class QKAddressBook;
class QKBank;
class QKCashier;
class QKDriveBook;
class QKEntityDescription;
class QKInvestments;
class QKInvoices;
class QKJobOffers;
class QKLocalPreferences;
class QKPrintPreferences;
class QKStorage;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/account/QKAddressBook.h")
Q_MOC_INCLUDE("FimboCore/model/account/QKCashier.h")
Q_MOC_INCLUDE("FimboCore/model/account/QKInvoices.h")
Q_MOC_INCLUDE("FimboCore/model/account/QKJobOffers.h")
Q_MOC_INCLUDE("FimboCore/model/drivebook/QKDriveBook.h")
Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestments.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKLocalPreferences.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")
Q_MOC_INCLUDE("FimboCore/model/storage/QKStorage.h")
Q_MOC_INCLUDE("FimboCore/model/bank/QKBank.h")
Q_MOC_INCLUDE("FimboCore/printing/model/QKPrintPreferences.h")

// The root of an account's store: its containers, its preferences and the password hash.
// Every store holds exactly one. Its name is the account file's name, not stored here.
class QKAccount : public QKObject, public QKPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QString passwordHash READ passwordHash NOTIFY passwordHashChanged)
    Q_PROPERTY(bool requiresPassword READ requiresPassword NOTIFY passwordHashChanged STORED false)
    Q_PROPERTY(QKInvoices *invoices READ invoices NOTIFY containersChanged)
    Q_PROPERTY(QKCashier *cashier READ cashier NOTIFY containersChanged)
    Q_PROPERTY(QKAddressBook *addressBook READ addressBook NOTIFY containersChanged)
    Q_PROPERTY(QKJobOffers *jobOffers READ jobOffers NOTIFY containersChanged)
    Q_PROPERTY(QKBank *bank READ bank NOTIFY containersChanged)
    Q_PROPERTY(QKStorage *storage READ storage NOTIFY containersChanged)
    Q_PROPERTY(QKInvestments *investments READ investments NOTIFY containersChanged)
    Q_PROPERTY(QKDriveBook *driveBook READ driveBook NOTIFY containersChanged)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY containersChanged)
    Q_PROPERTY(QKLocalPreferences *localPreferences READ localPreferences NOTIFY containersChanged)
    Q_PROPERTY(QKPrintPreferences *printPreferences READ printPreferences NOTIFY containersChanged)

public:
    static const QString ErrorDomain; // "QKAccountDocumentError"
    enum ErrorCode {
        NoAccountError = 0, // the store holds no account object
        PasswordHashError = 1,
        InvalidDictionaryError = 2,
    };

    explicit QKAccount(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);
    // A new account gets every container and empty preferences; QKAccountStore prepopulates them.
    void awakeFromInsert() override;

    // The one account of a store, or none.
    static QKAccount *accountInManagedObjectContext(QKManagedObjectContext *context);

    QKInvoices *invoices() const { return m_invoices; }
    QKCashier *cashier() const { return m_cashier; }
    QKAddressBook *addressBook() const { return m_addressBook; }
    QKJobOffers *jobOffers() const { return m_jobOffers; }
    QKBank *bank() const { return m_bank; }
    QKStorage *storage() const { return m_storage; }
    QKInvestments *investments() const { return m_investments; }
    QKDriveBook *driveBook() const { return m_driveBook; }
    FimboCore::QKPreferences *preferences() const { return m_preferences; }
    QKLocalPreferences *localPreferences() const { return m_localPreferences; }
    // Always present: an account of a store written before there were print preferences gets
    // them when they are first asked for (a change the next save keeps).
    QKPrintPreferences *printPreferences() const;

    // The preferences the documents' arithmetic reads, with the defaults of a new account while
    // none are present.
    bool paysVAT() const;
    QKDecimal vatPercentage() const;
    QKRoundedSumRounding roundedSumRounding() const;
    QString variableSymbolFormat() const;
    int automaticPayDueDays() const;
    int automaticTaxDueDays() const;

    // The password is kept only as a salted slow hash (QKPasswordHash); "" means none.
    QString passwordHash() const { return m_passwordHash; }
    bool requiresPassword() const { return !m_passwordHash.isEmpty(); }
    bool checkPassword(const QString &password) const;
    // An empty or null password removes the protection.
    QKError setPassword(const QString &password);

    // The account's data as a property list (the "tqmy" content): the containers and the
    // preferences with everything they own. The password hash is left out.
    QVariantMap exportDictionary() const;
    // A new object of `entityName` from a single-item dictionary ("fbq"), checked whole before
    // anything is inserted, with its contact matched by name in the address book. It joins no
    // container.
    QKResult<QKObject *> objectWithDictionary(const QString &entityName, const QVariantMap &dictionary);
    template <typename T> QKResult<T *> objectWithDictionary(const QVariantMap &dictionary)
    {
        QKResult<QKObject *> result
            = objectWithDictionary(QString::fromLatin1(T::staticMetaObject.className()), dictionary);
        if (!result)
            return result.error();
        return static_cast<T *>(result.value());
    }

    // Adds the data of an export dictionary (the containers' items) to this account. Every item
    // is checked before anything is inserted; on the first fault the answer is the error and the
    // account is unchanged. References to contacts are matched by name.
    QKError loadFromDictionary(const QVariantMap &dictionary);

    // Printed for its overviews (types 103 to 106), which gather their rows themselves.
    QString itemID() const override { return QKObject::itemID(); }
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override { return {}; }
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override;

signals:
    void passwordHashChanged();
    void containersChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_passwordHash;
    QKInvoices *m_invoices = nullptr;
    QKCashier *m_cashier = nullptr;
    QKAddressBook *m_addressBook = nullptr;
    QKJobOffers *m_jobOffers = nullptr;
    QKBank *m_bank = nullptr;
    QKStorage *m_storage = nullptr;
    QKInvestments *m_investments = nullptr;
    QKDriveBook *m_driveBook = nullptr;
    FimboCore::QKPreferences *m_preferences = nullptr;
    QKLocalPreferences *m_localPreferences = nullptr;
    QKPrintPreferences *m_printPreferences = nullptr;
};
