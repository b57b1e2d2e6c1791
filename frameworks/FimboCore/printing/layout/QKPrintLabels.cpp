/*
 * Supplies the fixed words of a print in four languages from tables compiled into the program. A
 * lookup reduces its language argument to a two-letter code with normalizedLanguage(), takes a
 * table row by the enum's integer value and lets pick() choose the column. Rows carry no key, so
 * position alone gives them meaning: adding, removing or moving an enum value needs the same
 * change in its table. The label table's length is checked at compile time, while the three field
 * tables are guarded by an index check at run time. documentTitle() has no table of its own and
 * only chooses which label to pass to text().
 */
#include "FimboCore/printing/layout/QKPrintLabels.h"

#include "QKCore/QKLocalizationCenter.h"

namespace {

// One printed word in the four languages of a print, in the order cs, sk, en, de.
struct Words
{
    // The table rows are brace-initialized in this member order, so reordering the members would
    // swap languages in every table without a compile error.
    const char *cs;
    const char *sk;
    const char *en;
    const char *de;
};

// Expects a code already reduced by normalizedLanguage(): the comparison is exact, so "cs_CZ"
// would not match "cs" and would come out in English.
QString pick(const Words &words, const QString &language)
{
    // English is the starting value, so it needs no branch of its own and also covers a code that
    // matches none of the others.
    const char *text = words.en;
    if (language == QLatin1String("cs"))
        text = words.cs;
    else if (language == QLatin1String("sk"))
        text = words.sk;
    else if (language == QLatin1String("de"))
        text = words.de;
    // The literals hold accented letters and non-breaking spaces as multi-byte UTF-8; a Latin-1
    // conversion would turn each of them into several wrong characters.
    return QString::fromUtf8(text);
}

// Indexed by QKPrintLabels::Label.
const Words labelWords[] = {
    {"Dodavatel", "Dodávateľ", "Supplier", "Lieferant"},
    {"Odběratel", "Odberateľ", "Customer", "Kunde"},
    {"IČ", "IČO", "Company ID", "Firmen-Nr."},
    {"DIČ", "DIČ", "VAT ID", "USt-IdNr."},
    {"Označení dodávky", "Popis", "Description", "Bezeichnung"},
    {"Množství", "Množstvo", "Quantity", "Menge"},
    {"Cena za MJ", "Cena za MJ", "Unit price", "Einzelpreis"},
    {"DPH\u00a0%", "DPH\u00a0%", "VAT\u00a0%", "MwSt.\u00a0%"}, // kept on one line
    {"Bez DPH", "Bez DPH", "Net", "Netto"},
    {"DPH", "DPH", "VAT", "MwSt."},
    {"Celkem", "Spolu", "Total", "Gesamt"},
    {"Rekapitulace DPH", "Rekapitulácia DPH", "VAT summary", "MwSt.-Aufstellung"},
    {"Sazba DPH", "Sadzba DPH", "VAT rate", "MwSt.-Satz"},
    {"Základ", "Základ", "Base", "Netto"},
    {"DPH", "DPH", "VAT", "MwSt."},
    {"Celkem", "Spolu", "Total", "Brutto"},
    {"Sleva", "Zľava", "Discount", "Rabatt"},
    {"Hotově", "V hotovosti", "Cash", "Bar"},
    {"Převodem", "Prevodom", "Bank transfer", "Überweisung"},
    {"Faktura - daňový doklad", "Faktúra - daňový doklad", "Invoice - tax document", "Rechnung"},
    {"Faktura", "Faktúra", "Invoice", "Rechnung"},
    {"Dodací list", "Dodací list", "Delivery note", "Lieferschein"},
    {"Příjmový pokladní doklad", "Príjmový pokladničný doklad", "Cash receipt", "Kassenbeleg"},
    {"Příjmový pokladní doklad", "Príjmový pokladničný doklad", "Cash receipt", "Einnahmebeleg"},
    {"Výdajový pokladní doklad", "Výdavkový pokladničný doklad", "Cash payment voucher", "Ausgabebeleg"},
    {"Cenová nabídka", "Cenová ponuka", "Quotation", "Angebot"},
    {"Zálohová faktura", "Zálohová faktúra", "Advance invoice", "Vorauszahlungsrechnung"},
    {"Číslo", "Číslo", "Number", "Nummer"},
    {"Datum", "Dátum", "Date", "Datum"},
    {"Firma", "Firma", "Company", "Firma"},
    {"Text", "Text", "Text", "Text"},
    {"Příjemce", "Príjemca", "Received by", "Empfänger"},
    {"Přijato od", "Prijaté od", "Received from", "Erhalten von"},
    {"Vyplatil", "Vyplatil", "Paid by", "Ausgezahlt von"},
    {"Vyplaceno komu", "Vyplatené komu", "Paid to", "Ausgezahlt an"},
    {"Cena za MJ s\u00a0DPH", "Cena za MJ s\u00a0DPH", "Unit price incl.\u00a0VAT", "Einzelpreis brutto"},
    {"Celkem s\u00a0DPH", "Spolu s\u00a0DPH", "Total incl.\u00a0VAT", "Gesamt brutto"},
    {"Rekapitulace DPH v\u00a0%1", "Rekapitulácia DPH v\u00a0%1", "VAT summary in %1", "MwSt.-Aufstellung in %1"},
    {"Skladem", "Na sklade", "In stock", "Bestand"},
    {"Nákupní cena", "Nákupná cena", "Purchase price", "Einkaufspreis"},
    {"Prodejní cena", "Predajná cena", "Selling price", "Verkaufspreis"},
    {"Hodnota skladu", "Hodnota skladu", "Stock value", "Lagerwert"},
    {"Trasa a účel jízdy", "Trasa a účel jazdy", "Route and purpose", "Strecke und Zweck"},
    {"Stav tachometru před", "Stav tachometra pred", "Odometer before", "Kilometerstand vorher"},
    {"Stav tachometru po", "Stav tachometra po", "Odometer after", "Kilometerstand nachher"},
    {"Ujeto km", "Najazdené km", "Distance", "Gefahrene km"},
    {"Celkem km", "Spolu km", "Running total", "Summe km"},
    {"Celkem přijato", "Spolu prijaté", "Total received", "Erhalten"},
};

// Indexed by the raw value of QKPrintableDocumentField.
const Words documentFieldWords[] = {
    {"Doklad", "Doklad", "Document", "Beleg"},
    {"Číslo", "Číslo", "Number", "Nummer"},
    {"Variabilní symbol", "Variabilný symbol", "Variable symbol", "Variabler Symbol"},
    {"Konstantní symbol", "Konštantný symbol", "Constant symbol", "Konstanter Symbol"},
    {"Datum vystavení", "Dátum vyhotovenia", "Date of issue", "Ausstellungsdatum"},
    {"Datum zdanitelného plnění", "Dátum dodania", "Date of taxable supply", "Leistungsdatum"},
    {"Datum splatnosti", "Dátum splatnosti", "Due date", "Fälligkeitsdatum"},
    {"Odběratel", "Odberateľ", "Customer", "Kunde"},
    {"Adresa odběratele", "Adresa odberateľa", "Customer address", "Kundenadresse"},
    {"IČ odběratele", "IČO odberateľa", "Customer company ID", "Firmen-Nr. des Kunden"},
    {"DIČ odběratele", "DIČ odberateľa", "Customer VAT ID", "USt-IdNr. des Kunden"},
    {"Dodavatel", "Dodávateľ", "Supplier", "Lieferant"},
    {"Adresa dodavatele", "Adresa dodávateľa", "Supplier address", "Lieferantenadresse"},
    {"IČ dodavatele", "IČO dodávateľa", "Supplier company ID", "Firmen-Nr. des Lieferanten"},
    {"DIČ dodavatele", "DIČ dodávateľa", "Supplier VAT ID", "USt-IdNr. des Lieferanten"},
    {"Bankovní účet", "Bankový účet", "Bank account", "Bankkonto"},
    {"IBAN", "IBAN", "IBAN", "IBAN"},
    {"BIC/SWIFT", "BIC/SWIFT", "BIC", "BIC"},
    {"Forma úhrady", "Forma úhrady", "Payment method", "Zahlungsart"},
    {"Měna", "Mena", "Currency", "Währung"},
    {"Celkem bez DPH", "Spolu bez DPH", "Total excluding VAT", "Summe netto"},
    {"DPH celkem", "DPH spolu", "Total VAT", "MwSt. gesamt"},
    {"Celkem s DPH", "Spolu s DPH", "Total including VAT", "Summe brutto"},
    {"Zaokrouhlení", "Zaokrúhlenie", "Rounding", "Rundung"},
    {"Odečteno zálohami", "Odpočítané zálohy", "Advances deducted", "Abzüglich Anzahlungen"},
    {"Celkem k úhradě", "Spolu na úhradu", "Amount to pay", "Zu zahlen"},
    {"Rekapitulace DPH", "Rekapitulácia DPH", "VAT summary", "MwSt.-Aufstellung"},
    {"Text", "Text", "Note", "Hinweis"},
    {"Číslo dokladu", "Číslo dokladu", "Document number", "Belegnummer"},
    {"Číslo dodacího listu", "Číslo dodacieho listu", "Delivery note number", "Lieferscheinnummer"},
    {"Způsob dopravy", "Spôsob dopravy", "Shipping", "Versandart"},
    {"Datum úhrady", "Dátum úhrady", "Date paid", "Bezahlt am"},
    {"Kontaktní osoba", "Kontaktná osoba", "Contact person", "Ansprechpartner"},
    {"E-mail", "E-mail", "E-mail", "E-Mail"},
    {"Kurz", "Kurz", "Exchange rate", "Wechselkurs"},
};

// Indexed by the raw value of QKPrintableGeneralField.
const Words generalFieldWords[] = {
    {"Datum", "Dátum", "Date", "Datum"},
    {"Čas", "Čas", "Time", "Uhrzeit"},
    {"Strana", "Strana", "Page", "Seite"},
    {"Počet stran", "Počet strán", "Page count", "Seitenzahl"},
    {"Účet", "Účet", "Account", "Konto"},
};

// Indexed by the raw value of QKPrintablePreferencesField.
const Words preferencesFieldWords[] = {
    {"Firma", "Firma", "Company", "Firma"},
    {"Adresa", "Adresa", "Address", "Adresse"},
    {"DIČ", "DIČ", "VAT ID", "USt-IdNr."},
    {"IČ", "IČO", "Company ID", "Firmen-Nr."},
};

// The numbered markers, not their position, decide which number goes where, so a translation may
// name the page count before the page.
const Words pageOfPagesWords = {"Strana %1 z %2", "Strana %1 z %2", "Page %1 of %2", "Seite %1 von %2"};

} // namespace

// A result passed in again comes back unchanged, so callers may hand over a raw identifier or a
// normalized one. " SK_sk " becomes "sk_sk", then "sk"; "fr" is not in the list and gives "en".
QString QKPrintLabels::normalizedLanguage(const QString &language)
{
    // Trimming has to come before the cut to two characters, or " cs" would be cut to " c" and
    // print in English. It also makes a string of blanks count as empty.
    QString identifier = language.trimmed().toLower();
    if (identifier.isEmpty())
        identifier = QKLocalizationCenter::shared().localizationIdentifier();
    // Drops the region, "de_at" to "de". The program's own identifier passes through here and the
    // list below too, so a program language without a table also ends in English.
    identifier = identifier.left(2);
    static const QStringList known {
        QStringLiteral("cs"), QStringLiteral("sk"), QStringLiteral("en"), QStringLiteral("de")};
    return known.contains(identifier) ? identifier : QStringLiteral("en");
}

// The region of the identifier is ignored: "de_AT" gets the formats of Germany and "en_US" those
// of the United Kingdom.
QLocale QKPrintLabels::locale(const QString &language)
{
    const QString identifier = normalizedLanguage(language);
    if (identifier == QLatin1String("cs"))
        return QLocale(QLocale::Czech, QLocale::Czechia);
    if (identifier == QLatin1String("sk"))
        return QLocale(QLocale::Slovak, QLocale::Slovakia);
    if (identifier == QLatin1String("de"))
        return QLocale(QLocale::German, QLocale::Germany);
    // Reached for "en", which is also what an unknown language was reduced to, so its number and
    // date formats go with the English words it prints.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// The label is used as an index without a run-time check, so it must be one of the enumerators.
// VATSummaryInHomeCurrency comes back with its %1 still in place, for the caller to fill.
QString QKPrintLabels::text(Label label, const QString &language)
{
    // Labels count from 0, so the last one plus 1 is the number of rows: 47 + 1 = 48.
    // AmountReceived must stay last; a label appended after it has to replace it here. Only the
    // count is compared, so two swapped rows still compile.
    static_assert(std::size(labelWords) == AmountReceived + 1, "one entry per label");
    return pick(labelWords[label], normalizedLanguage(language));
}

// Value 1 in "de" gives "Nummer". The table has 35 rows, so 35 or a negative value gives a null
// string.
QString QKPrintLabels::documentFieldTitle(QKPrintableDocumentField field, const QString &language)
{
    const int index = int(field);
    // A field added to the enum without a row here gets no title instead of reading past the
    // table.
    if (index < 0 || index >= int(std::size(documentFieldWords)))
        return {};
    return pick(documentFieldWords[index], normalizedLanguage(language));
}

// Works like documentFieldTitle() on a table of five rows: value 2 in "cs" gives "Strana".
QString QKPrintLabels::generalFieldTitle(QKPrintableGeneralField field, const QString &language)
{
    const int index = int(field);
    if (index < 0 || index >= int(std::size(generalFieldWords)))
        return {};
    return pick(generalFieldWords[index], normalizedLanguage(language));
}

// The same lookup on four rows: value 3 in "sk" gives "IČO", in "cs" "IČ".
QString QKPrintLabels::preferencesFieldTitle(QKPrintablePreferencesField field, const QString &language)
{
    const int index = int(field);
    if (index < 0 || index >= int(std::size(preferencesFieldWords)))
        return {};
    return pick(preferencesFieldWords[index], normalizedLanguage(language));
}

// paysVAT matters only for invoices and isExpense only for cashier documents; for the other types
// both are ignored.
QString QKPrintLabels::documentTitle(QKPrintTemplateType type, bool paysVAT, bool isExpense, const QString &language)
{
    switch (type) {
    case QKPrintTemplateType::Invoice:
        return text(paysVAT ? InvoiceTitle : NonPayerInvoiceTitle, language);
    case QKPrintTemplateType::DeliveryNote:
        return text(DeliveryNoteTitle, language);
    // Kept apart from the income cash document although the two share their words in Czech, Slovak
    // and English: in German this one is "Kassenbeleg", the other "Einnahmebeleg".
    case QKPrintTemplateType::CashReceipt:
        return text(CashReceiptTitle, language);
    case QKPrintTemplateType::CashierDocument:
        return text(isExpense ? ExpenseCashDocumentTitle : IncomeCashDocumentTitle, language);
    case QKPrintTemplateType::JobOffer:
        return text(JobOfferTitle, language);
    case QKPrintTemplateType::AdvanceBill:
        return text(AdvanceBillTitle, language);
    // A template type added later lands here too and gets a null heading, without a compiler
    // warning about the missing case.
    default:
        return {};
    }
}

QString QKPrintLabels::pageOfPages(int page, int pageCount, const QString &language)
{
    // Each arg() call replaces the lowest-numbered marker left, so the page must come first: 1 and
    // 2 in "de" give "Seite 1 von 2". The numbers are printed as given, with no check that the
    // page lies within the count.
    return pick(pageOfPagesWords, normalizedLanguage(language)).arg(page).arg(pageCount);
}
