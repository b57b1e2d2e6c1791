/*
 * Builds the Czech VAT control statement as XML from an account's invoices, cash documents and
 * bank items. A generator is obtained for a checked period and taxpayer; generating then reduces
 * every document of the period to a common Source, and one function decides whether it becomes a
 * row of its own (A.4, B.2) or joins a sum (A.5, B.3). Gathering and sorting finish before any XML
 * is written, and the first document that cannot be placed stops the whole run with an error
 * carrying that document. Control totals are derived last from the same rows and sums.
 */
#include "FimboCore/khdph/QKKH_DPHGenerator.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKVATRate.h"
#include "QKCore/QKToday.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <optional>

const QString QKKH_DPHGenerator::ErrorDomain = QStringLiteral("QKKH_DPHGeneratorErrorDomain");
// Key under which failure() stores the offending document in the error, so that a caller can lead
// the user to it.
const QString QKKH_DPHGenerator::FailingObjectKey = QStringLiteral("QKKH_DPHGeneratorFailingObjectKey");

namespace {

// Sums use the exact context, so that adding many documents brings no rounding of its own; amounts
// become text through toString(2) when they are written.
QKDecimal add(const QKDecimal &a, const QKDecimal &b)
{
    return a.adding(b, QKMoneyRounding::exact());
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Bases and VAT by the statement's three levels (1 basic, 2 first reduced, 3 second reduced).
struct LevelAmounts
{
    std::array<QKDecimal, 3> base {};
    std::array<QKDecimal, 3> vat {};
    // Tells a level that occurred from one that did not, which a zero sum cannot: a sale of 1000
    // and a credit of -1000 leave base 0 but present true, and the level is still written.
    std::array<bool, 3> present {false, false, false};

    void add(int index, const QKDecimal &b, const QKDecimal &v)
    {
        // The global qualifier is needed because the member functions named add hide the free one
        // inside this struct.
        base[index] = ::add(base[index], b);
        vat[index] = ::add(vat[index], v);
        present[index] = true;
    }
    void add(const LevelAmounts &other)
    {
        // Absent levels are skipped, as adding their zeros would mark them present and write
        // attributes for rates that did not occur.
        for (int i = 0; i < 3; ++i)
            if (other.present[i])
                add(i, other.base[i], other.vat[i]);
    }
    bool isEmpty() const { return !present[0] && !present[1] && !present[2]; }
    // Both reduced levels together, as the control totals have one figure for them.
    QKDecimal reducedBase() const { return ::add(base[1], base[2]); }

    void write(QXmlStreamWriter &xml) const
    {
        // Array index 0 is written as zakl_dane1 and dan1, index 2 as zakl_dane3 and dan3. The
        // element must have been started by the caller, with nothing written after it but
        // attributes.
        for (int i = 0; i < 3; ++i)
            if (present[i])
                xml.writeAttribute(QStringLiteral("zakl_dane%1").arg(i + 1), base[i].toString(2));
        for (int i = 0; i < 3; ++i)
            if (present[i])
                xml.writeAttribute(QStringLiteral("dan%1").arg(i + 1), vat[i].toString(2));
    }
};

// One document listed individually in A.4 or B.2, its amounts already in the home currency.
struct Row
{
    QString dic;
    QString evidenceNumber;
    QDate date;
    LevelAmounts amounts;
};

// The four sections being filled: a4 and b2 list single sales and purchases, a5 and b3 sum up the
// remaining ones.
struct Statement
{
    QList<Row> a4;
    LevelAmounts a5;
    QList<Row> b2;
    LevelAmounts b3;
};

// One rate of a document in its own currency.
struct RateAmount
{
    QKDecimal percentage;
    QKDecimal base;
    QKDecimal vat;
};

// A document as the statement sees it.
struct Source
{
    // The document an error points to; for a bank item this is its statement.
    QObject *object = nullptr;
    QString name; // "Vydaná faktura 2024-0001"
    bool isSale = true;
    // Whether the document can carry the other party's DIČ at all (bank items cannot).
    bool namesParty = true;
    // As entered by the user; place() trims and checks it only when the document needs a row.
    QString dic;
    QString evidenceNumber;
    QDate dateOfTaxableSupply;
    std::optional<QKCurrencyConversion> conversion; // none: already in CZK
    QList<RateAmount> rates;
};

// Every error about a document goes through here, so each one carries the object under
// FailingObjectKey together with the same advice to correct it and generate again.
QKError failure(const Source &source, QKKH_DPHGenerator::ErrorCode code, const QString &description)
{
    return QKError(QKKH_DPHGenerator::ErrorDomain, code, description,
        QStringLiteral("Opravte doklad a vytvořte kontrolní hlášení znovu."), QKError(),
        {{QKKH_DPHGenerator::FailingObjectKey, QVariant::fromValue(source.object)}});
}

// Maps a level to its index in LevelAmounts. Zero gives -1, which callers must test before
// indexing.
int levelIndex(QKVATRate::Level level)
{
    switch (level) {
    case QKVATRate::Level::Basic:
        return 0;
    case QKVATRate::Level::FirstReduced:
        return 1;
    case QKVATRate::Level::SecondReduced:
        return 2;
    case QKVATRate::Level::Zero:
        break;
    }
    return -1;
}

// Puts one document into its section, or returns why it cannot be placed. A default-constructed
// QKError means success, here and in the other functions returning one. Nothing is added to the
// statement until every rate has been accepted, so a failing document leaves no partial amounts
// behind.
QKError place(const Source &source, Statement &statement)
{
    // Checked first because the rates below are looked up for this day: the same percentage can be
    // valid on one date and unknown on another.
    if (!source.dateOfTaxableSupply.isValid())
        return failure(source, QKKH_DPHGenerator::MissingDateOfTaxableSupplyError,
            QStringLiteral("%1 nemá datum uskutečnění zdanitelného plnění.").arg(source.name));
    if (source.conversion && !source.conversion->isValid())
        return failure(source, QKKH_DPHGenerator::MissingExchangeRateError,
            QStringLiteral("%1 je v cizí měně bez platného kurzu.").arg(source.name));

    LevelAmounts amounts;
    QKDecimal inclusive;
    for (const RateAmount &rate : source.rates) {
        QKDecimal base = rate.base;
        QKDecimal vat = rate.vat;
        if (source.conversion) {
            // Base and VAT are rounded separately for each rate before they are added up, so the
            // threshold is compared with the same figures that go into the statement.
            base = QKMoneyRounding::total(source.conversion->toHomeCurrency(base));
            vat = QKMoneyRounding::total(source.conversion->toHomeCurrency(vat));
        }
        // Added before the level is known, so 0 % lines count towards the document's size although
        // their amounts are not reported. Lines of 8000 + 1680 at the basic rate and 1000 at 0 %
        // make 10 680.
        inclusive = add(inclusive, add(base, vat));
        const std::optional<QKVATRate::Level> level = QKVATRate::level(rate.percentage, source.dateOfTaxableSupply);
        if (!level)
            return failure(source, QKKH_DPHGenerator::UnknownVATRateError,
                QStringLiteral("%1 má sazbu DPH %2 %, která k datu %3 neplatí.")
                    .arg(source.name, rate.percentage.toString(), dateText(source.dateOfTaxableSupply)));
        const int index = levelIndex(*level);
        // The zero level has no place in the arrays and is passed over.
        if (index >= 0)
            amounts.add(index, base, vat);
    }
    // Exempt or zero-rated supplies are not part of these sections.
    if (amounts.isEmpty())
        return {};

    // The absolute value lets a large credit note be listed like a large sale: -12 100 gets its
    // own row. An amount equal to the threshold is still summed. The DIČ is examined only below
    // this point, so a missing or malformed one does not stop a small document.
    if (inclusive.abs() <= QKKH_DPHGenerator::threshold()) {
        (source.isSale ? statement.a5 : statement.b3).add(amounts);
        return {};
    }
    const QString trimmedDIC = source.dic.trimmed();
    if (trimmedDIC.isEmpty()) {
        // A customer without a DIČ is not a payer: the sale is summed whatever its size. A
        // supplier who charged VAT is a payer whose DIČ the row needs.
        if (source.isSale && source.namesParty) {
            statement.a5.add(amounts);
            return {};
        }
        // Reached by purchases without a DIČ, and by bank items in either direction, since they
        // have no field for one.
        return failure(source, QKKH_DPHGenerator::MissingDICError,
            QStringLiteral("%1 přesahuje 10 000 Kč včetně DPH, ale neuvádí DIČ dodavatele.").arg(source.name));
    }
    const QString digits = QKKH_DPHGenerator::dicDigits(trimmedDIC);
    if (digits.isEmpty())
        return failure(source, QKKH_DPHGenerator::MalformedDICError,
            QStringLiteral("%1 uvádí neplatné DIČ „%2“ (očekává se CZ a 8 až 10 číslic).")
                .arg(source.name, trimmedDIC));

    // The DIČ is stored as digits without its CZ prefix, and the evidence number is cut to 60
    // characters.
    Row row {digits, source.evidenceNumber.left(60), source.dateOfTaxableSupply, amounts};
    (source.isSale ? statement.a4 : statement.b2).append(row);
    return {};
}

std::optional<QKCurrencyConversion> conversionOf(const QKInvoice *invoice, const QString &homeCurrency)
{
    // No currency, a blank abbreviation or the home one in any letter case ("czk") all mean that
    // the amounts need no conversion.
    const QKCurrency *currency = invoice->currency();
    if (!currency || currency->abbreviation().trimmed().isEmpty()
        || currency->abbreviation().trimmed().compare(homeCurrency, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // An unusable rate is still returned, with its amount zeroed, and not as nullopt, which
    // place() would take for an amount already in the home currency. place() asks isValid() and
    // reports the missing rate.
    QKCurrencyConversion conversion {currency->exchangeRate(), currency->amount()};
    // A rate of zero converts nothing: it is a rate not filled in.
    if (conversion.exchangeRate.isNaN() || !(conversion.exchangeRate > QKDecimal()))
        conversion.amount = QKDecimal();
    return conversion;
}

// The document's own VAT summary gives one entry per rate, so items are not added up again here.
QList<RateAmount> ratesOf(const QKDocumentTotals &totals)
{
    QList<RateAmount> rates;
    rates.reserve(totals.vatSummary.size());
    for (const QKVATRateSummary &summary : totals.vatSummary)
        rates.append({summary.vatPercentage, summary.VATExclusive, summary.VAT});
    return rates;
}

// Evidence numbers are compared as text, so on the same day "10" comes before "9".
bool rowLess(const Row &a, const Row &b)
{
    if (a.date != b.date)
        return a.date < b.date;
    return a.evidenceNumber < b.evidenceNumber;
}

// The identity's text, or an error naming the field.
QKError checkText(const QString &value, int maximum, const QString &field)
{
    // The length is that of the text passed in, so callers trim it first, just as it is trimmed
    // when written.
    if (value.size() > maximum)
        return QKError(QKKH_DPHGenerator::ErrorDomain, QKKH_DPHGenerator::InvalidTaxpayerIdentityError,
            QStringLiteral("Údaj „%1“ v nastavení účtu je delší než %2 znaků.").arg(field).arg(maximum));
    return {};
}

QKError checkDigits(const QString &value, int maximum, const QString &field)
{
    // The pattern accepts an empty value, because most of these fields are optional; the tax
    // office code is tested for being blank beforehand. With a maximum of 3, "451" passes while
    // "45a" and "4511" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (value.size() > maximum || !digits.match(value).hasMatch())
        return QKError(QKKH_DPHGenerator::ErrorDomain, QKKH_DPHGenerator::InvalidTaxpayerIdentityError,
            QStringLiteral("Údaj „%1“ v nastavení účtu smí obsahovat nejvýše %2 číslic.").arg(field).arg(maximum));
    return {};
}

// For identity data that is absent, with advice to fill it in; values that are too long or not
// numeric get InvalidTaxpayerIdentityError from the two checks above.
QKError identityError(const QString &description)
{
    return QKError(QKKH_DPHGenerator::ErrorDomain, QKKH_DPHGenerator::MissingTaxpayerIdentityError, description,
        QStringLiteral("Doplňte údaje pro kontrolní hlášení v předvolbách účtu (Hodnoty pro ČR)."));
}

// "110 00" becomes "11000". Both the length check and the writer use it, so the text measured is
// the text written.
QString compactPostalCode(const QString &code)
{
    QString compact = code;
    compact.remove(QLatin1Char(' '));
    return compact;
}

// What the documents are gathered into: the period they must fall in and the currency their
// amounts are stated in.
struct Gathering
{
    QDate from;
    QDate until;
    QString homeCurrency;
    Statement statement;

    // Both ends belong to the period.
    bool inPeriod(const QDate &date) const { return date >= from && date <= until; }
};

QString homeCurrencyOf(const QKAccount &account)
{
    QString homeCurrency = account.preferences()->homeCurrencyAbbreviation().trimmed();
    // An account without a set home currency falls back on the conversion's default, so
    // conversionOf() has an abbreviation to compare with.
    if (homeCurrency.isEmpty())
        homeCurrency = QKCurrencyConversion::homeCurrencyAbbreviation();
    return homeCurrency;
}

QKError placeInvoice(QKInvoice *invoice, bool isSale, const QString &kind, Gathering &gathering)
{
    // An invoice belongs to the period of its date of taxable supply; one without it is taken
    // by its issue or receipt date, so that it is named rather than silently left out.
    const QDate date = invoice->dateOfTaxableSupply();
    // An invoice outside the period returns success without being examined, so its faulty data
    // does not block this statement.
    if (!gathering.inPeriod(date.isValid() ? date : invoice->primaryDate()))
        return {};
    Source source;
    source.object = invoice;
    source.name = QStringLiteral("%1 %2").arg(kind, invoice->title());
    source.isSale = isSale;
    // An invoice without a contact counts as one without a DIČ: a sale is then summed, a purchase
    // over the threshold fails.
    source.dic = invoice->contact() ? invoice->contact()->dic() : QString();
    // A purchase is listed under the supplier's own number when it is known.
    source.evidenceNumber = !isSale && !invoice->documentNumber().trimmed().isEmpty()
        ? invoice->documentNumber().trimmed()
        : invoice->itemID();
    // The date itself is handed on, even when invalid, and not the substitute used for the period
    // test; place() then reports it as missing.
    source.dateOfTaxableSupply = date;
    source.conversion = conversionOf(invoice, gathering.homeCurrency);
    source.rates = ratesOf(invoice->totals());
    return place(source, gathering.statement);
}

QKError placeInvoices(const QKInvoices &invoices, Gathering &gathering)
{
    for (QKSentInvoice *invoice : invoices.sentInvoices())
        if (QKError error = placeInvoice(invoice, true, QStringLiteral("Vydaná faktura"), gathering))
            return error;
    for (QKReceivedInvoice *invoice : invoices.receivedInvoices())
        if (QKError error = placeInvoice(invoice, false, QStringLiteral("Přijatá faktura"), gathering))
            return error;
    return {};
}

QKError placeCashierDocuments(const QKCashier &cashier, Gathering &gathering)
{
    for (QKCashierDocument *document : cashier.allDocuments()) {
        if (!gathering.inPeriod(document->date()))
            continue;
        Source source;
        source.object = document;
        // Income is treated as a sale and expense as a purchase, which decides between the A and B
        // sections.
        source.isSale = !document->isExpense();
        source.name = QStringLiteral("%1 %2").arg(
            source.isSale ? QStringLiteral("Příjmový doklad") : QStringLiteral("Výdajový doklad"), document->title());
        source.dic = document->dic();
        // The same rule as for invoices: the supplier's number for a purchase when there is one,
        // otherwise the document's own.
        source.evidenceNumber = !source.isSale && !document->documentNumber().trimmed().isEmpty()
            ? document->documentNumber().trimmed()
            : document->itemID();
        // A cash document has a single date here, serving both the period test and the choice of
        // VAT rates.
        source.dateOfTaxableSupply = document->date();
        source.rates = ratesOf(document->totals());
        if (QKError error = place(source, gathering.statement))
            return error;
    }
    return {};
}

QKError placeBankItems(const QKBank &bank, Gathering &gathering)
{
    for (QKBankAccount *bankAccount : bank.bankAccounts()) {
        for (QKBankStatement *bankStatement : bankAccount->bankStatements()) {
            if (!gathering.inPeriod(bankStatement->date()))
                continue;
            for (QKBankStatementItem *item : bankStatement->items()) {
                // Items without VAT, such as plain transfers, are left out before a Source is
                // made. With them gone, a large payment cannot fail for want of a DIČ.
                if (item->VAT().isZero() || item->VAT().isNaN())
                    continue;
                // Each item is placed by itself, so the threshold applies to the single item and
                // not to the statement's total. Several items of one statement share its evidence
                // number and date.
                Source source;
                source.object = bankStatement;
                source.name = QStringLiteral("Bankovní výpis %1").arg(bankStatement->title());
                source.isSale = !item->isExpense();
                // Keeps place() from reading the empty DIČ as a customer who is not a payer; an
                // item over the threshold becomes an error instead of being summed.
                source.namesParty = false;
                source.evidenceNumber = bankStatement->itemID();
                source.dateOfTaxableSupply = bankStatement->date();
                source.rates = {{item->VATPercentage(), item->VATExclusive(), item->VAT()}};
                if (QKError error = place(source, gathering.statement))
                    return error;
            }
        }
    }
    return {};
}

// Every document of the period in its section, the rows in date order.
QKError placeDocuments(const QKAccount &account, Gathering &gathering)
{
    if (QKError error = placeInvoices(*account.invoices(), gathering))
        return error;
    // Cashier and bank may be absent from an account; their documents are then simply not part of
    // the statement.
    if (const QKCashier *cashier = account.cashier())
        if (QKError error = placeCashierDocuments(*cashier, gathering))
            return error;
    if (const QKBank *bank = account.bank())
        if (QKError error = placeBankItems(*bank, gathering))
            return error;
    // Sorting waits until all sources are in, because each of them appends to the same lists. It
    // is stable, so rows equal in date and number keep the order of gathering: invoices, cash
    // documents, bank items.
    std::stable_sort(gathering.statement.a4.begin(), gathering.statement.a4.end(), rowLess);
    std::stable_sort(gathering.statement.b2.begin(), gathering.statement.b2.end(), rowLess);
    return {};
}

void writeTaxpayer(
    QXmlStreamWriter &xml, const QKCzechLocaleSpecificPreferencesData::KHDPH &kh, const QString &emailAddress)
{
    // Leaves out the attribute when the value is blank, so that no empty attributes are written.
    auto optional = [&](const QString &name, const QString &value) {
        if (!value.trimmed().isEmpty())
            xml.writeAttribute(name, value.trimmed());
    };
    // After writeEmptyElement() the writer accepts attributes until the next element begins, so
    // everything up to the end of this function belongs to VetaP.
    xml.writeEmptyElement(QStringLiteral("VetaP"));
    // Written without a test for blank, as is the DIČ below, because generator() refuses an
    // account lacking either.
    xml.writeAttribute(QStringLiteral("c_ufo"), kh.taxOfficeCode.trimmed());
    optional(QStringLiteral("c_pracufo"), kh.workplaceCode);
    xml.writeAttribute(QStringLiteral("dic"), QKKH_DPHGenerator::dicDigits(kh.taxpayerDIC));
    xml.writeAttribute(QStringLiteral("typ_ds"), kh.isLegalPerson ? QStringLiteral("P") : QStringLiteral("F"));
    // A legal person is identified by the company name, a natural one by first and last name;
    // names filled in for the other kind are ignored.
    if (kh.isLegalPerson) {
        optional(QStringLiteral("zkrobchjm"), kh.companyName);
    } else {
        optional(QStringLiteral("jmeno"), kh.firstName);
        optional(QStringLiteral("prijmeni"), kh.lastName);
    }
    optional(QStringLiteral("ulice"), kh.street);
    optional(QStringLiteral("c_orient"), kh.orientationNumber);
    optional(QStringLiteral("c_pop"), kh.houseNumber);
    optional(QStringLiteral("naz_obce"), kh.city);
    optional(QStringLiteral("psc"), compactPostalCode(kh.postalCode));
    optional(QStringLiteral("stat"), kh.country);
    optional(QStringLiteral("email"), emailAddress);
    optional(QStringLiteral("c_telef"), kh.phone);
}

// How the rows of one section are written: A.4 names the customer, B.2 the supplier.
struct RowSection
{
    QString element;
    QString dicAttribute;
    // The attribute that differs between the sections, and the fixed value it gets in every row:
    // kod_rezim_pl="0" in A.4, pomer="N" in B.2.
    QString regimeAttribute;
    QString regime;
};

void writeRows(QXmlStreamWriter &xml, const QList<Row> &rows, const RowSection &section)
{
    // Numbering starts again at 1 in each section and follows the order of the list, which
    // therefore has to be sorted beforehand.
    int line = 0;
    for (const Row &row : rows) {
        xml.writeEmptyElement(section.element);
        xml.writeAttribute(QStringLiteral("c_radku"), QString::number(++line));
        xml.writeAttribute(section.dicAttribute, row.dic);
        xml.writeAttribute(QStringLiteral("c_evid_dd"), row.evidenceNumber);
        xml.writeAttribute(QStringLiteral("dppd"), dateText(row.date));
        row.amounts.write(xml);
        xml.writeAttribute(section.regimeAttribute, section.regime);
        xml.writeAttribute(QStringLiteral("zdph_44"), QStringLiteral("N"));
    }
}

void writeSums(QXmlStreamWriter &xml, const LevelAmounts &sums, const QString &element)
{
    // The element is dropped only when no level occurred; sums that cancel out to zero are still
    // written.
    if (sums.isEmpty())
        return;
    xml.writeEmptyElement(element);
    sums.write(xml);
}

// The control totals: the bases of A.4 and A.5, and of B.2 and B.3, by rate.
void writeControlTotals(QXmlStreamWriter &xml, const Statement &statement)
{
    // Starts from a copy of the sums and adds the listed rows, leaving the statement unchanged.
    // With A.5 at 3000 and one A.4 row of 20 000, both basic, obrat23 is 23 000.
    LevelAmounts sales = statement.a5;
    for (const Row &row : statement.a4)
        sales.add(row.amounts);
    LevelAmounts purchases = statement.b3;
    for (const Row &row : statement.b2)
        purchases.add(row.amounts);
    // The basic level goes under the names ending in 23 and both reduced levels under those ending
    // in 5, whatever percentages are in force.
    const std::pair<QString, QKDecimal> totals[] = {
        {QStringLiteral("obrat23"), sales.base[0]},
        {QStringLiteral("obrat5"), sales.reducedBase()},
        {QStringLiteral("pln23"), purchases.base[0]},
        {QStringLiteral("pln5"), purchases.reducedBase()},
    };
    // Decided by the levels that occurred, not by the figures: when all totals cancel out, VetaC
    // is written without attributes.
    if (sales.isEmpty() && purchases.isEmpty())
        return;
    xml.writeEmptyElement(QStringLiteral("VetaC"));
    for (const auto &[name, value] : totals)
        if (!value.isZero())
            xml.writeAttribute(name, value.toString(2));
}

} // namespace

QString QKKH_DPHGenerator::dicDigits(const QString &dic)
{
    // The prefix is optional, and 8 to 10 digits must follow with nothing else around them. " cz
    // 1234 5678 " is first compacted to "CZ12345678" and gives "12345678"; seven digits or another
    // country's prefix give an empty string, which callers treat as invalid.
    static const QRegularExpression pattern(QStringLiteral("^(?:CZ)?([0-9]{8,10})$"));
    QString compact = dic.trimmed().toUpper();
    compact.remove(QLatin1Char(' '));
    const QRegularExpressionMatch match = pattern.match(compact);
    return match.hasMatch() ? match.captured(1) : QString();
}

QKResult<QKKH_DPHGenerator> QKKH_DPHGenerator::generator(
    QKAccount *account, const QString &emailAddress, QKMonth monthMask, int year)
{
    QKKH_DPHGenerator generator;
    const QList<int> months = monthMask.months();
    // One month is filed as it is. Three must form a calendar quarter: for April to June, (4 - 1)
    // % 3 is 0 and 6 is 4 + 2, giving quarter (4 - 1) / 3 + 1 = 2. February to April fails, as (2
    // - 1) % 3 is 1.
    if (months.size() == 1) {
        generator.m_periodNumber = months.first();
    } else if (months.size() == 3 && (months.first() - 1) % 3 == 0 && months.last() == months.first() + 2) {
        generator.m_periodNumber = (months.first() - 1) / 3 + 1;
        generator.m_quarterly = true;
    } else {
        return QKError(ErrorDomain, InvalidPeriodError,
            QStringLiteral("Kontrolní hlášení se podává za jeden měsíc nebo za jedno čtvrtletí."),
            QStringLiteral("Vyberte jeden měsíc nebo tři měsíce jednoho čtvrtletí."));
    }
    if (year < 2000 || year > 9999)
        return QKError(ErrorDomain, InvalidPeriodError, QStringLiteral("Rok %1 není platný.").arg(year));

    // A null account, missing preferences and preferences of another country all end in the same
    // identity error.
    auto *czech = account && account->preferences()
        ? qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData())
        : nullptr;
    if (!czech)
        return identityError(QStringLiteral("Účet nemá údaje o plátci pro kontrolní hlášení."));
    const QKCzechLocaleSpecificPreferencesData::KHDPH &kh = czech->khData();
    if (kh.taxOfficeCode.trimmed().isEmpty())
        return identityError(QStringLiteral("Účet nemá vyplněn kód finančního úřadu."));
    if (dicDigits(kh.taxpayerDIC).isEmpty())
        return identityError(QStringLiteral("Účet nemá vyplněno platné DIČ plátce."));
    if (kh.isLegalPerson ? kh.companyName.trimmed().isEmpty()
                         : kh.firstName.trimmed().isEmpty() || kh.lastName.trimmed().isEmpty())
        return identityError(kh.isLegalPerson ? QStringLiteral("Účet nemá vyplněn název právnické osoby.")
                                              : QStringLiteral("Účet nemá vyplněno jméno a příjmení plátce."));
    // All checks are evaluated while the array is built, and the loop below returns the first
    // failure in this order, so the user gets one field to correct at a time.
    const QKError checks[] = {
        checkDigits(kh.taxOfficeCode.trimmed(), 3, QStringLiteral("Kód finančního úřadu")),
        checkDigits(kh.workplaceCode.trimmed(), 4, QStringLiteral("Kód územního pracoviště")),
        checkDigits(kh.houseNumber.trimmed(), 6, QStringLiteral("Číslo popisné")),
        checkText(kh.orientationNumber.trimmed(), 4, QStringLiteral("Číslo orientační")),
        checkText(kh.firstName.trimmed(), 30, QStringLiteral("Jméno")),
        checkText(kh.lastName.trimmed(), 36, QStringLiteral("Příjmení")),
        checkText(kh.companyName.trimmed(), 255, QStringLiteral("Název")),
        checkText(kh.street.trimmed(), 38, QStringLiteral("Ulice")),
        checkText(kh.city.trimmed(), 48, QStringLiteral("Obec")),
        checkText(compactPostalCode(kh.postalCode.trimmed()), 10, QStringLiteral("PSČ")),
        checkText(kh.country.trimmed(), 25, QStringLiteral("Stát")),
        checkText(kh.phone.trimmed(), 14, QStringLiteral("Telefon")),
        checkText(emailAddress.trimmed(), 255, QStringLiteral("E-mail")),
    };
    for (const QKError &error : checks)
        if (error)
            return error;

    // Filled in only after every check has passed, so a generator returned as a success has a
    // valid period and an account.
    generator.m_account = account;
    generator.m_emailAddress = emailAddress.trimmed();
    generator.m_year = year;
    // Fixed here, so that generating repeatedly from one generator states the same filing date.
    generator.m_filingDate = QKToday::date();
    return generator;
}

QDate QKKH_DPHGenerator::firstDay() const
{
    // Quarter 2 starts in month (2 - 1) * 3 + 1 = 4; for a monthly statement the period number is
    // the month itself.
    return QDate(m_year, m_quarterly ? (m_periodNumber - 1) * 3 + 1 : m_periodNumber, 1);
}

QDate QKKH_DPHGenerator::lastDay() const
{
    // One day before the next period begins, which gets month lengths and leap years right:
    // February 2024 ends on 1 March minus one day, the 29th.
    return firstDay().addMonths(m_quarterly ? 3 : 1).addDays(-1);
}

QKResult<QByteArray> QKKH_DPHGenerator::generateXMLData() const
{
    // The account was stored when the generator was made and may have been closed since.
    if (!m_account)
        return identityError(QStringLiteral("Účet pro kontrolní hlášení už není otevřen."));
    // Documents are gathered before the writer exists, so an error returns no half-written XML.
    Gathering gathering {firstDay(), lastDay(), homeCurrencyOf(*m_account), {}};
    if (QKError error = placeDocuments(*m_account, gathering))
        return error;
    const Statement &statement = gathering.statement;

    // The taxpayer's data is read from the preferences at this moment, while period, e-mail and
    // filing date are those stored in the generator.
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(m_account->preferences()->localeSpecificData());
    if (!czech)
        return identityError(QStringLiteral("Účet nemá údaje o plátci pro kontrolní hlášení."));

    QByteArray data;
    // The buffer writes straight into data, which is complete once writeEndDocument() has run.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Pisemnost"));
    xml.writeAttribute(QStringLiteral("nazevSW"), QStringLiteral("Fimbo"));
    xml.writeStartElement(QStringLiteral("DPHKH1"));
    xml.writeAttribute(QStringLiteral("verzePis"), QStringLiteral("03.01"));

    // The calls from here on set the order of the elements: filing, taxpayer, A.4, A.5, B.2, B.3
    // and the control totals.
    writeFiling(xml);
    writeTaxpayer(xml, czech->khData(), m_emailAddress);
    writeRows(xml, statement.a4,
        {QStringLiteral("VetaA4"), QStringLiteral("dic_odb"), QStringLiteral("kod_rezim_pl"), QStringLiteral("0")});
    writeSums(xml, statement.a5, QStringLiteral("VetaA5"));
    writeRows(xml, statement.b2,
        {QStringLiteral("VetaB2"), QStringLiteral("dic_dod"), QStringLiteral("pomer"), QStringLiteral("N")});
    writeSums(xml, statement.b3, QStringLiteral("VetaB3"));
    writeControlTotals(xml, statement);

    xml.writeEndElement(); // DPHKH1
    xml.writeEndElement(); // Pisemnost
    xml.writeEndDocument();
    return data;
}

void QKKH_DPHGenerator::writeFiling(QXmlStreamWriter &xml) const
{
    xml.writeEmptyElement(QStringLiteral("VetaD"));
    xml.writeAttribute(QStringLiteral("dokument"), QStringLiteral("KH1"));
    xml.writeAttribute(QStringLiteral("k_uladis"), QStringLiteral("DPH"));
    // Exactly one of mesic and ctvrt is written, both from the same number: April gives mesic="4",
    // the second quarter ctvrt="2".
    if (!m_quarterly)
        xml.writeAttribute(QStringLiteral("mesic"), QString::number(m_periodNumber));
    xml.writeAttribute(QStringLiteral("rok"), QString::number(m_year));
    if (m_quarterly)
        xml.writeAttribute(QStringLiteral("ctvrt"), QString::number(m_periodNumber));
    xml.writeAttribute(QStringLiteral("d_poddp"), dateText(m_filingDate));
    xml.writeAttribute(QStringLiteral("khdph_forma"), QStringLiteral("B"));
}

QKError QKKH_DPHGenerator::writeToFile(const QString &path) const
{
    // The XML is made in memory first, so a document error is returned before the target is
    // touched.
    QKResult<QByteArray> data = generateXMLData();
    if (!data)
        return data.error();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so that call has
    // to come last. If opening or writing fails, the condition stops before it and a file already
    // at the path keeps its content. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return QKError(ErrorDomain, WriteError,
            QStringLiteral("Kontrolní hlášení se nepodařilo uložit do souboru „%1“.").arg(path), file.errorString());
    return {};
}
