#include "FimboCore/printing/builtin/QKBuiltInTemplateLayout.h"

#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKPrintFieldToken.h"
#include "FimboCore/printing/model/QKPrintableGeneralField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"

#include <cmath>

namespace {

using Field = QKPrintableDocumentField;

// Narrow enough that a square logo, centred in its frame, still sits near the edge.
const qreal LogoWidth = 140;
const qreal LogoHeight = 48;
const qreal SignatureWidth = 170;
const qreal SignatureHeight = 60;
const qreal FooterHeight = 12;

QString documentToken(Field field)
{
    return QKPrintFieldToken::tokenText(QKPrintableFieldKind::Document, int(field));
}

} // namespace

QKBuiltInTemplateLayout::QKBuiltInTemplateLayout(
    QKPrintTemplateType type, QKBuiltInTemplateStyle style, QKPaperSizeType paper)
    : m_type(type)
    , m_styleName(QKBuiltInTemplateStyleLocalizedName(style))
    , m_style(QKBuiltInTemplateStyleSheet::ofStyle(style))
    , m_sheet(sheetSize(type, paper))
{ }

QSizeF QKBuiltInTemplateLayout::sheetSize(QKPrintTemplateType type, QKPaperSizeType paper)
{
    const QSizeF portrait = QKPaperSizeTypePaperSize(paper);
    // The invoice book, the storage, the journey log and the cash flow print on landscape paper.
    const bool landscape = type == QKPrintTemplateType::InvoicesOverview || type == QKPrintTemplateType::StorageOverview
        || type == QKPrintTemplateType::JourneyLog || type == QKPrintTemplateType::CashflowOverview;
    return landscape ? portrait.transposed() : portrait;
}

const QList<QKPrintTemplateType> &QKBuiltInTemplateLayout::layoutTypes()
{
    static const QList<QKPrintTemplateType> types = {QKPrintTemplateType::Invoice, QKPrintTemplateType::DeliveryNote,
        QKPrintTemplateType::CashReceipt, QKPrintTemplateType::CashierDocument, QKPrintTemplateType::JobOffer,
        QKPrintTemplateType::AdvanceBill, QKPrintTemplateType::InvoicesOverview, QKPrintTemplateType::StorageOverview,
        QKPrintTemplateType::JourneyLog, QKPrintTemplateType::IncomeExpenseOverview,
        QKPrintTemplateType::CashflowOverview, QKPrintTemplateType::VATOverview, QKPrintTemplateType::YearlyOverview};
    return types;
}

QKBuiltInTemplateLayout::Contents QKBuiltInTemplateLayout::contentsOfType(QKPrintTemplateType type)
{
    Contents contents;
    switch (type) {
    case QKPrintTemplateType::Invoice:
        // Domestic payment data first, the international below it: an empty field leaves a gap
        // at the end rather than in the middle.
        contents.fields
            = {{Field::BankAccountNumber, Field::VariableSymbol, Field::ConstantSymbol, Field::IBAN, Field::BIC},
                {Field::DateOfIssue, Field::DateOfTaxableSupply, Field::DueDate, Field::PaymentType}};
        // Base and VAT, rounded to the total, less what the advance bills paid.
        contents.totals = {Field::TotalVATExclusive, Field::TotalVAT, Field::RoundingDifference,
            Field::TotalVATInclusive, Field::AdvanceBillsDeducted};
        contents.qrCode = true;
        break;
    case QKPrintTemplateType::DeliveryNote:
        // Goods handed over, not a tax document: no payment data, no VAT breakdown. Whether the
        // prices print is the print setup's choice; the heading carries the invoice's number.
        contents.fields
            = {{Field::DeliveryNoteNumber, Field::DocumentNumber}, {Field::DateOfIssue, Field::ShippingType}};
        contents.vatColumns = false;
        contents.vatSummary = false;
        // The lines add up to the total but for its rounding, which says so (it prints only
        // when there is one).
        contents.totals = {Field::RoundingDifference};
        contents.sum = Field::TotalVATInclusive;
        break;
    case QKPrintTemplateType::CashReceipt:
        // The invoice paid in cash: what was received, when, with the VAT of a tax document. The
        // cash taken is what the advance bills left to pay.
        contents.fields = {{Field::VariableSymbol, Field::PaymentType},
            {Field::DateOfIssue, Field::DateOfTaxableSupply, Field::PaidDate}};
        contents.totals = {Field::TotalVATExclusive, Field::TotalVAT, Field::RoundingDifference,
            Field::TotalVATInclusive, Field::AdvanceBillsDeducted};
        // The invoice's own text asks for payment; the receipt says it was made.
        contents.textLines = 0;
        break;
    case QKPrintTemplateType::CashierDocument:
        contents.fields
            = {{Field::DocumentNumber, Field::PaymentType}, {Field::DateOfIssue, Field::DateOfTaxableSupply}};
        contents.totals = {Field::TotalVATExclusive, Field::TotalVAT};
        contents.sum = Field::TotalVATInclusive;
        break;
    case QKPrintTemplateType::JobOffer:
        // An offer has no lines: its text describes the work, its price closes it.
        contents.fields = {{Field::DateOfIssue}, {Field::ContactPerson, Field::CustomerEmail}};
        contents.textLines = 12;
        contents.items = false;
        contents.sum = Field::TotalVATInclusive;
        break;
    case QKPrintTemplateType::AdvanceBill:
        // A request for payment, not a tax document: no date of taxable supply, no VAT.
        contents.fields
            = {{Field::BankAccountNumber, Field::VariableSymbol, Field::ConstantSymbol, Field::IBAN, Field::BIC},
                {Field::DateOfIssue, Field::DueDate, Field::PaymentType}};
        contents.vatColumns = false;
        contents.vatSummary = false;
        contents.qrCode = true;
        break;
    default:
        break;
    }
    return contents;
}

bool QKBuiltInTemplateLayout::isEmphasised(QKPrintableDocumentField field)
{
    switch (field) {
    case Field::VariableSymbol:
    case Field::DueDate:
    case Field::BankAccountNumber:
    case Field::DeliveryNoteNumber:
        return true;
    default:
        return false;
    }
}

qreal QKBuiltInTemplateLayout::rowHeight() const
{
    return std::ceil(m_style.value.pointSize * 1.5);
}

QVariantMap QKBuiltInTemplateLayout::dictionary()
{
    if (!layoutTypes().contains(m_type))
        return {};
    if (int(m_type) >= int(QKPrintTemplateType::StorageOverview))
        overview();
    else
        document(contentsOfType(m_type));
    return m_builder.dictionary(m_styleName, m_type);
}

void QKBuiltInTemplateLayout::document(const Contents &contents)
{
    qreal y = heading();
    y = parties(y);
    y = fieldColumns(y, contents.fields);
    if (contents.textLines > 0)
        y = text(y, contents.textLines);
    if (contents.items)
        y = items(y, contents);
    closing(y, contents);
    footer();
}

void QKBuiltInTemplateLayout::overview()
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    // The heading names the overview and its period, longer in Czech than in English: it takes
    // most of the line, the account and the day the rest.
    const qreal titleWidth = std::round(contentWidth() * 0.7);
    const qreal headingHeight = std::max(std::ceil(style.title.pointSize * 1.6), 2 * rowHeight());
    // Whose books and as of when: the company's name and the day of printing.
    const QString whoAndWhen
        = QKPrintFieldToken::tokenText(QKPrintableFieldKind::Preferences, int(QKPrintablePreferencesField::CompanyName))
        + u'\n'
        + QKPrintFieldToken::tokenText(QKPrintableFieldKind::General, int(QKPrintableGeneralField::CurrentDate));
    qreal y = Margin;
    if (style.accent.isValid()) {
        const qreal bandHeight = headingHeight + 2 * BandPadding;
        m_builder.addBox(QRectF(Margin, y, contentWidth(), bandHeight), QColor(), style.accent, 0, CornerRadius);
        const QRectF inner = QRectF(Margin, y, contentWidth(), bandHeight).adjusted(12, BandPadding, -12, -BandPadding);
        m_builder.addText(QRectF(inner.x(), inner.y(), titleWidth - 12, inner.height()), documentToken(Field::Title),
            style.title, QKPrintTextAlignment::Left, style.titleOnAccent);
        m_builder.addText(QRectF(Margin + titleWidth, inner.y(), inner.right() - Margin - titleWidth, inner.height()),
            whoAndWhen, style.value, QKPrintTextAlignment::Right, style.titleOnAccent);
        y += bandHeight + BlockGap;
    } else {
        m_builder.addField(QRectF(Margin, y, titleWidth, headingHeight), Field::Title, style.label, style.title,
            QKPrintTextAlignment::Left, false);
        m_builder.addText(QRectF(Margin + titleWidth, y, contentWidth() - titleWidth, headingHeight), whoAndWhen,
            style.value, QKPrintTextAlignment::Right);
        y += headingHeight + 6;
        m_builder.addLine(QRectF(Margin, y, contentWidth(), style.ruleWidth), style.rule, style.ruleWidth);
        y += BlockGap;
    }
    items(y, Contents());
    footer();
}

qreal QKBuiltInTemplateLayout::heading()
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal titleHeight = std::ceil(style.title.pointSize * 1.6);
    if (style.accent.isValid()) {
        // The logo above a band that carries the heading.
        m_builder.addImage(QRectF(Margin, Margin, LogoWidth, LogoHeight - 4), QKImageElement::CompanyLogo);
        const qreal bandY = Margin + LogoHeight + 4;
        const QRectF band(Margin, bandY, contentWidth(), titleHeight + 2 * BandPadding);
        m_builder.addBox(band, QColor(), style.accent, 0, CornerRadius);
        m_builder.addText(band.adjusted(12, BandPadding, -12, -BandPadding), documentToken(Field::Title), style.title,
            QKPrintTextAlignment::Left, style.titleOnAccent);
        return band.bottom() + BlockGap;
    }
    // The heading and the logo on one line, at opposite ends.
    const qreal titleWidth = contentWidth() - LogoWidth - 10;
    const qreal logoX = style.headingAtRight ? Margin : Margin + contentWidth() - LogoWidth;
    const qreal titleX = style.headingAtRight ? Margin + LogoWidth + 10 : Margin;
    m_builder.addImage(QRectF(logoX, Margin, LogoWidth, LogoHeight), QKImageElement::CompanyLogo);
    m_builder.addField(QRectF(titleX, Margin + 4, titleWidth, titleHeight), Field::Title, style.label, style.title,
        style.headingAtRight ? QKPrintTextAlignment::Right : QKPrintTextAlignment::Left, false);
    qreal y = Margin + LogoHeight + 8;
    if (style.ruledBoxes) {
        m_builder.addLine(QRectF(Margin, y, contentWidth(), 1.5), style.rule, 1.5);
        m_builder.addLine(QRectF(Margin, y + 3, contentWidth(), 0.5), style.rule, 0.5);
        y += 3;
    }
    return y + BlockGap;
}

qreal QKBuiltInTemplateLayout::blockInset() const
{
    return m_style.ruledBoxes ? 8 : (m_style.tint.isValid() ? 10 : 0);
}

qreal QKBuiltInTemplateLayout::parties(qreal y)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal inset = blockInset();
    // Room for the party's title, name, three lines of address, IČ and DIČ.
    const qreal height = std::ceil(7 * 1.2 * style.value.pointSize + 5) + 2 * inset;
    const QRectF supplier(Margin, y, columnWidth(), height);
    const QRectF customer(rightColumnX(), y, columnWidth(), height);
    if (style.ruledBoxes) {
        m_builder.addBox(supplier, style.rule, QColor(), style.ruleWidth);
        m_builder.addBox(customer, style.rule, QColor(), style.ruleWidth);
        m_builder.addAddress(supplier.adjusted(inset, inset, -inset, -inset), QKAddressElement::Supplier, style.value);
    } else {
        // The supplier's text lines up with the page's edge, the customer's with its tint.
        m_builder.addAddress(supplier.adjusted(0, inset, -inset, -inset), QKAddressElement::Supplier, style.value);
    }
    if (style.tint.isValid())
        m_builder.addBox(customer, QColor(), style.tint, 0, CornerRadius);
    m_builder.addAddress(customer.adjusted(inset, inset, -inset, -inset), QKAddressElement::Customer, style.value);
    return y + height + BlockGap;
}

qreal QKBuiltInTemplateLayout::fieldColumn(qreal x, qreal y, qreal width, const QList<QKPrintableDocumentField> &fields)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    for (QKPrintableDocumentField field : fields) {
        // Values flush right: the column reads as a table of titles and values.
        m_builder.addField(QRectF(x, y, width, rowHeight()), field, style.label,
            isEmphasised(field) ? style.emphasis : style.value, QKPrintTextAlignment::Right);
        y += rowHeight();
    }
    return y;
}

qreal QKBuiltInTemplateLayout::fieldColumns(qreal y, const Block &block)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal rows = qreal(std::max(block.left.size(), block.right.size()));
    if (rows == 0)
        return y;
    const bool headed = style.ruledBoxes || style.accent.isValid();
    const qreal padding = headed ? 6 : 0;
    const qreal inset = style.ruledBoxes ? 8 : 0;
    const qreal height = rows * rowHeight() + 2 * padding;
    const QRectF left(Margin, y, columnWidth(), height);
    const QRectF right(rightColumnX(), y, columnWidth(), height);
    if (style.ruledBoxes) {
        m_builder.addBox(left, style.rule, QColor(), style.ruleWidth);
        m_builder.addBox(right, style.rule, QColor(), style.ruleWidth);
    } else if (style.accent.isValid()) {
        m_builder.addLine(QRectF(left.x(), y, left.width(), style.ruleWidth), style.accent, style.ruleWidth);
        m_builder.addLine(QRectF(right.x(), y, right.width(), style.ruleWidth), style.accent, style.ruleWidth);
    }
    fieldColumn(left.x() + inset, y + padding, left.width() - 2 * inset, block.left);
    fieldColumn(right.x() + inset, y + padding, right.width() - 2 * inset, block.right);
    return y + height + BlockGap;
}

qreal QKBuiltInTemplateLayout::text(qreal y, qreal lines)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal height = std::ceil(lines * style.value.pointSize * 1.4);
    m_builder.addField(QRectF(Margin, y, contentWidth(), height), Field::Text, style.label, style.value,
        QKPrintTextAlignment::Left, false);
    return y + height + 4;
}

qreal QKBuiltInTemplateLayout::items(qreal y, const Contents &contents, qreal height)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    m_builder.addItems(QRectF(Margin, y, contentWidth(), height), contents.vatColumns, contents.vatSummary,
        style.tableHeader, style.tableItem);
    return y + height + BlockGap;
}

qreal QKBuiltInTemplateLayout::closing(qreal y, const Contents &contents)
{
    // One row that follows the items: the QR code at the left, the signature beside it, the
    // totals at the right. Kept low so that it fits below a table that has grown.
    qreal bottom = y + totals(y, contents);
    qreal signatureX = Margin;
    if (contents.qrCode) {
        m_builder.addQRCode(QRectF(Margin, y, QRCodeSize, QRCodeSize));
        signatureX += QRCodeSize + BlockGap;
        bottom = std::max(bottom, y + QRCodeSize);
    }
    const qreal signatureWidth
        = std::min(SignatureWidth, contentWidth() - columnWidth() - BlockGap - (signatureX - Margin));
    const qreal signatureY = std::max(y, bottom - SignatureHeight);
    m_builder.addImage(QRectF(signatureX, signatureY, signatureWidth, SignatureHeight), QKImageElement::Signature);
    return std::max(bottom, signatureY + SignatureHeight) + BlockGap;
}

qreal QKBuiltInTemplateLayout::totals(qreal y, const Contents &contents)
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal width = columnWidth();
    const qreal x = Margin + contentWidth() - width;
    const qreal sumHeight = std::ceil(style.amountToPay.pointSize * 1.8);
    const qreal padding = style.ruledBoxes ? 6 : 0;
    const qreal inset = style.ruledBoxes ? 8 : 0;
    const bool hasRows = !contents.totals.isEmpty();
    const qreal height = 2 * padding + qreal(contents.totals.size()) * rowHeight() + (hasRows ? 4 : 0) + sumHeight;

    if (style.ruledBoxes)
        m_builder.addBox(QRectF(x, y, width, height), style.rule, QColor(), style.ruleWidth);
    qreal row = y + padding;
    for (QKPrintableDocumentField field : contents.totals) {
        m_builder.addField(QRectF(x + inset, row, width - 2 * inset, rowHeight()), field, style.label, style.value,
            QKPrintTextAlignment::Right);
        row += rowHeight();
    }
    if (hasRows) {
        // The sum sets itself apart from the amounts that make it up: a rule, or its tint.
        if (!style.tint.isValid())
            m_builder.addLine(QRectF(x, row + 1, width, style.ruleWidth), style.rule, style.ruleWidth);
        row += 4;
    }
    const QRectF sum(x, row, width, sumHeight);
    if (style.tint.isValid())
        m_builder.addBox(sum, QColor(), style.tint, 0, CornerRadius);
    const qreal sumInset = style.ruledBoxes || style.tint.isValid() ? 8 : 0;
    m_builder.addField(sum.adjusted(sumInset, 3, -sumInset, -2), contents.sum, style.emphasis, style.amountToPay,
        QKPrintTextAlignment::Right);
    return height;
}

void QKBuiltInTemplateLayout::footer()
{
    const QKBuiltInTemplateStyleSheet &style = m_style;
    const qreal y = m_sheet.height() - BottomMargin - FooterHeight;
    // The document's heading names every later page; the engine adds "page n of m".
    m_builder.addFooter(QRectF(Margin, y, contentWidth(), FooterHeight), documentToken(Field::Title), style.footer);
}
