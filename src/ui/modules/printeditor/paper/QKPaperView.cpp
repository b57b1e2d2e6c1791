/*
 * Keeps the template view centred on the painted paper and fills the settings panel for the
 * selected element. A new template takes effect in two steps: setPrintTemplate() stores it, then
 * _processPrintTemplateChange() rebuilds the template view and resets the panel. The paper's size
 * is read from the template view, so magnification goes to that view first and the placing
 * follows.
 */
#include "ui/modules/printeditor/paper/QKPaperView.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/modules/printeditor/settings/QKPrintElementSettingsViewController.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

const QColor Ground = QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f);

} // namespace

QKPaperView::QKPaperView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QKPaperView"));
    // paintEvent() covers the whole exposed area itself, so Qt need not fill a background first.
    setAutoFillBackground(false);
}

QKPaperView::~QKPaperView() = default;

void QKPaperView::setSettingsArea(QLabel *titleTextField, QScrollArea *scrollArea)
{
    _settingsTitleTextField = titleTextField;
    _settingsScrollView = scrollArea;
}

void QKPaperView::setMagnification(qreal magnification)
{
    m_magnification = magnification;
    // The view must have its new scale before placeTemplateView() reads its size.
    if (_templateView)
        _templateView->setMagnification(magnification);
    placeTemplateView();
}

QRectF QKPaperView::_paperFrame() const
{
    if (!m_printTemplate || !_templateView)
        return QRectF();
    const QSizeF paper = QSizeF(_templateView->size());
    // A paper 600 wide in a view 800 wide starts at 100, half of what is left over.
    return QRectF((width() - paper.width()) * 0.5, (height() - paper.height()) * 0.5, paper.width(), paper.height());
}

void QKPaperView::placeTemplateView()
{
    if (_templateView) {
        const QSize paper = _templateView->size();
        // The minimum comes before the move, because it can enlarge this view at once and the
        // centre must be taken from the final size. A paper of 600 by 800 asks for 680 by 880.
        setMinimumSize(paper + QSize(2 * Margin, 2 * Margin));
        _templateView->move(_paperFrame().topLeft().toPoint());
    }
    update();
    emit paperFrameChanged();
}

void QKPaperView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTemplateView();
}

void QKPaperView::_processPrintTemplateChange()
{
    if (_templateView) {
        // Deletion waits for the event loop, so the old view is hidden now to keep it from showing
        // beside its successor.
        _templateView->hide();
        _templateView->deleteLater();
        _templateView = nullptr;
    }
    if (!m_printTemplate) {
        // The panel would otherwise go on editing an element of the template no longer shown.
        printTemplateViewDidSelectElement(nullptr, nullptr);
        update();
        emit paperFrameChanged();
        return;
    }
    _templateView = new QKPrintTemplateView(m_printTemplate, nullptr, this);
    _templateView->setDelegate(this);
    // The new view starts without the current zoom, so it is handed over before the paper is
    // placed.
    _templateView->setMagnification(m_magnification);
    _templateView->show();
    placeTemplateView();
    printTemplateViewDidSelectElement(_templateView, nullptr);
}

void QKPaperView::printTemplateViewDidSelectElement(QKPrintTemplateView *, QKPrintElement *element)
{
    // Values still being typed are committed while the old controller and its widgets exist. If an
    // error comes back, the old panel stays in place.
    if (_settingsViewController) {
        const QKError error = _settingsViewController->commitEditing();
        if (!error.isNull()) {
            QKAlert(error).beginSheetModal(window());
            return;
        }
    }
    if (_settingsScrollView) {
        // takeWidget() passes ownership to the caller, so the old view has to be deleted here.
        // deleteLater() lets any event handler of that view finish first.
        if (QWidget *old = _settingsScrollView->takeWidget())
            old->deleteLater();
    }
    _settingsViewController.reset();
    if (!element) {
        if (_settingsTitleTextField)
            _settingsTitleTextField->setText(Localized("No Element Selected"));
        setSettingsWidth(int(DefaultSettingsWidth));
        return;
    }
    if (_settingsTitleTextField)
        _settingsTitleTextField->setText(Localized("%@ Settings", element->elementClass().localizedName()));
    _settingsViewController = std::make_unique<QKPrintElementSettingsViewController>(element);
    QWidget *settings = _settingsViewController->view();
    if (!_settingsScrollView || !settings) {
        setSettingsWidth(int(DefaultSettingsWidth));
        return;
    }
    _settingsScrollView->setWidget(settings);
    int fitting = settings->sizeHint().width();
    // A view that hints at 150 is counted as 200; with a scroll bar 15 wide and the 2 added below,
    // the panel becomes 217. A hint of 290 comes to 307 and is capped at 300.
    if (fitting < DefaultSettingsWidth) {
        settings->setMinimumWidth(198);
        fitting = int(DefaultSettingsWidth);
    }
    // Room for the bar is added whether or not it is showing, so content that grows taller later
    // does not lose width to it.
    if (_settingsScrollView->verticalScrollBar())
        fitting += _settingsScrollView->verticalScrollBar()->sizeHint().width();
    // A wide view (a long text, a field capsule, a long font name) would push the module past
    // the window; beyond the cap its rows wrap and it scrolls vertically.
    setSettingsWidth(std::clamp(fitting + 2, int(DefaultSettingsWidth), int(MaximumSettingsWidth)));
}

void QKPaperView::setSettingsWidth(int width)
{
    // Title and scroll area get the same fixed width, so they stay aligned; the value is also kept
    // for settingsWidth().
    m_settingsWidth = width;
    if (_settingsScrollView)
        _settingsScrollView->setFixedWidth(width);
    if (_settingsTitleTextField)
        _settingsTitleTextField->setFixedWidth(width);
}

void QKPaperView::clear()
{
    if (!m_printTemplate)
        return;
    // The template itself stays the edited one. The rebuild then gives it a new template view and
    // an empty panel.
    m_printTemplate->removeAllElements();
    _processPrintTemplateChange();
}

void QKPaperView::duplicate()
{
    if (_templateView)
        _templateView->duplicate();
}

void QKPaperView::sendBack()
{
    if (_templateView)
        _templateView->sendBack();
}

void QKPaperView::sendBackward()
{
    if (_templateView)
        _templateView->sendBackward();
}

void QKPaperView::sendForward()
{
    if (_templateView)
        _templateView->sendForward();
}

void QKPaperView::sendFront()
{
    if (_templateView)
        _templateView->sendFront();
}

void QKPaperView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(event->rect(), Ground);
    const QRectF paper = _paperFrame();
    if (paper.isEmpty())
        return;
    // A soft shadow: rings of falling opacity around the sheet, 24 pixels wide.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Twelve faint rounded rectangles lie on top of each other, so the shadow is darkest near the
    // sheet. The largest reaches 12 pixels out at the sides, 6 above and 16 below, which makes the
    // light seem to come from above.
    for (int ring = 24; ring > 0; ring -= 2) {
        painter.setBrush(QColor(0, 0, 0, 6));
        painter.drawRoundedRect(
            paper.adjusted(-ring / 2.0, -ring / 4.0, ring / 2.0, ring / 1.5), ring / 2.0, ring / 2.0);
    }
    // Painted last, since the rings also cover the area of the sheet.
    painter.fillRect(paper, Qt::white);
}
