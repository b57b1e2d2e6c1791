/*
 * Tests the receipts for small printers: the bytes with printer commands that a cash document or
 * sent invoice produces, and the lines of text behind them. The fixture builds one sale with two
 * VAT rates, and registerInEET() adds the data of the sales registration when a test needs it.
 * Tests of the bytes strip the commands with printedLines() and then look for parts of lines;
 * tests of the layout ask QKMobileReceipt for its text lines directly. The last two tests need no
 * document and check the amount format and the character conversion alone.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/receipts/QKMobileReceipt.h"
#include "FimboCore/receipts/QKReceiptCharset.h"

#include <gtest/gtest.h>

namespace {

// Goes from text straight to a decimal, so the test values are exact.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// ESC @ resets the printer. The lengths are passed explicitly here and below, as command bytes are
// not text.
const QByteArray Init("\x1b\x40", 2);
const QByteArray CodeTable18("\x1b\x74\x12", 3);
// "Příliš žluťoučký kůň" in code page 852.
const QByteArray HorseCP852 = QByteArray::fromHex("50fda16c69e720a76c759c6f759f6bec206b85e5");

// The printed lines of receipt bytes: the text between the line feeds, printer commands removed.
QList<QByteArray> printedLines(QByteArray data)
{
    // The commands set the alignment (ESC a), bold print (ESC E) and the final feed (ESC d). Two
    // of them contain a zero byte, at which a plain C string would end, hence the fixed length of
    // 3.
    for (const char *command : {"\x1b\x61\x00", "\x1b\x61\x01", "\x1b\x45\x00", "\x1b\x45\x01", "\x1b\x64\x03"})
        data.replace(QByteArray(command, 3), QByteArray());
    data.replace(CodeTable18, QByteArray());
    data.replace(Init, QByteArray());
    // The split comes after the removal, because the feed command follows the last line feed and
    // would otherwise remain as a line of its own.
    QList<QByteArray> lines = data.split('\n');
    // EXPECT is used as ASSERT cannot return from a function with a result.
    EXPECT_TRUE(lines.last().isEmpty()) << "the receipt ends with a line feed and the feed command";
    lines.removeLast();
    return lines;
}

bool containsLine(const QList<QByteArray> &lines, const QByteArray &part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QByteArray &line) { return line.contains(part); });
}

class QKMobileReceiptTest : public AccountTest
{
protected:
    QKMobileReceiptTest()
    {
        FimboCore::QKPreferences *preferences = account->preferences();
        // The name has 47 characters: it fits on a line of 48 but has to be wrapped at 32. The
        // second item's text, with 57, is too long for both widths.
        preferences->setCompanyName(QStringLiteral("Pekárna U Zlatého klasu Šťastný a synové s.r.o."));
        preferences->setAddress(QStringLiteral("Náměstí Svobody 1234/56\n602 00 Brno"));
        preferences->setIco(QStringLiteral("12345678"));
        preferences->setDic(QStringLiteral("CZ12345678"));
        preferences->setPaysVAT(true);
        preferences->setHomeCurrencyAbbreviation(QStringLiteral("Kč"));

        sale = new QKCashierDocument(account);
        sale->setItemID(QStringLiteral("PP-2026-0042"));
        sale->setDate(QDate(2026, 12, 24));
        // The prices include VAT: 121 at 21 % is a base of 100 and 21 of VAT. With 45.50 the sale
        // comes to 166.50.
        addLine(QStringLiteral("Příliš žluťoučký kůň"), "121", "21");
        addLine(QStringLiteral("Chléb kmínový se sýrem a šunkou, krájený, balený po 500 g"), "45.50", "12");
        account->cashier()->addIncomeDocument(sale);
    }

    // Adds to the current sale, so that must have been created before.
    void addLine(const QString &text, const char *price, const char *rate)
    {
        auto *line = new QKCashierDocumentItem(account);
        line->setText(text);
        line->setPrice(dec(price));
        line->setVATPercentage(dec(rate));
        sale->addCashierDocumentItem(line);
    }

    // Fills in the sending attempt in either case and the confirmation on request, which gives a
    // registered sale or one still waiting for its answer.
    void registerInEET(bool confirmed)
    {
        QKCzechLocaleSpecificData data;
        // The signature code is four characters repeated 86 times, 344 in all, so it cannot fit on
        // one line.
        data.setEetAttempt(QKCzechLocaleSpecificData::EETAttempt(QStringLiteral("W4fF").repeated(86),
            QStringLiteral("01234567-89abcdef-01234567-89abcdef-01234567"), QStringLiteral("2026-12-24T10:15:30+01:00"),
            QStringLiteral("166.50")));
        if (confirmed) {
            data.setEet(QKCzechLocaleSpecificData::EET(QStringLiteral("e8f8a3aa-6d6b-4f2c-9a5c-5a1b2c3d4e5f-ff"),
                QStringLiteral("01234567-89abcdef-01234567-89abcdef-01234567"),
                QDateTime(QDate(2026, 12, 24), QTime(10, 15, 31)), QStringLiteral("uuid"), false));
        }
        // The data is filled as a local value first and handed to the sale when complete.
        sale->setLocaleSpecificData(data);
    }

    QKCashierDocument *sale = nullptr;
};

TEST_F(QKMobileReceiptTest, Latin2SelectsCodeTable18AndSendsCodePage852)
{
    const QByteArray data = sale->mobileReceiptData(32, QKReceiptEncoding::Latin2);
    EXPECT_TRUE(data.startsWith(Init + CodeTable18));
    EXPECT_TRUE(data.contains(HorseCP852));
    // "IČ" and "DIČ" of the seller, "č." of the number.
    EXPECT_TRUE(data.contains(QByteArray("I\xac: 12345678")));
    EXPECT_TRUE(data.contains(QByteArray("DI\xac: CZ12345678")));
}

TEST_F(QKMobileReceiptTest, AsciiTransliteratesAndSendsNoByteAbove127)
{
    const QByteArray data = sale->mobileReceiptData(32, QKReceiptEncoding::ASCII);
    EXPECT_TRUE(data.startsWith(Init));
    // Plain ASCII needs no code table, so none may be selected.
    EXPECT_FALSE(data.contains(CodeTable18));
    EXPECT_TRUE(data.contains("Prilis zlutoucky kun"));
    EXPECT_TRUE(data.contains("IC: 12345678"));
    // Where char is signed, bytes from 0x80 on are negative and would pass the comparison without
    // the cast.
    for (char byte : data)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
}

TEST_F(QKMobileReceiptTest, NoPrintedLineIsLongerThanTheWidthAndEveryPartIsThere)
{
    // The order matters: registering changes the sale for the rest of the test, so the
    // unregistered run has to come first.
    for (bool eet : {false, true}) {
        if (eet)
            registerInEET(true);
        for (int width : {32, 48}) {
            for (QKReceiptEncoding encoding : {QKReceiptEncoding::ASCII, QKReceiptEncoding::Latin2}) {
                const QList<QByteArray> lines = printedLines(sale->mobileReceiptData(width, encoding));
                const QString where
                    = QStringLiteral("width %1, encoding %2, EET %3").arg(width).arg(int(encoding)).arg(eet);
                // Both encodings use one byte per character, so the number of bytes is the printed
                // width.
                for (const QByteArray &line : lines)
                    EXPECT_LE(line.size(), width) << where.toStdString() << ": " << line.toStdString();
                EXPECT_TRUE(containsLine(lines, "12345678")) << where.toStdString();
                EXPECT_TRUE(containsLine(lines, "PP-2026-0042")) << where.toStdString();
                EXPECT_TRUE(containsLine(lines, "24.12.2026")) << where.toStdString();
                // 121 + 45.50, paid in whole crowns.
                EXPECT_TRUE(containsLine(lines, "166,50") || containsLine(lines, "167,00")) << where.toStdString();
                // The FIK and BKP lines must appear exactly when the sale is registered. The PKP
                // must be missing both times, as a confirmed sale is proved by its FIK.
                EXPECT_EQ(containsLine(lines, "FIK: e8f8a3aa"), eet) << where.toStdString();
                EXPECT_EQ(containsLine(lines, "BKP: "), eet) << where.toStdString();
                EXPECT_FALSE(containsLine(lines, "PKP: ")) << where.toStdString();
            }
        }
    }
}

TEST_F(QKMobileReceiptTest, TheTotalAndVATSummaryComeFromTheExactTotals)
{
    // Builds the receipt by hand from the document's own totals, which gives the lines as text
    // before any encoding or printer command.
    const QStringList lines = [&] {
        QKMobileReceipt receipt;
        receipt.setSeller(*account->preferences());
        for (const QKCashierDocumentItem *item : sale->items())
            receipt.lines.append(QKMobileReceipt::lineFromPrintedItem(*item));
        receipt.vatSummary = sale->totals().vatSummary;
        receipt.roundingDifference = sale->roundingDifference();
        receipt.total = sale->total();
        return receipt.textLines(48, QKReceiptEncoding::Latin2);
    }();
    const QString total = QKMobileReceipt::formattedAmount(sale->total()) + QStringLiteral(" Kč");
    // The label stands at the left edge and the amount at the right. For a total of nine
    // characters that means 48 - 6 - 9 = 33 spaces between them.
    EXPECT_TRUE(lines.contains(QStringLiteral("CELKEM") + QString(48 - 6 - total.size(), u' ') + total));
    // One base and one VAT line per rate, as the document's exact totals give them.
    ASSERT_EQ(sale->totals().vatSummary.size(), 2);
    for (const QKVATRateSummary &rate : sale->totals().vatSummary) {
        const QString percentage = rate.vatPercentage.toString() + QStringLiteral(" %");
        const QStringList base = lines.filter(QStringLiteral("Základ ") + percentage);
        const QStringList vat = lines.filter(QStringLiteral("DPH ") + percentage);
        // Exactly one line per rate, which also makes the calls of first() below valid.
        ASSERT_EQ(base.size(), 1) << percentage.toStdString();
        ASSERT_EQ(vat.size(), 1) << percentage.toStdString();
        EXPECT_TRUE(base.first().endsWith(QKMobileReceipt::formattedAmount(rate.VATExclusive)));
        EXPECT_TRUE(vat.first().endsWith(QKMobileReceipt::formattedAmount(rate.VAT)));
    }
    // A figure worked out by hand, 121 / 1.21 = 100, so the test does not rest on the document's
    // totals alone.
    EXPECT_TRUE(lines.filter(QStringLiteral("Základ 21 %")).first().endsWith(QStringLiteral("100,00")));

    // The same sale printed for a seller who does not pay VAT must lose its tax summary.
    account->preferences()->setPaysVAT(false);
    const QList<QByteArray> nonPayer = printedLines(sale->mobileReceiptData(48, QKReceiptEncoding::ASCII));
    EXPECT_FALSE(containsLine(nonPayer, "Zaklad"));
}

TEST_F(QKMobileReceiptTest, AnUnconfirmedSaleShowsItsPKPAndBKP)
{
    registerInEET(false);
    const QList<QByteArray> lines = printedLines(sale->mobileReceiptData(32, QKReceiptEncoding::ASCII));
    EXPECT_FALSE(containsLine(lines, "FIK"));
    // The beginning is enough here, as the code itself is broken over at least eleven lines of 32
    // characters.
    EXPECT_TRUE(containsLine(lines, "PKP: W4fF"));
    EXPECT_TRUE(containsLine(lines, "BKP: 01234567-89abcdef"));
    // The PKP is 344 characters: it runs over many lines, none too long.
    for (const QByteArray &line : lines)
        EXPECT_LE(line.size(), 32);
    // The time of the sale as the service was told it.
    EXPECT_TRUE(containsLine(lines, "24.12.2026 10:15:30"));
}

TEST_F(QKMobileReceiptTest, ADocumentWithoutLinesStillPrintsItsHeaderAndTotal)
{
    // Neither items nor a date are set, so empty input has to yield a complete receipt with a
    // total of zero.
    auto *empty = new QKCashierDocument(account);
    empty->setItemID(QStringLiteral("PP-2026-0043"));
    account->cashier()->addIncomeDocument(empty);
    const QList<QByteArray> lines = printedLines(empty->mobileReceiptData(32, QKReceiptEncoding::ASCII));
    EXPECT_TRUE(containsLine(lines, "Pekarna U Zlateho"));
    EXPECT_TRUE(containsLine(lines, "PP-2026-0043"));
    EXPECT_TRUE(containsLine(lines, "CELKEM"));
    EXPECT_TRUE(containsLine(lines, "0,00 Kc"));
}

TEST_F(QKMobileReceiptTest, ASentInvoiceShowsCountsAndPricesWithVATAndItsRoundedSum)
{
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(QStringLiteral("2026-0007"));
    invoice->setPaymentType(1);
    auto *line = new QKInvoiceItem(account);
    line->setText(QStringLiteral("Rohlík"));
    line->setUnitCount(dec("3"));
    line->setUnitPrice(dec("2.50"));
    line->setUnitPriceType(0);
    line->setVATPercentage(dec("12"));
    invoice->addInvoiceItem(line);
    account->invoices()->addSentInvoice(invoice);

    // The receipt holds nothing but this line: no seller, number or total is set, which shows how
    // an item alone is laid out.
    const QStringList lines = [&] {
        QKMobileReceipt receipt;
        receipt.lines.append(QKMobileReceipt::lineFromPrintedItem(*line));
        return receipt.textLines(32, QKReceiptEncoding::Latin2);
    }();
    // 3 × 2.50 without VAT = 7.50 + 0.90 VAT = 8.40, so 2.80 a piece with VAT.
    EXPECT_TRUE(lines.contains(QStringLiteral("Rohlík")));
    // The count and price take 8 characters and the sum 4, which leaves 20 spaces on a line of 32.
    EXPECT_TRUE(lines.contains(QStringLiteral("3 x 2,80") + QString(32 - 8 - 4, u' ') + QStringLiteral("8,40")))
        << lines.join(u'|').toStdString();

    const QList<QByteArray> printed = printedLines(invoice->mobileReceiptData(32, QKReceiptEncoding::ASCII));
    EXPECT_TRUE(containsLine(printed, "Faktura c. 2026-0007"));
    // The expected sum is asked of the invoice, so its own rounding applies and the receipt has to
    // follow it.
    EXPECT_TRUE(containsLine(printed, QKMobileReceipt::formattedAmount(invoice->VATInclusive()).toLatin1() + " Kc"));
}

TEST(QKMobileReceiptFormat, AmountsAreGroupedWithACommaAndNeverGoThroughDouble)
{
    struct Case
    {
        const char *amount;
        const char *text;
    };
    // Groups of three are counted from the decimal point. The minus sign must survive when the
    // whole part is zero, as in -0,50. The last amount has 19 digits, more than a double can hold,
    // so a detour through one would change its end.
    for (const Case &c : {Case {"0", "0,00"}, Case {"1234.5", "1 234,50"}, Case {"-0.5", "-0,50"},
             Case {"1000000", "1 000 000,00"}, Case {"12345678901234567.89", "12 345 678 901 234 567,89"}})
        EXPECT_EQ(QKMobileReceipt::formattedAmount(dec(c.amount)), QString::fromLatin1(c.text)) << c.amount;
}

TEST(QKReceiptCharset, CommandBytesInTextArePrintedAsSpacesAndUnknownLettersAsQuestionMarks)
{
    // ESC followed by @ would reset the printer in the middle of a receipt. With ESC turned into a
    // space the @ is harmless text, and the line feed must not break the line either.
    const QString text = QStringLiteral("A\x1b@B\nŁódź €5 日本");
    EXPECT_EQ(QKReceiptCharset::printable(text, QKReceiptEncoding::ASCII), QStringLiteral("A @B Lodz EUR5 ??"));
    // Latin 2 keeps the Polish letters that ASCII has to fold. The euro sign is not in code page
    // 852 and is spelled out in both encodings, while the two Japanese characters give one
    // question mark each.
    const QString latin2 = QKReceiptCharset::printable(text, QKReceiptEncoding::Latin2);
    EXPECT_EQ(latin2, QStringLiteral("A @B Łódź EUR5 ??"));
    // The d is written as \x64 because a plain d right after \xa2 would be read as another hex
    // digit.
    EXPECT_EQ(QKReceiptCharset::encode(latin2, QKReceiptEncoding::Latin2), QByteArray("A @B \x9d\xa2\x64\xab EUR5 ??"));
}

} // namespace
