/*
 * Reads four dBase tables from a folder and builds contacts, invoices and invoice lines from them
 * in an open account. All tables are found, read and checked for their columns before the account
 * is touched. Then one Import object runs over them: company details first, contacts next, and
 * invoices last, since these look their customers up among the contacts. Lines are tied to
 * invoices by a key whose column is worked out from the data. A value the account cannot take ends
 * the run with a text naming file, record and column, and the change guard, left uncommitted,
 * undoes what was done.
 */
#include "importers/QKProFact3AccountImporter.h"

#include "importers/dbf_reader/QKDBFFile.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace {

// These names are matched exactly first and then without regard to case, so a folder holding
// "FAKTURY.DBF" works too. They also appear in the messages about missing or duplicate tables.
const QString SubjectTable = QStringLiteral("subjekt.DBF");
const QString ContactsTable = QStringLiteral("sf.DBF");
const QString InvoicesTable = QStringLiteral("faktury.DBF");
const QString ItemsTable = QStringLiteral("polozky.DBF");
// Longer payment terms are taken for a damaged value.
constexpr int MaximumPayDueDays = 3660;

QString functionName(const char *function)
{
    return QString::fromLatin1(function);
}

// Shared by the importer's errors as their headline; the failure reason is what tells one from
// another.
QString noImportMessage()
{
    return Localized("The ProFact 3 data could not be imported.");
}

// What a column must hold for the import to read it.
enum class Kind {
    Text, // C (numbers are taken as their digits)
    Number, // N or F
    Date, // D
    Flag, // L, or a C or N field read as true or false
};

// A missing column stops the import only when it is required, otherwise its values read as absent.
// A column that is there with an unsuitable type stops the import whether it is required or not.
struct ColumnRule
{
    const char *name;
    Kind kind;
    bool required = false;
};

// Text is the widest kind on purpose: document numbers, postcodes or symbols may be stored in
// numeric columns, and Table::text turns those into digits. Number does not accept C, because
// Table::decimal does not parse text.
bool fits(const QKDBFColumn &column, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return column.nativeType() == 'C' || column.nativeType() == 'N' || column.nativeType() == 'F';
    case Kind::Number:
        return column.nativeType() == 'N' || column.nativeType() == 'F';
    case Kind::Date:
        return column.nativeType() == 'D';
    case Kind::Flag:
        return column.nativeType() == 'L' || column.nativeType() == 'C' || column.nativeType() == 'N'
            || column.nativeType() == 'F';
    }
    return false;
}

// A table with the columns the import reads, each under the name the table spells it with.
class Table
{
public:
    // Expects a file that has passed checkColumns. The lookup goes through m_file, since the
    // parameter has been moved from by then. A rule whose column is missing gets no key, which is
    // how value() knows to answer with an invalid QVariant.
    Table(QKDBFFile file, const QList<ColumnRule> &rules)
        : m_file(std::move(file))
    {
        for (const ColumnRule &rule : rules) {
            const QString name = QString::fromLatin1(rule.name);
            if (const QKDBFColumn *column = m_file.columnNamed(name))
                m_keys.insert(name, column->columnName());
        }
    }

    // The first column that is missing or holds the wrong type, as an error's reason.
    static QString checkColumns(const QKDBFFile &file, const QList<ColumnRule> &rules)
    {
        // Static, because it runs on the bare file before a Table is made of it. An empty result
        // means that the columns fit.
        for (const ColumnRule &rule : rules) {
            const QString name = QString::fromLatin1(rule.name);
            const QKDBFColumn *column = file.columnNamed(name);
            if (!column) {
                if (rule.required)
                    return Localized("%@ lacks the column %@.", file.fileName(), name);
                continue;
            }
            if (!fits(*column, rule.kind)) {
                // The cast through uchar keeps a type byte above 127 from turning into a negative
                // char and so into an unrelated character.
                return Localized("%@: the column %@ has the dBase type %@, which does not fit it.", file.fileName(),
                    name, QString(QChar(char16_t(uchar(column->nativeType())))));
            }
        }
        return {};
    }

    const QKDBFFile &file() const { return m_file; }
    qsizetype size() const { return m_file.entries().size(); }
    const QVariantMap &entry(qsizetype index) const { return m_file.entries().at(index); }
    int recordNumber(qsizetype index) const { return m_file.recordNumberOfEntry(index); }

    // An invalid result covers a column the table lacks and one that no rule lists. A new column
    // therefore has to be added to the rules before it can be read here.
    QVariant value(qsizetype index, const char *column) const
    {
        const auto key = m_keys.constFind(QLatin1String(column));
        return key == m_keys.cend() ? QVariant() : entry(index).value(*key);
    }

    // Absent values give a null string.
    QString text(qsizetype index, const char *column) const
    {
        const QVariant v = value(index, column);
        if (!v.isValid())
            return {};
        if (v.metaType() == QMetaType::fromType<QKDecimal>())
            return v.value<QKDecimal>().toString();
        return v.toString();
    }

    // Keeps an empty value apart from zero: no value gives nullopt, a stored 0 gives 0. Callers
    // depend on this to leave defaults alone where the table is silent.
    std::optional<QKDecimal> decimal(qsizetype index, const char *column) const
    {
        const QVariant v = value(index, column);
        if (!v.isValid())
            return std::nullopt;
        if (v.metaType() == QMetaType::fromType<QKDecimal>())
            return v.value<QKDecimal>();
        // What is not a QKDecimal is taken for an integer. This holds only for columns whose rule
        // is Kind::Number; text that is no number would quietly become 0.
        return QKDecimal(v.toLongLong());
    }

    // An absent value gives a null date, which callers either refuse or pass on as "no date".
    QDate date(qsizetype index, const char *column) const { return value(index, column).toDate(); }

    // True for a text beginning with T, t, Y, y or a digit 1 to 9, or a number other than 0.
    bool flag(qsizetype index, const char *column) const
    {
        const QVariant v = value(index, column);
        if (!v.isValid())
            return false;
        if (v.metaType() == QMetaType::fromType<QKDecimal>())
            return v.value<QKDecimal>() != QKDecimal();
        if (v.metaType() == QMetaType::fromType<qlonglong>())
            return v.toLongLong() != 0;
        // QVariant writes a bool as "true" or "false", so the first-letter test serves it as well
        // as a stored T or Y. "N", "F" and "0" come out false.
        const QString s = v.toString();
        if (s.isEmpty())
            return false;
        const QChar first = s.front();
        return first == u'T' || first == u't' || first == u'Y' || first == u'y' || (first >= u'1' && first <= u'9');
    }

    // "faktury.DBF, record 12, column DPH: …", for a value the account cannot take.
    QString recordMessage(qsizetype index, const char *column, const QString &what) const
    {
        return Localized("%@, record %@, column %@: %@", m_file.fileName(), QString::number(recordNumber(index)),
            QString::fromLatin1(column), what);
    }

private:
    QKDBFFile m_file;
    // From the name in the rules to the spelling in the table, because the entries are keyed by
    // the latter.
    QHash<QString, QString> m_keys;
};

// The rule lists are static locals, built on first use and alive until the program ends, so the
// references handed out stay valid.
const QList<ColumnRule> &subjectRules()
{
    static const QList<ColumnRule> rules {{"JMENO", Kind::Text}, {"NAZEV", Kind::Text, true}, {"ICO", Kind::Text},
        {"DIC", Kind::Text}, {"ADRESA1", Kind::Text}, {"ADRESA2", Kind::Text}, {"PSC", Kind::Text},
        {"MESTO", Kind::Text}, {"STAT", Kind::Text}, {"UCET", Kind::Text}, {"BANKAKOD", Kind::Text},
        {"IBAN", Kind::Text}, {"SWIFT", Kind::Text}};
    return rules;
}

const QList<ColumnRule> &contactRules()
{
    static const QList<ColumnRule> rules {{"NAZEV", Kind::Text, true}, {"JMENO", Kind::Text}, {"ADRESA1", Kind::Text},
        {"ADRESA2", Kind::Text}, {"PSC", Kind::Text}, {"MESTO", Kind::Text}, {"STAT", Kind::Text}, {"ICO", Kind::Text},
        {"DIC", Kind::Text}, {"TEL1", Kind::Text}, {"FAX", Kind::Text}, {"EMAIL", Kind::Text},
        {"BANKSPOJ", Kind::Text}};
    return rules;
}

// CF identifies the invoice and DATUM gives its date and year, so the table is useless without
// them. PC is optional, yet it matters: it is the second candidate for the key that invoice lines
// refer to.
const QList<ColumnRule> &invoiceRules()
{
    static const QList<ColumnRule> rules {{"CF", Kind::Text, true}, {"PC", Kind::Text}, {"KS", Kind::Text},
        {"VS", Kind::Text}, {"DATUM", Kind::Date, true}, {"DV", Kind::Date}, {"DUZP", Kind::Date},
        {"SPLATNOST", Kind::Number}, {"DZ", Kind::Date}, {"STORNO", Kind::Flag}, {"DS", Kind::Date},
        {"ZAOKROUH", Kind::Number}, {"DODANI", Kind::Text}, {"FU", Kind::Text}, {"PFIRMA", Kind::Text},
        {"PJMENO", Kind::Text}, {"PADRESA1", Kind::Text}, {"PADRESA2", Kind::Text}, {"PPSC", Kind::Text},
        {"PMESTO", Kind::Text}, {"PSTAT", Kind::Text}, {"PIC", Kind::Text}, {"PDIC", Kind::Text},
        {"PEMAIL", Kind::Text}, {"SLEVA", Kind::Flag}, {"MENA", Kind::Text}, {"KURZ", Kind::Number}};
    return rules;
}

// Required here means that the column exists. A single record may still have it empty, and its
// line then keeps the new item's own count, price or VAT rate.
const QList<ColumnRule> &itemRules()
{
    static const QList<ColumnRule> rules {{"CF", Kind::Text, true}, {"NAZEV", Kind::Text},
        {"MNOZSTVI", Kind::Number, true}, {"CENA", Kind::Number, true}, {"DPH", Kind::Number, true},
        {"SLEVA", Kind::Flag}};
    return rules;
}

// Street (one or two lines), postcode and town, country: the parts that are there, one line
// each, with postcode and town sharing theirs.
QString composedAddress(const Table &table, qsizetype index, const char *line1, const char *line2, const char *postcode,
    const char *town, const char *country)
{
    QStringList lines;
    for (const char *column : {line1, line2}) {
        const QString part = table.text(index, column);
        if (!part.isEmpty())
            lines.append(part);
    }
    // Trimming removes the joining space when one part is missing: "110 00" and "Praha" give "110
    // 00 Praha", a town alone gives "Praha", and two empty parts give no line.
    const QString place = (table.text(index, postcode) + u' ' + table.text(index, town)).trimmed();
    if (!place.isEmpty())
        lines.append(place);
    const QString state = table.text(index, country);
    if (!state.isEmpty())
        lines.append(state);
    return lines.join(u'\n');
}

// Returns 0 for a bank transfer and 1 for cash. Anything else, an empty value included, is logged
// and counts as a transfer, so an odd payment text does not stop the import.
int paymentTypeForValue(const QString &value)
{
    // The same phrase three times: spelled properly, with "ř" turned into "o", and with "ř" turned
    // into "r". The comparison is exact, so each spelling needs its own entry.
    static const QStringList transfer {QStringLiteral("převodním příkazem"), QStringLiteral("poevodním poíkazem"),
        QStringLiteral("prevodním príkazem")};
    if (transfer.contains(value))
        return 0;
    if (value == QStringLiteral("hotově"))
        return 1;
    QK_LOG(QStringLiteral("%1 - Unknown payment %2").arg(functionName(Q_FUNC_INFO), value));
    return 0;
}

// The kind of key that ties a line to its invoice: its text, with numbers as their digits.
QString keyText(const QVariant &value)
{
    // Both sides of the match must go through this function. The key may be a number in one table
    // and text in the other: the number 12 and the text " 12 " both give "12".
    if (!value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().toString();
    return value.toString().trimmed();
}

// One run of the import over the four tables, once they are read and checked.
class Import
{
public:
    // The tables are kept by reference and must outlive this object. Contacts already in the
    // account are indexed too, so imported invoices can be tied to them; where several share a
    // name, the last one is found.
    Import(QKAccount *account, const Table &subject, const Table &contacts, const Table &invoices, const Table &items)
        : m_account(account)
        , m_subject(subject)
        , m_contacts(contacts)
        , m_invoices(invoices)
        , m_items(items)
    {
        for (QKContact *contact : account->addressBook()->contacts())
            m_contactsByName.insert(contact->name(), contact);
    }

    // Contacts must come before invoices, or each customer would be created again from the
    // invoice's own fields. An empty result means success; after a failure the changes made so far
    // remain, and undoing them is up to the caller.
    QString run()
    {
        importBasicInformation();
        importContacts();
        if (QString failure = importInvoices(); !failure.isEmpty())
            return failure;
        return {};
    }

private:
    // The first contact under a name keeps its place in the index. A row named like an existing
    // contact still becomes a contact of its own, but invoices go on finding the earlier one.
    void addContact(QKContact *contact)
    {
        m_account->addressBook()->addContact(contact);
        if (!m_contactsByName.contains(contact->name()))
            m_contactsByName.insert(contact->name(), contact);
    }

    // An empty name must find nothing, even if the account has a contact without a name; otherwise
    // invoices that name no customer would be tied to it.
    QKContact *contactWithName(const QString &name) const
    {
        return name.isEmpty() ? nullptr : m_contactsByName.value(name);
    }

    void importBasicInformation()
    {
        // An empty table leaves the company as it is.
        if (m_subject.size() == 0)
            return;
        // Only the first record is read. Its values are passed on even when empty, so they take
        // the place of what the preferences held before.
        FimboCore::QKPreferences *preferences = m_account->preferences();
        preferences->setName(m_subject.text(0, "JMENO"));
        preferences->setCompanyName(m_subject.text(0, "NAZEV"));
        preferences->setIco(m_subject.text(0, "ICO"));
        preferences->setDic(m_subject.text(0, "DIC"));
        preferences->setAddress(composedAddress(m_subject, 0, "ADRESA1", "ADRESA2", "PSC", "MESTO", "STAT"));

        // The details go to the first bank account the account already has. None is created, so
        // with an empty list they are left out.
        const QList<QKBankAccount *> bankAccounts = m_account->bank()->bankAccounts();
        if (bankAccounts.isEmpty())
            return;
        QKBankAccount *bankAccount = bankAccounts.first();
        bankAccount->setAccountNumber(m_subject.text(0, "UCET"));
        bankAccount->setBankID(m_subject.text(0, "BANKAKOD"));
        bankAccount->setIban(m_subject.text(0, "IBAN"));
        bankAccount->setBic(m_subject.text(0, "SWIFT"));
    }

    void importContacts()
    {
        for (qsizetype i = 0; i < m_contacts.size(); ++i) {
            // A contact is known by its name: a row without one is not a contact.
            QString name = m_contacts.text(i, "NAZEV");
            if (name.isEmpty())
                name = m_contacts.text(i, "JMENO");
            if (name.isEmpty()) {
                QK_LOG(QStringLiteral("%1 - skipping contact without a name, record %2")
                           .arg(functionName(Q_FUNC_INFO))
                           .arg(m_contacts.recordNumber(i)));
                continue;
            }
            auto *contact = new QKContact(m_account);
            contact->setName(name);
            // For a row named after its person, the same text serves as the contact's name and as
            // its contact person.
            contact->setContactPerson(m_contacts.text(i, "JMENO"));
            contact->setAddress(composedAddress(m_contacts, i, "ADRESA1", "ADRESA2", "PSC", "MESTO", "STAT"));
            contact->setIco(m_contacts.text(i, "ICO"));
            contact->setDic(m_contacts.text(i, "DIC"));
            contact->setPhone(m_contacts.text(i, "TEL1"));
            contact->setFax(m_contacts.text(i, "FAX"));
            contact->setEmail(m_contacts.text(i, "EMAIL"));
            contact->setBankAccountNumber(m_contacts.text(i, "BANKSPOJ"));
            addContact(contact);
        }
    }

    // Tries the cheapest answer first: the default for an empty value, the built-in type for three
    // wordings of personal collection, then a type of that name from the preferences. Only when
    // all of these fail is a new type made, and it is added to the preferences so that later
    // invoices can look it up by name.
    QKShipping *shippingForValue(const QString &value)
    {
        FimboCore::QKPreferences *preferences = m_account->preferences();
        if (value.isEmpty())
            return preferences->defaultShipping();
        if (value == QStringLiteral("osobně") || value == QStringLiteral("osobní")
            || value == QStringLiteral("osobní odběr"))
            return preferences->builtInShippingOfType(QKShipping::PersonalCollection);
        if (QKShipping *shipping = preferences->shippingNamed(value))
            return shipping;
        QK_LOG(QStringLiteral("%1 - Unknown shipping %2").arg(functionName(Q_FUNC_INFO), value));
        auto *shipping = new QKShipping(m_account);
        shipping->setName(value);
        preferences->addCustomShipping(shipping);
        return shipping;
    }

    // The customer: the contact named as the invoice's company, else as its person, else a new
    // one from the invoice. None when the invoice names neither.
    QKContact *customerForInvoice(qsizetype i)
    {
        const QString company = m_invoices.text(i, "PFIRMA");
        const QString person = m_invoices.text(i, "PJMENO");
        // A contact that matches is used as it stands: the address and numbers on the invoice are
        // not compared with it or copied to it.
        if (QKContact *contact = contactWithName(company))
            return contact;
        if (QKContact *contact = contactWithName(person))
            return contact;
        if (company.isEmpty() && person.isEmpty())
            return nullptr;
        auto *contact = new QKContact(m_account);
        contact->setName(company.isEmpty() ? person : company);
        contact->setContactPerson(person);
        contact->setAddress(composedAddress(m_invoices, i, "PADRESA1", "PADRESA2", "PPSC", "PMESTO", "PSTAT"));
        contact->setIco(m_invoices.text(i, "PIC"));
        contact->setDic(m_invoices.text(i, "PDIC"));
        contact->setEmail(m_invoices.text(i, "PEMAIL"));
        // Adding the new customer also indexes it by name, so the next invoice for the same
        // company finds it and no duplicate arises.
        addContact(contact);
        return contact;
    }

    // An empty currency counts as domestic. Such invoices get no currency object, and their
    // exchange rate is not looked at.
    static bool isDomesticCurrency(const QString &abbreviation)
    {
        return abbreviation.isEmpty() || abbreviation.compare(u"CZK", Qt::CaseInsensitive) == 0
            || abbreviation.compare(u"Kč", Qt::CaseInsensitive) == 0;
    }

    // On success exactly one entry goes into each of the two lists, so position i in both belongs
    // to record i of the table. Later steps read the table and the lists by the same index and
    // would pair the wrong invoices if this slipped. A non-empty result is a failure and ends the
    // import.
    QString importInvoice(qsizetype i, QList<QKSentInvoice *> &imported, QList<std::optional<QKDecimal>> &rounding)
    {
        const QString cf = m_invoices.text(i, "CF");
        if (cf.isEmpty()) {
            QK_LOG(QStringLiteral("%1 - found an invoice with NULL ID - skipping. record %2")
                       .arg(functionName(Q_FUNC_INFO))
                       .arg(m_invoices.recordNumber(i)));
            // The skipped record still takes its place, as a null invoice without rounding, to
            // keep the positions in step.
            imported.append(nullptr);
            rounding.append(std::nullopt);
            return {};
        }
        const QDate sentDate = m_invoices.date(i, "DATUM");
        if (!sentDate.isValid())
            return m_invoices.recordMessage(i, "DATUM", Localized("the invoice has no date."));
        // Terms must be a whole number from 0 to the maximum: 14 passes, while -1, 14.5 and 3661
        // are refused. Rounding down and comparing is the test for a fraction. An empty value is
        // allowed and means due on the day of sending.
        const std::optional<QKDecimal> payDueDays = m_invoices.decimal(i, "SPLATNOST");
        if (payDueDays
            && (*payDueDays < QKDecimal() || *payDueDays > QKDecimal(MaximumPayDueDays)
                || payDueDays->rounded(0, QKDecimal::RoundingMode::Down) != *payDueDays))
            return m_invoices.recordMessage(
                i, "SPLATNOST", Localized("%@ is not a number of days.", payDueDays->toString()));
        const QString currencyAbbreviation = m_invoices.text(i, "MENA").trimmed();
        const std::optional<QKDecimal> exchangeRate = m_invoices.decimal(i, "KURZ");
        // A foreign invoice needs a rate above zero. The check stands before the invoice is
        // created, like those of the date and the terms.
        const bool foreign = !isDomesticCurrency(currencyAbbreviation);
        if (foreign && (!exchangeRate || *exchangeRate <= QKDecimal()))
            return m_invoices.recordMessage(
                i, "KURZ", Localized("the invoice in %@ has no exchange rate.", currencyAbbreviation));

        auto *invoice = new QKSentInvoice(m_account);
        // The visible number is what precedes the slash: "120045/2012" gives "120045", and a value
        // without a slash is used whole. Lines are matched by the full value, not by this
        // shortened one.
        const qsizetype slash = cf.indexOf(u'/');
        const QString number = slash < 0 ? cf : cf.left(slash);
        invoice->setItemID(number);
        invoice->setDocumentNumber(number);
        invoice->setDeliveryNoteNumber(number);
        invoice->setConstantSymbol(m_invoices.text(i, "KS"));
        invoice->setVariableSymbol(m_invoices.text(i, "VS"));
        invoice->setSentDate(sentDate);
        // The lists group by the stored year, which starts as the current one.
        invoice->setYear(sentDate.year());
        invoice->setObligatoryInvoicingDate(m_invoices.date(i, "DV"));
        invoice->setDateOfTaxableSupply(m_invoices.date(i, "DUZP"));
        // Counted in calendar days from the date of sending: an invoice sent on 31 January with 14
        // days is due on 14 February.
        invoice->setPayDueDate(sentDate.addDays(payDueDays ? payDueDays->toString().toLongLong() : 0));
        invoice->setPaidDate(m_invoices.date(i, "DZ"));
        // The cancel date is read only when the flag is set, so a stray date in DS does not cancel
        // an invoice.
        if (m_invoices.flag(i, "STORNO")) {
            invoice->setCancelDate(m_invoices.date(i, "DS"));
            invoice->setCancelAmount(QKDecimal());
            invoice->setCancelVAT(QKDecimal());
        }
        invoice->setShippingType(shippingForValue(m_invoices.text(i, "DODANI")));
        invoice->setPaymentType(paymentTypeForValue(m_invoices.text(i, "FU")));
        invoice->setContact(customerForInvoice(i));
        // The discount flag is only noted in the log; no price is changed because of it.
        if (m_invoices.flag(i, "SLEVA"))
            QK_LOG(QStringLiteral("%1 - sale applied! invoice %2").arg(functionName(Q_FUNC_INFO), cf));
        if (foreign) {
            auto *currency = new QKCurrency(m_account);
            currency->setAbbreviation(currencyAbbreviation);
            currency->setExchangeRate(*exchangeRate);
            invoice->setCurrency(currency);
        }
        m_account->invoices()->addSentInvoice(invoice);
        imported.append(invoice);
        // The rounding is put aside here and applied by applyRounding after the lines have been
        // added.
        rounding.append(m_invoices.decimal(i, "ZAOKROUH"));
        return {};
    }

    // Which invoice column the lines' "CF" names: the invoice number ("CF") or the invoice's
    // sequence number ("PC"), whichever reaches more lines.
    QHash<QString, QKSentInvoice *> invoicesByKey(const QList<QKSentInvoice *> &imported) const
    {
        // Both candidates are indexed, then the lines are counted against each. If lines carry 1,
        // 2 and 3 while invoices have CF 2012001 to 2012003 and PC 1 to 3, the number reaches no
        // line and the sequence three, so the sequence is used. A tie goes to the number.
        QHash<QString, QKSentInvoice *> byNumber;
        QHash<QString, QKSentInvoice *> bySequence;
        for (qsizetype i = 0; i < imported.size(); ++i) {
            if (!imported[i])
                continue;
            const QString number = keyText(m_invoices.value(i, "CF"));
            const QString sequence = keyText(m_invoices.value(i, "PC"));
            // When two invoices share a key, the first in the table keeps it and gets the lines of
            // both.
            if (!byNumber.contains(number))
                byNumber.insert(number, imported[i]);
            if (!sequence.isEmpty() && !bySequence.contains(sequence))
                bySequence.insert(sequence, imported[i]);
        }
        qsizetype reachedByNumber = 0;
        qsizetype reachedBySequence = 0;
        for (qsizetype j = 0; j < m_items.size(); ++j) {
            const QString key = keyText(m_items.value(j, "CF"));
            // contains() gives a bool, which adds 1 for a line that is reached and 0 for one that
            // is not.
            reachedByNumber += byNumber.contains(key);
            reachedBySequence += bySequence.contains(key);
        }
        return reachedBySequence > reachedByNumber ? bySequence : byNumber;
    }

    // Sets the invoice's kept "ZAOKROUH" once its lines are in (adding a line drops an explicit
    // rounded sum). It is taken as the rounded sum when it rounds the lines' total, as the
    // rounding difference when it is under one crown, and left out (logged) otherwise, so the
    // invoice never asks for an amount its lines do not add up to.
    void applyRounding(QKSentInvoice *invoice, const QKDecimal &value)
    {
        // With no lines there is no total to compare with, so a value other than zero becomes the
        // rounded sum as it is.
        if (invoice->items().isEmpty()) {
            if (value != QKDecimal())
                invoice->setRoundedSum(value);
            return;
        }
        // Take a total of 1210.40. A value of 1210 is 0.40 away and is the rounded sum itself. A
        // value of -0.40 is far from the total but under one crown, so the sum becomes 1210.40 -
        // 0.40 = 1210. A value of 500 fits neither and is logged. The order decides small cases:
        // with a total of 0.50, a value of 0.30 is taken as the sum, not as a difference.
        const QKDecimal total = invoice->totals().VATInclusive;
        if ((value - total).abs() <= QKDecimal(1)) {
            invoice->setRoundedSum(value);
        } else if (value.abs() < QKDecimal(1)) {
            invoice->setRoundedSum(total + value);
        } else {
            QK_LOG(QStringLiteral("%1 - rounded sum %2 of invoice %3 does not fit its lines' total %4")
                       .arg(functionName(Q_FUNC_INFO), value.toString(), invoice->itemID(), total.toString()));
        }
    }

    // Works in three passes. All invoices come first, because the key column can be chosen only
    // when they are all known; then the lines are attached; the rounding comes last, because it is
    // compared with the total of the finished lines.
    QString importInvoices()
    {
        QList<QKSentInvoice *> imported;
        QList<std::optional<QKDecimal>> rounding;
        imported.reserve(m_invoices.size());
        rounding.reserve(m_invoices.size());
        for (qsizetype i = 0; i < m_invoices.size(); ++i) {
            if (QString failure = importInvoice(i, imported, rounding); !failure.isEmpty())
                return failure;
        }

        const QHash<QString, QKSentInvoice *> byKey = invoicesByKey(imported);
        for (qsizetype j = 0; j < m_items.size(); ++j) {
            const QString key = keyText(m_items.value(j, "CF"));
            // A line without a key is not looked up at all, since an empty text could otherwise
            // match by chance. A line with no invoice is logged and left out, and the import
            // continues.
            QKSentInvoice *invoice = key.isEmpty() ? nullptr : byKey.value(key);
            if (!invoice) {
                QK_LOG(QStringLiteral("%1 - ignoring item %2 since invoice with ID %3 cannot be found.")
                           .arg(functionName(Q_FUNC_INFO), m_items.text(j, "NAZEV"), key));
                continue;
            }
            const std::optional<QKDecimal> vat = m_items.decimal(j, "DPH");
            // A rate from 0 up to but not including 100 is accepted, so 21 passes and 100 is
            // refused. Unlike a line without an invoice, a bad rate ends the whole import.
            if (vat && (*vat < QKDecimal() || *vat >= QKDecimal(100)))
                return m_items.recordMessage(j, "DPH", Localized("%@ is not a VAT rate.", vat->toString()));
            auto *item = new QKInvoiceItem(m_account);
            if (const std::optional<QKDecimal> count = m_items.decimal(j, "MNOZSTVI"))
                item->setUnitCount(*count);
            if (const std::optional<QKDecimal> price = m_items.decimal(j, "CENA"))
                item->setUnitPrice(*price);
            if (vat)
                item->setVATPercentage(*vat);
            item->setText(m_items.text(j, "NAZEV"));
            if (m_items.flag(j, "SLEVA"))
                QK_LOG(QStringLiteral("%1 - sale applied! item %2").arg(functionName(Q_FUNC_INFO), item->text()));
            // The invoice takes its text from its first line that has one; later lines find it
            // filled and leave it.
            if (invoice->text().isEmpty())
                invoice->setText(item->text());
            invoice->addInvoiceItem(item);
        }

        for (qsizetype i = 0; i < imported.size(); ++i) {
            // A skipped record has no invoice and an empty ZAOKROUH has no value; in the second
            // case the invoice keeps the sum it works out itself.
            if (imported[i] && rounding[i])
                applyRounding(imported[i], *rounding[i]);
        }
        return {};
    }

    QKAccount *m_account;
    // References into the caller's list of tables, which must neither change nor go away during
    // the run.
    const Table &m_subject;
    const Table &m_contacts;
    const Table &m_invoices;
    const Table &m_items;
    QHash<QString, QKContact *> m_contactsByName;
};

} // namespace

QStringList QKProFact3AccountImporter::requiredFileNameExtensions() const
{
    return {QStringLiteral("cab")};
}

QKError QKProFact3AccountImporter::importDataFromURL(const QUrl &url, QKAccount *account)
{
    if (!account)
        return importerError(noImportMessage(), Localized("No account is open."));
    return importDataFromFolder(url.toLocalFile(), account);
}

// An exact name wins at once, whatever else the folder holds. Otherwise a single name differing
// only in case is accepted. Several of them, such as "Faktury.dbf" beside "FAKTURY.DBF" on a
// case-sensitive disk, are an error, because nothing tells which one is current.
QKResult<QString> QKProFact3AccountImporter::pathOfTable(const QString &folder, const QString &fileName)
{
    // A named pipe or a device under a table's name would block the import or never end.
    const auto regularTable = [](const QString &path) -> QKResult<QString> {
        if (!QFileInfo(path).isFile())
            return importerError(noImportMessage(), Localized("%@ is not a regular file.", QFileInfo(path).fileName()));
        return path;
    };
    const QDir directory(folder);
    // The System filter also lists pipes, devices and broken links. A table's name on one of these
    // is thus reported as not being a regular file, rather than as a missing table.
    const QStringList names = directory.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList matches;
    for (const QString &name : names) {
        if (name == fileName)
            return regularTable(directory.filePath(name));
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            matches.append(name);
    }
    if (matches.size() == 1)
        return regularTable(directory.filePath(matches.first()));
    if (matches.isEmpty())
        return importerError(noImportMessage(), Localized("The folder holds no table %@.", fileName));
    return importerError(noImportMessage(),
        Localized("The folder holds the table %@ more than once: %@.", fileName, matches.join(QStringLiteral(", "))));
}

QKError QKProFact3AccountImporter::importDataFromFolder(const QString &folder, QKAccount *account)
{
    QK_LOG(QStringLiteral("%1 - will be importing ProFact 3 account from %2").arg(functionName(Q_FUNC_INFO), folder));
    // The context is needed as well as the account, because the change guard below works on it.
    if (!account || !account->managedObjectContext())
        return importerError(noImportMessage(), Localized("No account is open."));

    // Holds only references, to constants and static rule lists that live as long as the program.
    struct Source
    {
        const QString &fileName;
        const QList<ColumnRule> &rules;
    };
    // The order is fixed: the tables are later handed to Import by position, so a change here must
    // be matched there.
    const Source sources[] = {{SubjectTable, subjectRules()}, {ContactsTable, contactRules()},
        {InvoicesTable, invoiceRules()}, {ItemsTable, itemRules()}};
    QList<Table> tables;
    for (const Source &source : sources) {
        const QKResult<QString> path = pathOfTable(folder, source.fileName);
        if (!path)
            return path.error();
        // The tables are decoded as DOS Latin 2, the code page 852 of Central European DOS
        // programs. A wrong encoding would garble names and also break the comparisons with Czech
        // words such as "hotově".
        QKResult<QKDBFFile> file = QKDBFFile::readFile(*path, QKDBFStringEncoding::DOSLatin2);
        if (!file) {
            return importerError(noImportMessage(), file.error().localizedFailureReason(),
                Localized("Nothing was imported."), file.error());
        }
        // Must come before the Table is made, both because Table relies on checked columns and
        // because the file is moved into it.
        if (const QString failure = Table::checkColumns(*file, source.rules); !failure.isEmpty())
            return importerError(noImportMessage(), failure, Localized("Nothing was imported."));
        tables.append(Table(std::move(file).value(), source.rules));
    }

    // Whatever goes wrong from here, an error or an exception, puts the account back.
    QKChangeGuard guard(account->managedObjectContext());
    Import import(account, tables[0], tables[1], tables[2], tables[3]);
    // Returning from here skips the commit, and that is what makes the promise "Nothing was
    // imported." true.
    if (const QString failure = import.run(); !failure.isEmpty()) {
        QK_LOG(QStringLiteral("%1 - import failed: %2").arg(functionName(Q_FUNC_INFO), failure));
        return importerError(noImportMessage(), failure, Localized("Nothing was imported."));
    }
    // Reached only when run() reported no failure; from here the guard no longer takes the changes
    // back.
    guard.commit();
    return {};
}
