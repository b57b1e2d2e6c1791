/*
 * Shows one printer as a row and carries a print from the button click to the finished receipt. A
 * click either sends at once over a live connection or connects first; both ways meet in
 * sendReceipt, and printingFinished then restores the button and the indicator. The printer is
 * kept in the row object, not in the cell, which holds that object weakly and treats it as absent
 * once it is deleted. Callbacks from the device may arrive after the cell is gone, so they check a
 * QPointer to it first.
 */
#include "ui/controllers/QKMobilePrinterCellView.h"

#include "FimboCore/receipts/QKDocumentWithMobileReceipt.h"
#include "MobilePrintingSupport/MPDeviceManager.h"
#include "MobilePrintingSupport/MPPrinter.h"
#include "QKCore/Localized.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKViewAnimation.h"
#include "ui/controllers/QKMobilePrinterOptionsController.h"
#include "ui/controllers/_QKPrinterWrapper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QKMobilePrinterCellView::QKMobilePrinterCellView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QKMobilePrinterCellView"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *labels = new QVBoxLayout();
    labels->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    m_uuidLabel = new QLabel(this);
    m_uuidLabel->setObjectName(QStringLiteral("uuidLabel"));
    QFont small = m_uuidLabel->font();
    // Relative to the inherited size: 10 points become 8.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_uuidLabel->setFont(small);
    m_uuidLabel->setForegroundRole(QPalette::PlaceholderText);
    labels->addWidget(m_nameLabel);
    labels->addWidget(m_uuidLabel);
    // Stretch 1 gives the labels the spare width, so the indicator and the buttons stay together
    // at the end of the row.
    layout->addLayout(labels, 1);

    _progressIndicator = new QProgressBar(this);
    _progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes Qt show a busy bar: the callbacks here report the end of the work,
    // not how far it has got.
    _progressIndicator->setRange(0, 0);
    _progressIndicator->setTextVisible(false);
    _progressIndicator->setFixedWidth(60);
    _progressIndicator->hide();
    layout->addWidget(_progressIndicator);

    _printButton = new QPushButton(Localized("Print"), this);
    _printButton->setObjectName(QStringLiteral("printButton"));
    connect(_printButton, &QPushButton::clicked, this, [this] { printDocument(_printButton); });
    layout->addWidget(_printButton);

    m_optionsButton = new QPushButton(Localized("Options"), this);
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    connect(m_optionsButton, &QPushButton::clicked, this, [this] { showOptions(m_optionsButton); });
    layout->addWidget(m_optionsButton);
}

QKMobilePrinterCellView::~QKMobilePrinterCellView()
{
    // A sheet closed while its printer connects leaves no indicator behind.
    if (m_showsSystemProgress)
        QKSystemNotificationCenter::shared().hideProgressIndicator();
}

void QKMobilePrinterCellView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // A hairline under each printer, as table rows have.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Midlight));
    // Pixel rows count from 0, so a cell 40 high has its last one at y = 39; a line at y = 40
    // would fall outside.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void QKMobilePrinterCellView::setObjectValue(QObject *objectValue)
{
    // Without this the old row's name changes would go on refreshing the labels, and setting the
    // same row twice would connect it twice.
    if (m_objectValue)
        m_objectValue->disconnect(this);
    m_objectValue = objectValue;
    if (auto *row = qobject_cast<_QKPrinterWrapper *>(objectValue))
        connect(row, &_QKPrinterWrapper::nameChanged, this, &QKMobilePrinterCellView::updateLabels);
    updateLabels();
}

void QKMobilePrinterCellView::updateLabels()
{
    // A null or deleted row, or an object of another type, gives null here and empties both
    // labels.
    auto *row = qobject_cast<_QKPrinterWrapper *>(m_objectValue);
    m_nameLabel->setText(row ? row->name() : QString());
    m_uuidLabel->setText(row ? row->uuid() : QString());
}

void QKMobilePrinterCellView::printDocument(QObject *)
{
    auto *row = qobject_cast<_QKPrinterWrapper *>(m_objectValue);
    if (!row)
        return;
    if (MPPrinter *printer = row->printer(); printer && printer->isConnected()) {
        // A printer connected before prints at once; the button waits for the receipt.
        _printButton->setEnabled(false);
        sendReceipt(row);
        return;
    }
    // Nothing has changed on screen yet, so a row without a manager or a peripheral can be left
    // here with nothing to undo.
    MPDeviceManager *manager = row->manager();
    if (!manager || !row->peripheral())
        return;
    // A printer that went away is connected again.
    row->setPrinter(nullptr);
    // Comes before the connect call, so that a callback made during that call already finds the
    // waiting state to undo.
    beginWaiting();
    QPointer<QKMobilePrinterCellView> self(this);
    QPointer<_QKPrinterWrapper> guardedRow(row);
    manager->connectToPeripheral(
        row->peripheral(), [self, guardedRow](std::unique_ptr<MPPrinter> printer, const QKError &error) {
            // The list may have closed meanwhile: then the printer goes with this call.
            if (!self || !guardedRow)
                return;
            if (!printer) {
                self->endWaiting();
                self->showError(error);
                return;
            }
            // The row must own the printer first, as sendReceipt asks the row for it.
            guardedRow->setPrinter(std::move(printer));
            self->sendReceipt(guardedRow);
        });
}

// Reached over a live connection with the button disabled, or after connecting with the button
// faded out. Each way out has to undo both: here when the printer or the document is missing,
// otherwise in printingFinished.
void QKMobilePrinterCellView::sendReceipt(_QKPrinterWrapper *row)
{
    MPPrinter *printer = row->printer();
    QKDocumentWithMobileReceipt *document = row->document();
    if (!printer || !document) {
        endWaiting();
        _printButton->setEnabled(true);
        QApplication::beep();
        return;
    }
    // Line width and encoding are read at each print and not kept in the cell, since the receipt's
    // bytes are made for this one printer.
    const MPPrinter::Options options = printer->options();
    const QByteArray data
        = document->mobileReceiptData(options.lineWidth(), QKReceiptEncoding(int(options.encoding())));
    QPointer<QKMobilePrinterCellView> self(this);
    printer->print(data, [self](const QKError &error) {
        if (self)
            self->printingFinished(error);
    });
}

// Runs after success and failure alike. After success the printer stays in the row, so the next
// print can skip connecting while the connection lasts.
void QKMobilePrinterCellView::printingFinished(const QKError &error)
{
    endWaiting();
    _printButton->setEnabled(true);
    if (!error)
        return;
    // The printer stopped in the middle: the next print connects anew.
    if (auto *row = qobject_cast<_QKPrinterWrapper *>(m_objectValue))
        row->setPrinter(nullptr);
    showError(error);
}

void QKMobilePrinterCellView::beginWaiting()
{
    QKViewAnimation::animation(_printButton)->fadeOut();
    _progressIndicator->show();
    // The flag pairs one show with one hide on the shared notification center, even if waiting
    // begins twice or the cell is deleted in between.
    if (!m_showsSystemProgress) {
        QKSystemNotificationCenter::shared().showProgressIndicator(Localized("Printing..."));
        m_showsSystemProgress = true;
    }
}

void QKMobilePrinterCellView::endWaiting()
{
    // After a print over a live connection beginWaiting never ran: a button on screen and at rest
    // needs no fade. The animation test catches a fade-out still running, when the button still
    // counts as visible.
    if (!_printButton->isVisible() || QKViewAnimation::animation(_printButton)->isAnimating())
        QKViewAnimation::animation(_printButton)->fadeIn();
    _progressIndicator->hide();
    if (m_showsSystemProgress) {
        QKSystemNotificationCenter::shared().hideProgressIndicator();
        m_showsSystemProgress = false;
    }
}

// The error is captured by value, as the caller's reference may be gone when the timer fires. The
// cell is the timer's context, so deleting it before then cancels the alert.
void QKMobilePrinterCellView::showError(const QKError &error)
{
    // Out of the device's call stack: the alert runs its own event loop.
    QTimer::singleShot(0, this, [error] { QKAlert(error).runModal(); });
}

void QKMobilePrinterCellView::showOptions(QWidget *sender)
{
    auto *row = qobject_cast<_QKPrinterWrapper *>(m_objectValue);
    if (!row || !sender)
        return;
    // Built from the peripheral, not from a printer, so the options can be opened before any
    // connection exists.
    auto *controller = new QKMobilePrinterOptionsController(MPPrinter::Options(row->peripheral()));
    auto *popover = new QKPopover(this);
    popover->setBehavior(QKPopover::Behavior::Transient);
    popover->setContentViewController(controller);
    // Without this a closed popover would stay as a child of the cell, one more for each click.
    connect(popover, &QKPopover::didClose, popover, &QObject::deleteLater);
    popover->show(QRect(), sender, QKRectEdge::MinY);
}
