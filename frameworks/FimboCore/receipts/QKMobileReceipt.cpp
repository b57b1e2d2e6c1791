/*
 * Lays a receipt out as rows no wider than the printer's line and turns them into ESC/POS bytes or
 * plain text lines. The receipt's fields are filled first, partly by setSeller() and setEET();
 * layOut() then feeds them in printing order to a Layout, which converts each text to the
 * printer's characters before it measures and wraps. bytes() and textLines() both start from
 * layOut(), so a preview breaks its lines where the printer does. Only bytes() uses the alignment
 * and bold flags of the rows.
 */
#include "FimboCore/receipts/QKMobileReceipt.h"

#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKPrintedObjectItem.h"
#include "FimboCore/receipts/QKReceiptCharset.h"

#include <QLocale>

#include <algorithm>

namespace {

// ESC/POS.
const QByteArray Initialize("\x1b\x40", 2);
const QByteArray SelectCodeTable("\x1b\x74", 2);
// The length is given explicitly because the command ends in a zero byte, which a plain C string
// would lose.
const QByteArray AlignLeft("\x1b\x61\x00", 3);
const QByteArray AlignCenter("\x1b\x61\x01", 3);
const QByteArray BoldOn("\x1b\x45\x01", 3);
const QByteArray BoldOff("\x1b\x45\x00", 3);
// Feeds the receipt past the tear bar.
const QByteArray FeedToTear("\x1b\x64\x03", 3);

// One printed line, already converted and cut to the width, so that bytes() only has to encode it.
struct Row
{
    QString text;
    bool centered = false;
    bool bold = false;
};

// Greedy word wrap; a word longer than the line is cut.
QStringList wrapped(const QString &text, int width)
{
    // Empty parts are skipped, so runs of spaces shrink to one and a blank text gives no lines at
    // all.
    QStringList lines;
    QString line;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
        // The 1 is the joining space: at width 10, words of 4 and 5 letters make 4 + 1 + 5 = 10
        // and still share a line.
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += u' ' + word;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        // Needs a width of at least 1, since at 0 the word would never get shorter. The tail left
        // over starts the next line, and later words may join it.
        while (word.size() > width) {
            lines.append(word.left(width));
            word = word.mid(width);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

class Layout
{
public:
    // A width below 1 is raised to 1, because wrapped() and code() move on by the width and would
    // not end at 0.
    Layout(int width, QKReceiptEncoding encoding)
        : m_width(std::max(width, 1))
        , m_encoding(encoding)
    { }

    void text(const QString &text, bool centered = false, bool bold = false)
    {
        for (const QString &line : wrapped(printable(text), m_width))
            m_rows.append({line, centered, bold});
    }

    // A label on the left and an amount flush right, on one line when both fit.
    void columns(const QString &label, const QString &amount, bool bold = false)
    {
        // Converted before measuring, since the conversion can change the length: "€" may become
        // "EUR".
        const QString right = printable(amount);
        QStringList left = wrapped(printable(label), m_width);
        // Only the label's last line can share a row with the amount; the lines before it go out
        // on their own.
        QString last = left.isEmpty() ? QString() : left.takeLast();
        for (const QString &line : left)
            m_rows.append({line, false, bold});
        // At least one space parts label and amount. At width 20, "Cola" and "35,00" need 4 + 1 +
        // 5 = 10, so they share a row with 20 - 4 - 5 = 11 spaces between them.
        const int gap = last.isEmpty() ? 0 : 1;
        if (last.size() + gap + right.size() <= m_width) {
            m_rows.append({last + QString(m_width - last.size() - right.size(), u' ') + right, false, bold});
            return;
        }
        if (!last.isEmpty())
            m_rows.append({last, false, bold});
        // No wrapped line is longer than the width, so the padding count cannot go negative.
        for (const QString &line : wrapped(right, m_width))
            m_rows.append({QString(m_width - line.size(), u' ') + line, false, bold});
    }

    // A code that is read as one (FIK, BKP, PKP): cut at the line's end, not at words.
    void code(const QString &label, const QString &value)
    {
        // The label counts towards the first line: at width 32, "FIK: " leaves 27 characters of
        // the code there and 32 on each full line after it.
        QString text = printable(label + value);
        while (!text.isEmpty()) {
            m_rows.append({text.left(m_width), false, false});
            text = text.mid(m_width);
        }
    }

    void separator() { m_rows.append({QString(m_width, u'-'), false, false}); }

    const QList<Row> &rows() const { return m_rows; }

private:
    QString printable(const QString &text) const { return QKReceiptCharset::printable(text, m_encoding); }

    int m_width;
    QKReceiptEncoding m_encoding;
    QList<Row> m_rows;
};

// Swaps the decimal point for a comma without rounding or grouping, unlike formattedAmount(), so a
// count keeps its decimals.
QString formattedNumber(const QKDecimal &value)
{
    QString text = value.toString();
    text.replace(u'.', u',');
    return text;
}

QList<Row> layOut(const QKMobileReceipt &receipt, int lineWidth, QKReceiptEncoding encoding)
{
    Layout layout(lineWidth, encoding);
    if (!receipt.sellerName.isEmpty())
        layout.text(receipt.sellerName, true, true);
    for (const QString &line : receipt.sellerAddress.split(u'\n', Qt::SkipEmptyParts))
        layout.text(line.trimmed(), true);
    if (!receipt.ico.isEmpty())
        layout.text(QStringLiteral("IČ: ") + receipt.ico, true);
    if (!receipt.dic.isEmpty())
        layout.text(QStringLiteral("DIČ: ") + receipt.dic, true);
    layout.separator();

    if (!receipt.documentTitle.isEmpty() || !receipt.documentNumber.isEmpty())
        layout.text(receipt.documentTitle + QStringLiteral(" č. ") + receipt.documentNumber);
    if (receipt.saleTime.isValid()) {
        const QString format
            = receipt.saleTimeHasTime ? QStringLiteral("d.M.yyyy HH:mm:ss") : QStringLiteral("d.M.yyyy");
        layout.text(QStringLiteral("Datum: ") + receipt.saleTime.toString(format));
    }
    layout.separator();

    for (const QKMobileReceipt::Line &line : receipt.lines) {
        const QString amount = QKMobileReceipt::formattedAmount(line.amount);
        // With a count, the text takes its own rows and the next one reads like "3 x 10,00" with
        // 30,00 flush right.
        if (line.showsUnitCount) {
            layout.text(line.text);
            layout.columns(formattedNumber(line.unitCount) + QStringLiteral(" x ")
                    + QKMobileReceipt::formattedAmount(line.unitPrice),
                amount);
        } else {
            layout.columns(line.text, amount);
        }
    }
    if (!receipt.lines.isEmpty())
        layout.separator();

    if (receipt.paysVAT && !receipt.vatSummary.isEmpty()) {
        for (const QKVATRateSummary &rate : receipt.vatSummary) {
            const QString percentage = formattedNumber(rate.vatPercentage) + QStringLiteral(" %");
            layout.columns(QStringLiteral("Základ ") + percentage, QKMobileReceipt::formattedAmount(rate.VATExclusive));
            layout.columns(QStringLiteral("DPH ") + percentage, QKMobileReceipt::formattedAmount(rate.VAT));
        }
        layout.separator();
    }
    // NaN has to be excluded here, as formattedAmount() would print it as "0,00".
    if (!receipt.roundingDifference.isZero() && !receipt.roundingDifference.isNaN())
        layout.columns(QStringLiteral("Zaokrouhlení"), QKMobileReceipt::formattedAmount(receipt.roundingDifference));
    QString total = QKMobileReceipt::formattedAmount(receipt.total);
    if (!receipt.currency.isEmpty())
        total += u' ' + receipt.currency;
    layout.columns(QStringLiteral("CELKEM"), total, true);

    if (receipt.eet) {
        layout.separator();
        // An empty FIK is the sign of an unconfirmed sale, which setEET() stores that way; the BKP
        // follows in both cases.
        if (!receipt.eet->fik.isEmpty())
            layout.code(QStringLiteral("FIK: "), receipt.eet->fik);
        else
            layout.code(QStringLiteral("PKP: "), receipt.eet->pkp);
        layout.code(QStringLiteral("BKP: "), receipt.eet->bkp);
        layout.text(QStringLiteral("Režim tržby: běžný"));
    }
    return layout.rows();
}

} // namespace

// With price type 0, an amount of 121 for 3 units shows 121 / 3 = 40.33 as the unit price. A zero
// or NaN count cannot divide the amount, so the item's own price stays.
QKMobileReceipt::Line QKMobileReceipt::lineFromPrintedItem(const QKPrintedObjectItem &item)
{
    Line line {item.text(), item.unitCount(), item.unitPrice(), item.VATInclusive(), item.shouldPrintUnitCountColumn()};
    // The customer pays prices with VAT: a VAT-exclusive unit price is shown as its share of
    // the line's amount.
    if (item.unitPriceType_Temp() == 0 && !line.unitCount.isZero() && !line.unitCount.isNaN())
        line.unitPrice = line.amount.dividing(line.unitCount).rounded(2, QKDecimal::RoundingMode::Plain);
    return line;
}

void QKMobileReceipt::setSeller(const FimboCore::QKPreferences &preferences)
{
    // A company name of spaces alone counts as missing.
    sellerName = preferences.companyName().trimmed().isEmpty() ? preferences.name() : preferences.companyName();
    sellerAddress = preferences.address();
    ico = preferences.ico();
    dic = preferences.dic();
    paysVAT = preferences.paysVAT();
    currency = preferences.homeCurrencyAbbreviation();
}

// Without data, the codes and the sale time keep the values they had.
void QKMobileReceipt::setEET(const std::optional<QKCzechLocaleSpecificData> &data)
{
    if (!data)
        return;
    const auto &attempt = data->eetAttempt();
    if (const auto &registration = data->eet()) {
        eet = EETCodes {registration->fik(), attempt ? attempt->pkp() : QString(), registration->bkp()};
    } else if (attempt) {
        eet = EETCodes {QString(), attempt->pkp(), attempt->bkp()};
    }
    // The receipt shows the moment the service was told of, not the document's day.
    if (attempt) {
        // This replaces an earlier saleTime, so a document's own date has to be set before
        // setEET() is called. A date that cannot be parsed leaves it alone.
        const QDateTime sent = QDateTime::fromString(attempt->saleDate(), Qt::ISODate);
        if (sent.isValid()) {
            saleTime = sent;
            saleTimeHasTime = true;
        }
    }
}

QByteArray QKMobileReceipt::bytes(int lineWidth, QKReceiptEncoding encoding) const
{
    QByteArray data = Initialize;
    // The enum's raw value is itself the argument of the command.
    if (encoding == QKReceiptEncoding::Latin2)
        data += SelectCodeTable + char(int(QKReceiptEncoding::Latin2));
    // Initialisation leaves the printer left aligned and not bold, and these flags follow its
    // state, so a command is sent only where a row differs from the one before.
    bool centered = false;
    bool bold = false;
    for (const Row &row : layOut(*this, lineWidth, encoding)) {
        if (row.centered != centered)
            data += row.centered ? AlignCenter : AlignLeft;
        if (row.bold != bold)
            data += row.bold ? BoldOn : BoldOff;
        centered = row.centered;
        bold = row.bold;
        data += QKReceiptCharset::encode(row.text, encoding);
        data += '\n';
    }
    if (centered)
        data += AlignLeft;
    // A receipt without EET codes ends on the bold total, so bold is still on here.
    if (bold)
        data += BoldOff;
    data += FeedToTear;
    return data;
}

QStringList QKMobileReceipt::textLines(int lineWidth, QKReceiptEncoding encoding) const
{
    QStringList lines;
    for (const Row &row : layOut(*this, lineWidth, encoding))
        lines.append(row.text);
    return lines;
}

QString QKMobileReceipt::formattedAmount(const QKDecimal &amount)
{
    if (amount.isNaN())
        return QStringLiteral("0,00");
    // The sign is taken off so that it cannot disturb the grouping, and put back at the end:
    // -1234.5 gives "1234.50", then "1 234" and "50", and finally "-1 234,50".
    QString digits = amount.abs().toString(2);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QStringLiteral("00") : digits.mid(point + 1);
    // Working from the right keeps the remaining positions valid, and stopping above 0 avoids a
    // leading space: "234567" gets one space, at 3.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    return (amount.isNegative() ? QStringLiteral("-") : QString()) + whole + u',' + fraction;
}
