/*
 * Checks how a print context turns the data of an invoice into text: titles in the language of the
 * print, numbers and dates in its locale, and tokens in free text replaced by values. Each test
 * makes its contexts from the fixture's setup and compares the returned strings exactly, without
 * laying out a page. Where a test changes the account, the contact or the setup, it makes a new
 * context afterwards.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"

namespace {

using Field = QKPrintableDocumentField;

// Two invoice lines are enough, as nothing here depends on the length of the table.
class QKPrintContextTest : public PrintEngineTest
{
protected:
    QKPrintContextTest()
        : PrintEngineTest(2)
    { }

    // The moment of printing is fixed at 2 March 2024, 09:05, so the date and time tokens give the
    // same text on every run.
    QKPrintContext context(const QString &language) const
    {
        return QKPrintContext(setup(language), QKPrintTemplateType::Invoice, QDateTime(QDate(2024, 3, 2), QTime(9, 5)));
    }
};

TEST_F(QKPrintContextTest, TitlesFollowThePrintLanguageNotTheProgram)
{
    // The heading joins the title of the document type with the invoice number. A code with a
    // region, cs_CZ, gives the same texts as the bare language.
    struct Case
    {
        QString language;
        const char *dueDate;
        const char *heading;
    };
    const QList<Case> cases {
        {QStringLiteral("cs"), "Datum splatnosti", "Faktura - daňový doklad 2024017"},
        {QStringLiteral("cs_CZ"), "Datum splatnosti", "Faktura - daňový doklad 2024017"},
        {QStringLiteral("sk"), "Dátum splatnosti", "Faktúra - daňový doklad 2024017"},
        {QStringLiteral("de"), "Fälligkeitsdatum", "Rechnung 2024017"},
        {QStringLiteral("en"), "Due date", "Invoice - tax document 2024017"},
        {QStringLiteral("fr"), "Due date", "Invoice - tax document 2024017"}, // no table: English
        {QString(), "Due date", "Invoice - tax document 2024017"}, // the program's language (English here)
    };
    for (const Case &each : cases) {
        const QKPrintContext print = context(each.language);
        EXPECT_EQ(print.fieldTitle(Field::DueDate), QString::fromUtf8(each.dueDate)) << each.language.toStdString();
        EXPECT_EQ(print.documentText(Field::Title), QString::fromUtf8(each.heading)) << each.language.toStdString();
    }
    // Changes only the title: the words for a tax document drop out and the number stays.
    account->preferences()->setPaysVAT(false);
    EXPECT_EQ(context(QStringLiteral("cs")).documentText(Field::Title), QStringLiteral("Faktura 2024017"))
        << "a non-payer's invoice is no tax document";
    EXPECT_EQ(context(QStringLiteral("cs")).documentText(Field::PaymentType), QStringLiteral("Převodem"));
}

TEST_F(QKPrintContextTest, AmountsDatesAndCountsAreWrittenInTheLocaleOfThePrint)
{
    // Digit groups, the currency and the percent sign are joined by no-break spaces, so a value
    // never wraps in the middle. A plain space in the expected text would not match.
    const QString nbsp(QChar(0x00a0));
    const QKPrintContext czech = context(QStringLiteral("cs"));
    // The first argument holds the digits, the second the number of decimals: 253250 with 2 is
    // 2532.50.
    EXPECT_EQ(czech.moneyText(QKDecimal(253250, 2)),
        QStringLiteral("2") + nbsp + QStringLiteral("532,50") + nbsp + QStringLiteral("CZK"));
    // Amounts are padded to two decimals, so -0.5 becomes -0,50, while a quantity of 1.5 keeps its
    // single one.
    EXPECT_EQ(czech.amountText(QKDecimal(-5, 1)), QStringLiteral("-0,50"));
    EXPECT_EQ(czech.quantityText(QKDecimal(15, 1)), QStringLiteral("1,5"));
    EXPECT_EQ(czech.percentageText(QKDecimal(21)), QStringLiteral("21") + nbsp + QStringLiteral("%"));
    EXPECT_EQ(czech.documentText(Field::DueDate), QStringLiteral("15. 3. 2024"));
    // A value that is not a number prints as nothing instead of a word or a zero.
    EXPECT_TRUE(czech.amountText(QKDecimal::notANumber()).isEmpty());
    // Beyond double's exact digits, nothing is lost.
    EXPECT_EQ(
        czech.quantityText(QKDecimal::fromString(u"12345678901234567.125")), QStringLiteral("12345678901234567,125"));

    const QKPrintContext english = context(QStringLiteral("en"));
    EXPECT_EQ(english.moneyText(QKDecimal(253250, 2)), QStringLiteral("2,532.50") + nbsp + QStringLiteral("CZK"));
    EXPECT_EQ(english.documentText(Field::DueDate), QStringLiteral("15 Mar 2024"));
    EXPECT_EQ(context(QStringLiteral("de")).documentText(Field::DueDate), QStringLiteral("15.03.2024"));
}

TEST_F(QKPrintContextTest, ADeliveryNoteWithoutPricesShowsNoAmount)
{
    // The same setup serves both contexts below; only the template type differs, which shows that
    // the type decides whether the choice counts.
    QKPrintSetup withoutPrices = setup(QStringLiteral("cs"));
    withoutPrices.setIncludesPrices(false);
    const QKPrintContext note(withoutPrices, QKPrintTemplateType::DeliveryNote);
    for (Field field : {Field::TotalVATExclusive, Field::TotalVAT, Field::TotalVATInclusive, Field::AmountToPay,
             Field::AdvanceBillsDeducted, Field::RoundingDifference})
        EXPECT_TRUE(note.documentText(field).isEmpty()) << int(field);
    EXPECT_EQ(note.documentText(Field::Title), QStringLiteral("Dodací list 2024017"));
    EXPECT_EQ(note.documentText(Field::CustomerICO), QStringLiteral("12345679"));
    // Only delivery notes read the choice.
    const QKPrintContext invoicePrint(withoutPrices, QKPrintTemplateType::Invoice);
    EXPECT_FALSE(invoicePrint.documentText(Field::AmountToPay).isEmpty());
}

TEST_F(QKPrintContextTest, TokensAreFilledAndUnknownOnesStayAsWritten)
{
    // Dollar tokens name document fields, and leading zeros do not matter: 006 is field 6. The @@
    // tokens are 0 for the date, 1 for the time, 2 for the page and 3 for the page count. Field 27
    // is known but has no value, so it leaves empty brackets, whereas the unknown numbers 99 and
    // ##4 stay as written.
    const QKPrintContext print = context(QStringLiteral("cs"));
    const QString text = QStringLiteral("Faktura __$$1$$__ splatná __$$006$$__, strana __@@2@@__/__@@3@@__ "
                                        "(__@@0@@__ __@@1@@__), IČ __##3##__; [__$$27$$__] __$$99$$__ __##4##__");
    EXPECT_EQ(print.filledText(text, 2, 3),
        QStringLiteral("Faktura 2024017 splatná 15. 3. 2024, strana 2/3 (2. 3. 2024 09:05), IČ 27074358; [] "
                       "__$$99$$__ __##4##__"));
    // Values are text, never markup: a name with tags prints as written.
    contact->setName(QStringLiteral("<b>Alfa</b> &amp; syn"));
    EXPECT_EQ(context(QStringLiteral("cs")).filledText(QStringLiteral("__$$7$$__"), 1, 1),
        QStringLiteral("<b>Alfa</b> &amp; syn"));
}

} // namespace
