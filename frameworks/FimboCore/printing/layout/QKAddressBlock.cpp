/*
 * Turns one party of the printed document into measured lines of text, stacked from the top. The
 * constructor does the work: it derives the fonts from the element's, reserves room for the
 * element's image, picks the supplier's or the customer's fields and adds their lines while a
 * running y collects the heights. That y ends as the block's height. The two static helpers answer
 * from the print context alone and need no block.
 */
#include "FimboCore/printing/layout/QKAddressBlock.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/model/QKAddressElement.h"

#include <QBuffer>
#include <QImageReader>

namespace {

using Field = QKPrintableDocumentField;

// Read from the image's header: the layout needs the size, the renderer decodes the pixels.
QSize storedImageSize(const QByteArray &data)
{
    // No data gives an invalid size, as does data the reader cannot recognise, so the caller tests
    // the size before using it.
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

} // namespace

QKAddressBlock::QKAddressBlock(const QKAddressElement &element, const QKPrintContext &context)
{
    const bool supplier = element.addressType() == QKAddressElement::Supplier;
    const QSizeF designed = element.frame().size();
    const QFont font = QKPrintText::font(element.font());
    QFont titleFont = font;
    titleFont.setPointSizeF(qMax<qreal>(6, font.pointSizeF() - 1));
    titleFont.setWeight(QFont::Bold);
    QFont nameFont = font;
    nameFont.setWeight(QFont::Bold);

    qreal textWidth = designed.width();
    const QSize stored = storedImageSize(element.imageData());
    if (stored.isValid() && !stored.isEmpty()) {
        // At most a third of the block's width, as high as it was drawn.
        m_imageSize = QSizeF(stored).scaled(QSizeF(designed.width() / 3, designed.height()), Qt::KeepAspectRatio);
        // The 8 is the gap between text and image: a block 240 wide with an image scaled to 80
        // leaves 152. The width must be settled before the first add, which wraps its line to it.
        textWidth = qMax<qreal>(0, designed.width() - m_imageSize.width() - 8);
    }

    const Field name = supplier ? Field::SupplierName : Field::CustomerName;
    const Field address = supplier ? Field::SupplierAddress : Field::CustomerAddress;
    const Field ico = supplier ? Field::SupplierICO : Field::CustomerICO;
    const Field dic = supplier ? Field::SupplierDIC : Field::CustomerDIC;

    qreal y = 0;
    auto add = [&](const QString &text, const QFont &lineFont) {
        // An empty text takes neither a line nor height, so missing details close up. The height
        // is read before the line is moved into the list.
        if (text.isEmpty())
            return;
        QKPrintText line(text, lineFont, textWidth);
        const qreal height = line.height();
        m_lines.push_back({std::move(line), y});
        y += height;
    };
    add(context.label(partyLabel(context, supplier)), titleFont);
    y += 2;
    const QString nameText = context.documentText(name);
    add(nameText, nameFont);
    if (supplier) {
        // A self-employed person trading under a firm name is still named on the document.
        const QString owner = ownerName(context).trimmed();
        if (!owner.isEmpty() && !nameText.isEmpty() && owner != nameText.trimmed())
            add(owner, font);
    }
    add(context.documentText(address), font);
    const QString icoText = context.documentText(ico);
    const QString dicText = context.documentText(dic);
    // One gap sets both numbers off from the address; without either, the block would end in blank
    // space.
    if (!icoText.isEmpty() || !dicText.isEmpty())
        y += 3;
    if (!icoText.isEmpty())
        add(context.label(QKPrintLabels::ICO) + QStringLiteral(": ") + icoText, font);
    if (!dicText.isEmpty())
        add(context.label(QKPrintLabels::DIC) + QStringLiteral(": ") + dicText, font);
    m_height = y;
}

QString QKAddressBlock::ownerName(const QKPrintContext &context)
{
    const QKAccount *account = context.account();
    const FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    if (!preferences || preferences->companyName().trimmed().isEmpty())
        return {};
    return preferences->name();
}

QKPrintLabels::Label QKAddressBlock::partyLabel(const QKPrintContext &context, bool supplier)
{
    // A cash document names who paid and who took the money, not a supplier and a customer.
    const auto *cash = dynamic_cast<const QKCashierDocument *>(context.printedObject());
    if (!cash || context.templateType() != QKPrintTemplateType::CashierDocument)
        return supplier ? QKPrintLabels::Supplier : QKPrintLabels::Customer;
    // On an expense the supplier's block names the payer and the customer's the receiver; an
    // income swaps the two.
    if (cash->isExpense())
        return supplier ? QKPrintLabels::CashPaidBy : QKPrintLabels::CashPaidTo;
    return supplier ? QKPrintLabels::CashReceivedBy : QKPrintLabels::CashReceivedFrom;
}
