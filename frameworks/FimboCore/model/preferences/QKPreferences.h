#pragma once

#include "FimboCore/model/preferences/QKExpenseTypeEnum.h"
#include "FimboCore/model/preferences/QKIncomeTypeEnum.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class QKAccount;
class QKCashflowType;
class QKCustomField;
class QKDocumentType;
class QKEntityDescription;
class QKExpenseType;
class QKIncomeType;
class QKLocaleSpecificPreferencesData;
class QKShipping;
class QKTaxDefinition;

Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowType.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKIncomeType.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKExpenseType.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKDocumentType.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKTaxDefinition.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKCustomField.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKShipping.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKLocaleSpecificPreferencesData.h")

// Posted by the preferences (the object) when a custom field is added, removed or renamed.
extern const QString QKCustomFieldsDidChange;
// Posted when a document type is added, removed or its abbreviation changes.
extern const QString QKDocumentTypesDidChange;
// Posted when a custom shipping type is added or removed, a shipping type is renamed, or the
// default shipping changes.
extern const QString QKShippingTypesDidChange;

namespace FimboCore {

// The account's own settings: VAT, numbering and due days, the company identity printed on
// documents, and the lists documents are classified by (income and expense types with their
// subtypes, document types, the tax table, custom fields, shipping types), plus the settings
// of one country (localeSpecificData). Every account has exactly one.
//
// The lists are ordered; each element's `index` is its position, for sorting by "index".
class QKPreferences : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(bool paysVAT READ paysVAT WRITE setPaysVAT NOTIFY paysVATChanged)
    Q_PROPERTY(QKDecimal vatPercentage READ vatPercentage WRITE setVatPercentage NOTIFY vatPercentageChanged)
    Q_PROPERTY(QString variableSymbolFormat READ variableSymbolFormat WRITE setVariableSymbolFormat NOTIFY
            variableSymbolFormatChanged)
    Q_PROPERTY(qint16 automaticPayDueDays READ automaticPayDueDays WRITE setAutomaticPayDueDays NOTIFY
            automaticPayDueDaysChanged)
    Q_PROPERTY(qint16 automaticTaxDueDays READ automaticTaxDueDays WRITE setAutomaticTaxDueDays NOTIFY
            automaticTaxDueDaysChanged)
    Q_PROPERTY(
        qint16 roundedSumRounding READ roundedSumRounding WRITE setRoundedSumRounding NOTIFY roundedSumRoundingChanged)
    Q_PROPERTY(QString homeCurrencyAbbreviation READ homeCurrencyAbbreviation WRITE setHomeCurrencyAbbreviation NOTIFY
            homeCurrencyAbbreviationChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY companyNameChanged)
    Q_PROPERTY(QString ico READ ico WRITE setIco NOTIFY icoChanged)
    Q_PROPERTY(QString dic READ dic WRITE setDic NOTIFY dicChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QByteArray companyLogoImageData READ companyLogoImageData WRITE setCompanyLogoImageData NOTIFY
            companyLogoImageDataChanged)
    Q_PROPERTY(QByteArray signatureImageData READ signatureImageData WRITE setSignatureImageData NOTIFY
            signatureImageDataChanged)
    Q_PROPERTY(QByteArray localeSpecificDataRepresentation READ localeSpecificDataRepresentation WRITE
            setLocaleSpecificDataRepresentation NOTIFY localeSpecificDataChanged)
    Q_PROPERTY(QKLocaleSpecificPreferencesData *localeSpecificData READ localeSpecificData WRITE setLocaleSpecificData
            NOTIFY localeSpecificDataChanged STORED false)
    Q_PROPERTY(QList<QKCashflowType *> cashflowTypes READ cashflowTypes NOTIFY cashflowTypesChanged)
    Q_PROPERTY(QList<QKIncomeType *> incomeTypes READ incomeTypes NOTIFY cashflowTypesChanged STORED false)
    Q_PROPERTY(QList<QKExpenseType *> expenseTypes READ expenseTypes NOTIFY cashflowTypesChanged STORED false)
    Q_PROPERTY(QList<QKDocumentType *> documentTypes READ documentTypes NOTIFY documentTypesChanged)
    Q_PROPERTY(QList<QKTaxDefinition *> taxDefinitions READ taxDefinitions NOTIFY taxDefinitionsChanged)
    Q_PROPERTY(QList<QKCustomField *> customFields READ customFields NOTIFY customFieldsChanged)
    Q_PROPERTY(QList<QKShipping *> shippingTypes READ shippingTypes NOTIFY shippingTypesChanged)
    Q_PROPERTY(QKShipping *defaultShipping READ defaultShipping WRITE setDefaultShipping NOTIFY defaultShippingChanged)

public:
    explicit QKPreferences(QKManagedObjectContext *context);
    // New, empty preferences in the account's context (see prepopulate).
    explicit QKPreferences(QKAccount *account);
    ~QKPreferences() override;
    static void describeEntity(QKEntityDescription &entity);

    // The preferences of the account that `context` holds (without an account, the first
    // preferences of the store), or none.
    static QKPreferences *preferencesInContext(const QKManagedObjectContext *context);

    // Fills the lists of new preferences in the interface language ("cs" Czech, anything else
    // English): the income and expense types with their subtypes, the document types, the tax
    // table, the built-in shipping types (personal collection the default), VAT 21 % and the
    // Czech locale-specific data. Lists that already hold entries are left as they are.
    void prepopulate(const QString &language);

    QString title() const override;

    bool paysVAT() const { return m_paysVAT; }
    void setPaysVAT(bool v) { setAttribute(m_paysVAT, v, "paysVAT"); }
    // The default VAT rate in percent. Its change signal also fires when paysVAT changes, so
    // views that observe only the rate follow both.
    QKDecimal vatPercentage() const { return m_vatPercentage; }
    void setVatPercentage(const QKDecimal &v) { setAttribute(m_vatPercentage, v, "vatPercentage"); }
    QString variableSymbolFormat() const { return m_variableSymbolFormat; }
    void setVariableSymbolFormat(const QString &v) { setAttribute(m_variableSymbolFormat, v, "variableSymbolFormat"); }
    qint16 automaticPayDueDays() const { return m_automaticPayDueDays; }
    void setAutomaticPayDueDays(qint16 v) { setAttribute(m_automaticPayDueDays, v, "automaticPayDueDays"); }
    qint16 automaticTaxDueDays() const { return m_automaticTaxDueDays; }
    void setAutomaticTaxDueDays(qint16 v) { setAttribute(m_automaticTaxDueDays, v, "automaticTaxDueDays"); }
    // The stored value of QKRoundedSumRounding: how documents round the amount to pay.
    qint16 roundedSumRounding() const { return m_roundedSumRounding; }
    void setRoundedSumRounding(qint16 v) { setAttribute(m_roundedSumRounding, v, "roundedSumRounding"); }
    // The currency the account keeps its books in ("CZK").
    QString homeCurrencyAbbreviation() const { return m_homeCurrencyAbbreviation; }
    void setHomeCurrencyAbbreviation(const QString &v)
    {
        setAttribute(m_homeCurrencyAbbreviation, v, "homeCurrencyAbbreviation");
    }

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &v) { setAttribute(m_companyName, v, "companyName"); }
    QString ico() const { return m_ico; }
    void setIco(const QString &v) { setAttribute(m_ico, v, "ico"); }
    QString dic() const { return m_dic; }
    void setDic(const QString &v) { setAttribute(m_dic, v, "dic"); }
    QString address() const { return m_address; }
    void setAddress(const QString &v) { setAttribute(m_address, v, "address"); }
    // The bytes of image files, unchanged; null when none is set.
    QByteArray companyLogoImageData() const { return m_companyLogoImageData; }
    void setCompanyLogoImageData(const QByteArray &v)
    {
        setAttribute(m_companyLogoImageData, v, "companyLogoImageData");
    }
    QByteArray signatureImageData() const { return m_signatureImageData; }
    void setSignatureImageData(const QByteArray &v) { setAttribute(m_signatureImageData, v, "signatureImageData"); }

    // The settings of one country (QKCzechLocaleSpecificPreferencesData), or none. The object
    // belongs to the preferences and stays the same object while the country does; changing it
    // in place is stored at once. Setting stores a copy of `data` (none clears it).
    QKLocaleSpecificPreferencesData *localeSpecificData() const;
    void setLocaleSpecificData(QKLocaleSpecificPreferencesData *data);
    // The stored form of localeSpecificData (JSON); the PKCS #12 password is never part of it.
    QByteArray localeSpecificDataRepresentation() const { return m_localeSpecificDataRepresentation; }
    void setLocaleSpecificDataRepresentation(const QByteArray &v);

    // Income and expense types, one per value of their enumeration, in enumeration order.
    const QList<QKCashflowType *> &cashflowTypes() const { return m_cashflowTypes; }
    QList<QKIncomeType *> incomeTypes() const;
    QList<QKExpenseType *> expenseTypes() const;
    QKIncomeType *incomeTypeForEnum(QKIncomeTypeEnum::Value value) const;
    QKExpenseType *expenseTypeForEnum(QKExpenseTypeEnum::Value value) const;

    const QList<QKDocumentType *> &documentTypes() const { return m_documentTypes; }
    void addDocumentType(QKDocumentType *documentType);
    // Removes and deletes it; documents of this type lose the reference.
    void removeDocumentType(QKDocumentType *documentType);
    QKDocumentType *documentTypeWithAbbreviation(const QString &abbreviation) const;

    const QList<QKTaxDefinition *> &taxDefinitions() const { return m_taxDefinitions; }
    void addTaxDefinition(QKTaxDefinition *definition);
    void removeTaxDefinition(QKTaxDefinition *definition);

    const QList<QKCustomField *> &customFields() const { return m_customFields; }
    void addCustomField(QKCustomField *field);
    void removeCustomField(QKCustomField *field);

    const QList<QKShipping *> &shippingTypes() const { return m_shippingTypes; }
    // The shipping new documents start with; after its removal the first built-in one.
    QKShipping *defaultShipping() const { return m_defaultShipping; }
    void setDefaultShipping(QKShipping *shipping);
    void addCustomShipping(QKShipping *shipping);
    // Removes and deletes a custom shipping type; built-in ones stay (false). Documents that
    // used it lose the reference.
    bool removeCustomShipping(QKShipping *shipping);
    QKShipping *shippingNamed(const QString &name) const;
    QKShipping *builtInShippingOfType(int builtInType) const;

signals:
    void paysVATChanged();
    void vatPercentageChanged();
    void variableSymbolFormatChanged();
    void automaticPayDueDaysChanged();
    void automaticTaxDueDaysChanged();
    void roundedSumRoundingChanged();
    void homeCurrencyAbbreviationChanged();
    void nameChanged();
    void companyNameChanged();
    void icoChanged();
    void dicChanged();
    void addressChanged();
    void companyLogoImageDataChanged();
    void signatureImageDataChanged();
    void localeSpecificDataChanged();
    void cashflowTypesChanged();
    void documentTypesChanged();
    void taxDefinitionsChanged();
    void customFieldsChanged();
    void shippingTypesChanged();
    void defaultShippingChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class ::QKCustomField;
    friend class ::QKDocumentType;
    friend class ::QKShipping;

    void post(const QString &notificationName);
    void storeLocaleSpecificData();
    void prepopulateTypes(bool czech);
    void prepopulateDocumentTypes(bool czech);
    void prepopulateTaxTable(bool czech);
    void prepopulateShipping(bool czech);
    void addCashflowType(QKCashflowType *type);

    bool m_paysVAT = true;
    QKDecimal m_vatPercentage;
    QString m_variableSymbolFormat;
    qint16 m_automaticPayDueDays = 14;
    qint16 m_automaticTaxDueDays = 0;
    qint16 m_roundedSumRounding = 0;
    QString m_homeCurrencyAbbreviation;
    QString m_name;
    QString m_companyName;
    QString m_ico;
    QString m_dic;
    QString m_address;
    QByteArray m_companyLogoImageData;
    QByteArray m_signatureImageData;
    QByteArray m_localeSpecificDataRepresentation;
    QList<QKCashflowType *> m_cashflowTypes;
    QList<QKDocumentType *> m_documentTypes;
    QList<QKTaxDefinition *> m_taxDefinitions;
    QList<QKCustomField *> m_customFields;
    QList<QKShipping *> m_shippingTypes;
    QKShipping *m_defaultShipping = nullptr;

    // Built from the representation when first asked for; kept in step with it.
    mutable QPointer<QKLocaleSpecificPreferencesData> m_localeSpecificData;
    bool m_storingLocaleSpecificData = false;
};

} // namespace FimboCore
