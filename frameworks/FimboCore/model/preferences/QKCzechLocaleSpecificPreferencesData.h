#pragma once

#include "FimboCore/model/preferences/QKLocaleSpecificPreferencesData.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>

// The Czech settings of an account: what the electronic registration of sales (EET) and the VAT
// control statement (KH DPH) need. Their fields are also properties of their own, so the preference pane binds to them.
class QKCzechLocaleSpecificPreferencesData : public QKLocaleSpecificPreferencesData
{
    Q_OBJECT
    Q_PROPERTY(QString eetShopID READ eetShopID WRITE setEetShopID NOTIFY eetDataChanged)
    Q_PROPERTY(QString eetCashRegisterID READ eetCashRegisterID WRITE setEetCashRegisterID NOTIFY eetDataChanged)
    Q_PROPERTY(QString eetTaxpayerDIC READ eetTaxpayerDIC WRITE setEetTaxpayerDIC NOTIFY eetDataChanged)
    Q_PROPERTY(QString eetDelegatingTaxpayerDIC READ eetDelegatingTaxpayerDIC WRITE setEetDelegatingTaxpayerDIC NOTIFY
            eetDataChanged)
    Q_PROPERTY(bool eetProductionMode READ eetProductionMode WRITE setEetProductionMode NOTIFY eetDataChanged)
    Q_PROPERTY(bool eetSimplifiedMode READ eetSimplifiedMode WRITE setEetSimplifiedMode NOTIFY eetDataChanged)
    Q_PROPERTY(QString eetEndpointURL READ eetEndpointURL WRITE setEetEndpointURL NOTIFY eetDataChanged)
    Q_PROPERTY(int eetTimeoutSeconds READ eetTimeoutSeconds WRITE setEetTimeoutSeconds NOTIFY eetDataChanged)
    Q_PROPERTY(bool hasEETCertificate READ hasEETCertificate NOTIFY eetDataChanged)
    Q_PROPERTY(QString khTaxOfficeCode READ khTaxOfficeCode WRITE setKhTaxOfficeCode NOTIFY khDataChanged)
    Q_PROPERTY(QString khWorkplaceCode READ khWorkplaceCode WRITE setKhWorkplaceCode NOTIFY khDataChanged)
    Q_PROPERTY(QString khTaxpayerDIC READ khTaxpayerDIC WRITE setKhTaxpayerDIC NOTIFY khDataChanged)
    Q_PROPERTY(bool khIsLegalPerson READ khIsLegalPerson WRITE setKhIsLegalPerson NOTIFY khDataChanged)
    Q_PROPERTY(QString khFirstName READ khFirstName WRITE setKhFirstName NOTIFY khDataChanged)
    Q_PROPERTY(QString khLastName READ khLastName WRITE setKhLastName NOTIFY khDataChanged)
    Q_PROPERTY(QString khCompanyName READ khCompanyName WRITE setKhCompanyName NOTIFY khDataChanged)
    Q_PROPERTY(QString khStreet READ khStreet WRITE setKhStreet NOTIFY khDataChanged)
    Q_PROPERTY(QString khHouseNumber READ khHouseNumber WRITE setKhHouseNumber NOTIFY khDataChanged)
    Q_PROPERTY(QString khOrientationNumber READ khOrientationNumber WRITE setKhOrientationNumber NOTIFY khDataChanged)
    Q_PROPERTY(QString khCity READ khCity WRITE setKhCity NOTIFY khDataChanged)
    Q_PROPERTY(QString khPostalCode READ khPostalCode WRITE setKhPostalCode NOTIFY khDataChanged)
    Q_PROPERTY(QString khCountry READ khCountry WRITE setKhCountry NOTIFY khDataChanged)
    Q_PROPERTY(QString khPhone READ khPhone WRITE setKhPhone NOTIFY khDataChanged)

public:
    class EET
    {
    public:
        // The taxpayer's PKCS #12 file. Its bytes are kept as they are (the private key stays
        // encrypted in them); the password is never kept. The certificate chain is public and is
        // kept readable, so it can be shown without the password.
        class Certificate
        {
        public:
            static const QString ErrorDomain; // "QKEETCertificateErrorDomain"
            enum ErrorCode {
                NotPKCS12Error = 1,
                WrongPasswordError = 2,
                NoPrivateKeyError = 3,
                UnsupportedKeyError = 4,
                NoDICError = 5,
                // Encrypted with a cipher that needs OpenSSL's legacy provider, which is missing.
                LegacyEncryptionError = 6,
            };

            // Reads the file's bytes with its password: the answer is the error when the bytes are
            // not a PKCS #12 file, the password does not open them, they hold no private key with
            // its certificate, the key is not RSA-2048 or the certificate names no DIČ. Validity
            // is not refused here (validityWarning()).
            static QKResult<Certificate> fromRawData(const QByteArray &rawData, const QString &password);

            const QByteArray &rawData() const { return m_rawData; }
            // The taxpayer's own certificate first.
            QList<QSslCertificate> certificateChain() const;
            // The taxpayer's DIČ the certificate was issued for ("CZ00000019"); empty when unknown.
            QString dic() const;
            // Hex SHA-256 of the file's bytes: names the file's password in the secret store.
            QString fingerprint() const;
            // Empty while the certificate is valid at `now`, else a Czech warning for the user.
            QString validityWarning(const QDateTime &now) const;

            QJsonObject jsonObject() const;
            static std::optional<Certificate> fromJsonObject(const QJsonObject &object);

            friend bool operator==(const Certificate &a, const Certificate &b)
            {
                return a.m_rawData == b.m_rawData && a.m_chain == b.m_chain;
            }

        private:
            Certificate() = default;

            QByteArray m_rawData;
            QList<QByteArray> m_chain;
        };

        std::optional<Certificate> certificate;
        QString shopID; // id_provoz
        QString cashRegisterID; // id_pokl
        QString taxpayerDIC; // dic_popl
        QString delegatingTaxpayerDIC; // dic_poverujiciho, empty when none
        bool productionMode = false; // false: the playground service
        bool simplifiedMode = false; // rezim 1
        // The service's address; empty for the official one of the mode.
        QString endpointURL;
        int timeoutSeconds = DefaultTimeoutSeconds;

        static constexpr int DefaultTimeoutSeconds = 10;

        friend bool operator==(const EET &a, const EET &b) = default;
    };

    // The taxpayer as the VAT control statement (KH DPH) names them: the tax office and its
    // workplace, the DIČ digits, a natural or legal person with their name, and the address.
    struct KHDPH
    {
        QString taxOfficeCode; // c_ufo
        QString workplaceCode; // c_pracufo
        QString taxpayerDIC; // dic, digits without "CZ"
        bool isLegalPerson = false; // typ_ds P, else F
        QString firstName; // jmeno
        QString lastName; // prijmeni
        QString companyName; // zkrobchjm
        QString street; // ulice
        QString houseNumber; // c_pop
        QString orientationNumber; // c_orient
        QString city; // naz_obce
        QString postalCode; // psc
        QString country; // stat
        QString phone; // c_telef

        friend bool operator==(const KHDPH &a, const KHDPH &b) = default;
    };

    explicit QKCzechLocaleSpecificPreferencesData(QObject *parent = nullptr);

    static QString identifier() { return QStringLiteral("cs"); }
    QString localeIdentifier() const override { return identifier(); }
    QKLocaleSpecificPreferencesData *copy(QObject *parent = nullptr) const override;

    const EET &eetData() const { return m_eet; }
    void setEetData(const EET &eet);
    void setEetCertificate(const std::optional<EET::Certificate> &certificate);

    QString eetShopID() const { return m_eet.shopID; }
    void setEetShopID(const QString &v);
    QString eetCashRegisterID() const { return m_eet.cashRegisterID; }
    void setEetCashRegisterID(const QString &v);
    QString eetTaxpayerDIC() const { return m_eet.taxpayerDIC; }
    void setEetTaxpayerDIC(const QString &v);
    QString eetDelegatingTaxpayerDIC() const { return m_eet.delegatingTaxpayerDIC; }
    void setEetDelegatingTaxpayerDIC(const QString &v);
    bool eetProductionMode() const { return m_eet.productionMode; }
    void setEetProductionMode(bool v);
    bool eetSimplifiedMode() const { return m_eet.simplifiedMode; }
    void setEetSimplifiedMode(bool v);
    QString eetEndpointURL() const { return m_eet.endpointURL; }
    void setEetEndpointURL(const QString &v);
    int eetTimeoutSeconds() const { return m_eet.timeoutSeconds; }
    void setEetTimeoutSeconds(int v);
    bool hasEETCertificate() const { return m_eet.certificate.has_value(); }

    const KHDPH &khData() const { return m_kh; }
    void setKhData(const KHDPH &kh);
    QString khTaxOfficeCode() const { return m_kh.taxOfficeCode; }
    void setKhTaxOfficeCode(const QString &v);
    QString khWorkplaceCode() const { return m_kh.workplaceCode; }
    void setKhWorkplaceCode(const QString &v);
    QString khTaxpayerDIC() const { return m_kh.taxpayerDIC; }
    void setKhTaxpayerDIC(const QString &v);
    bool khIsLegalPerson() const { return m_kh.isLegalPerson; }
    void setKhIsLegalPerson(bool v);
    QString khFirstName() const { return m_kh.firstName; }
    void setKhFirstName(const QString &v);
    QString khLastName() const { return m_kh.lastName; }
    void setKhLastName(const QString &v);
    QString khCompanyName() const { return m_kh.companyName; }
    void setKhCompanyName(const QString &v);
    QString khStreet() const { return m_kh.street; }
    void setKhStreet(const QString &v);
    QString khHouseNumber() const { return m_kh.houseNumber; }
    void setKhHouseNumber(const QString &v);
    QString khOrientationNumber() const { return m_kh.orientationNumber; }
    void setKhOrientationNumber(const QString &v);
    QString khCity() const { return m_kh.city; }
    void setKhCity(const QString &v);
    QString khPostalCode() const { return m_kh.postalCode; }
    void setKhPostalCode(const QString &v);
    QString khCountry() const { return m_kh.country; }
    void setKhCountry(const QString &v);
    QString khPhone() const { return m_kh.phone; }
    void setKhPhone(const QString &v);

signals:
    void eetDataChanged();
    void khDataChanged();

protected:
    QJsonObject jsonObject() const override;
    void readJsonObject(const QJsonObject &object) override;

private:
    EET m_eet;
    KHDPH m_kh;
};
