/*
 * Shows the account's print templates as a list, with an editor for the selected one: an element
 * palette, a paper between rulers, and a settings panel. Selecting a template hands it to the
 * paper view, and the palette and the toolbar buttons are enabled only while the paper has one.
 * The paper view holds the zoom; the slider, the spin box, Ctrl with the wheel and the initial fit
 * change it through setMagnification, which then brings the controls and the rulers into line. The
 * toolbar actions work on the selected template or on the paper, those that replace or remove its
 * content after a confirmation sheet. The canvas has to be built before the settings panel,
 * because the panel is handed to the paper view.
 */
#include "ui/modules/printeditor/QKPrintEditorModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboPrintUI/QKPrinter.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKAppSetup.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowController.h"
#include "ui/modules/printeditor/palette/QKDraggableElementListView.h"
#include "ui/modules/printeditor/palette/QKElementLibrary.h"
#include "ui/modules/printeditor/paper/QKPaperView.h"
#include "ui/modules/printeditor/paper/QKRulerView.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>

namespace {

// The account's documents a template of `type` prints, to preview it with; none for a type
// that has no documents to preview.
std::optional<QList<QKObject *>> documentsForTemplateType(QKAccount *account, int type)
{
    // An empty list and nullopt mean different things to _preview: the first is a known type with
    // nothing to show and brings up an alert, the second ends the preview silently. A new template
    // type therefore needs its own case here before it can be previewed.
    QList<QKObject *> documents;
    switch (type) {
    case 0:
    case 1:
        for (QKSentInvoice *invoice : account->invoices()->sentInvoices())
            documents << invoice;
        break;
    case 2:
        // Only the invoices paid in cash qualify here, so an account with three sent invoices, one
        // of them paid in cash, gives a list of one.
        for (QKSentInvoice *invoice : account->invoices()->sentInvoices()) {
            if (invoice->isPaidInCash())
                documents << invoice;
        }
        break;
    case 3:
        // Expense documents go in before income documents, and the chooser in the preview sheet
        // keeps that order.
        for (QKCashierDocument *document : account->cashier()->expenseDocuments())
            documents << document;
        for (QKCashierDocument *document : account->cashier()->incomeDocuments())
            documents << document;
        break;
    case 4:
        for (QKJobOffer *offer : account->jobOffers()->jobOffers())
            documents << offer;
        break;
    case 5:
        // Advance bills are reached through the sent invoice they belong to; unpaid ones are left
        // out, so an invoice with two bills of which one is paid adds a single entry.
        for (QKSentInvoice *invoice : account->invoices()->sentInvoices()) {
            for (QKAdvanceBill *bill : invoice->advanceBills()) {
                if (bill->isPaid())
                    documents << bill;
            }
        }
        break;
    default:
        return std::nullopt;
    }
    return documents;
}

} // namespace

QKPrintEditorModule::QKPrintEditorModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKPrintEditorModule"))
{ }

QKPrintEditorModule::~QKPrintEditorModule() = default;

QString QKPrintEditorModule::moduleName()
{
    return Localized("Print Editor");
}

QList<QKPrintTemplate *> QKPrintEditorModule::allEntities() const
{
    // Without an account or without its print preferences the list is empty rather than an error.
    QKPrintPreferences *preferences = account() ? account()->printPreferences() : nullptr;
    return preferences ? preferences->templates() : QList<QKPrintTemplate *>();
}

void QKPrintEditorModule::prepareAndInsert(QKPrintTemplate *printTemplate)
{
    // The item ID doubles as the name of a new template, and it is set first so that the
    // preferences receive a template that is already named.
    printTemplate->setName(printTemplate->itemID());
    account()->printPreferences()->addTemplate(printTemplate);
}

void QKPrintEditorModule::prepareAndInsertDuplicated(QKPrintTemplate *printTemplate)
{
    // The copy is named after its own item ID, whatever name it carried over from the template it
    // was made from.
    printTemplate->setName(printTemplate->itemID());
    account()->printPreferences()->addTemplate(printTemplate);
}

void QKPrintEditorModule::remove(QKPrintTemplate *printTemplate)
{
    account()->printPreferences()->removeTemplate(printTemplate);
}

void QKPrintEditorModule::didSelectEntity(QKObject *entity)
{
    // The base class handles the selection first, whether or not the detail view exists; without a
    // paper there is nothing further to update.
    QKTypedListModule::didSelectEntity(entity);
    if (!_paperView)
        return;
    // The cast gives null when nothing is selected, which takes the previous template off the
    // paper. The paper has to have its new template before updateTemplateCommands runs, since that
    // asks the paper whether it shows one.
    _paperView->setPrintTemplate(qobject_cast<QKPrintTemplate *>(entity));
    _paperView->_processPrintTemplateChange();
    updateTemplateCommands();
}

// Called both when the selection changes and when a toolbar is built, so the buttons have the
// right state whichever comes first. Before the paper exists everything counts as not shown and is
// disabled.
void QKPrintEditorModule::updateTemplateCommands()
{
    const bool shown = _paperView && _paperView->printTemplate();
    if (m_elementPalette)
        m_elementPalette->setEnabled(shown);
    // The items are held weakly, so this list does not keep a discarded toolbar's items alive;
    // those that are gone fail to lock and are skipped.
    for (const std::weak_ptr<QKToolbarItem> &weak : std::as_const(m_toolbarItems)) {
        if (const std::shared_ptr<QKToolbarItem> item = weak.lock())
            item->button()->setEnabled(shown);
    }
}

// Builds the parts from left to right, and the order matters: createCanvas creates the paper and
// scroll view that createSettingsPanel, the connections and the first _updateZoom use. The canvas
// alone has a stretch factor, so it takes up the extra width.
QWidget *QKPrintEditorModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("printEditorView"));
    auto *columns = new QHBoxLayout(detail);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(createElementPalette(detail));
    QWidget *canvas = createCanvas(detail);
    columns->addWidget(canvas, 1);
    QWidget *settings = createSettingsPanel(detail);
    columns->addWidget(settings);
    // In a small window the palette, the paper and the settings go one under another, the paper
    // and the settings tall enough to work in; the pane scrolls down then.
    new QKCompactablePane(detail, QKCompactablePane::stacking({columns}, {}, [canvas, settings](bool compact) {
        const int line = canvas->fontMetrics().height();
        canvas->setMinimumHeight(compact ? 24 * line : 0);
        settings->setMinimumHeight(compact ? 16 * line : 0);
    }));
    // Reports an empty selection to the paper once it has been given its settings title and scroll
    // area.
    _paperView->printTemplateViewDidSelectElement(nullptr, nullptr);

    // Moving or resizing the paper and scrolling either way all shift the paper's corner within
    // the viewport, so each of them has to realign the rulers.
    connect(_paperView, &QKPaperView::paperFrameChanged, this, &QKPrintEditorModule::updateRulers);
    connect(_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QKPrintEditorModule::updateRulers);
    connect(_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &QKPrintEditorModule::updateRulers);
    // A change of paper size in the preferences makes the paper process its template again,
    // without a new selection.
    if (QKPrintPreferences *preferences = account()->printPreferences())
        connect(preferences, &QKPrintPreferences::paperSizeTypeChanged, this, [this] { _reloadElements(); });
    _updateZoom();
    return detail;
}

QWidget *QKPrintEditorModule::createElementPalette(QWidget *detail)
{
    auto *palette = new QWidget(detail);
    palette->setObjectName(QStringLiteral("elementPalette"));
    auto *paletteLayout = new QVBoxLayout(palette);
    paletteLayout->setContentsMargins(4, 4, 4, 4);
    paletteLayout->setSpacing(0);
    const QKElementLibrary library;
    for (const QKPrintElementClass *elementClass : library.availableElementClasses()) {
        auto *tile = new QKDraggableElementListView(palette);
        tile->setRepresentedElementClass(elementClass);
        paletteLayout->addWidget(tile);
    }
    paletteLayout->addStretch(1);
    // Measured after all tiles are in the layout, so that the width fits the widest one: a size
    // hint of 120 still gives 150, one of 180 gives 180.
    palette->setFixedWidth(std::max(150, palette->sizeHint().width()));
    // Kept so that updateTemplateCommands can disable the whole palette, tiles included, while no
    // template is shown.
    m_elementPalette = palette;
    return palette;
}

QWidget *QKPrintEditorModule::createCanvas(QWidget *detail)
{
    auto *canvas = new QWidget(detail);
    auto *grid = new QGridLayout(canvas);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_horizontalRuler = new QKRulerView(Qt::Horizontal, canvas);
    m_verticalRuler = new QKRulerView(Qt::Vertical, canvas);
    _scrollView = new QScrollArea(canvas);
    _scrollView->setObjectName(QStringLiteral("scrollView"));
    _scrollView->setWidgetResizable(true);
    _scrollView->setAlignment(Qt::AlignCenter);
    _scrollView->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(77, 77, 77); border: none; }"));
    // Created without a parent because setWidget on the next line makes the scroll area its owner.
    _paperView = new QKPaperView();
    _scrollView->setWidget(_paperView);
    // Lets eventFilter see the viewport's wheel events before the scroll area scrolls with them.
    _scrollView->viewport()->installEventFilter(this);
    // An empty widget fills the corner where the two rulers meet; the zoom row below spans both
    // columns.
    grid->addWidget(new QWidget(canvas), 0, 0);
    grid->addWidget(m_horizontalRuler, 0, 1);
    grid->addWidget(m_verticalRuler, 1, 0);
    grid->addWidget(_scrollView, 1, 1);
    grid->addLayout(createZoomRow(canvas), 2, 0, 1, 2);
    return canvas;
}

QHBoxLayout *QKPrintEditorModule::createZoomRow(QWidget *canvas)
{
    auto *zoomRow = new QHBoxLayout();
    zoomRow->setContentsMargins(6, 4, 6, 4);
    zoomRow->addWidget(new QLabel(Localized("Zoom:"), canvas));
    _zoomSlider = new QSlider(Qt::Horizontal, canvas);
    _zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    _zoomSlider->setRange(int(MinimumMagnification * 100), int(MaximumMagnification * 100));
    _zoomSlider->setMaximumWidth(200);
    _zoomValueTextField = new QDoubleSpinBox(canvas);
    _zoomValueTextField->setObjectName(QStringLiteral("zoomValueTextField"));
    _zoomValueTextField->setRange(MinimumMagnification * 100, MaximumMagnification * 100);
    _zoomValueTextField->setDecimals(0);
    _zoomValueTextField->setSuffix(QStringLiteral(" %"));
    // The spin box then reports a value when editing is finished, not at each keystroke; typing
    // 150 would otherwise zoom to intermediate values on the way.
    _zoomValueTextField->setKeyboardTracking(false);
    zoomRow->addWidget(_zoomSlider);
    zoomRow->addWidget(_zoomValueTextField);
    zoomRow->addStretch(1);
    // Connected only after the ranges are set: setRange emits valueChanged when it has to move the
    // initial value into range, and that would change the paper's zoom while the row is still
    // being built. The controls count in percent and the paper in factors, so 150 becomes 1.5.
    connect(_zoomSlider, &QSlider::valueChanged, this, [this](int value) { setMagnification(value / 100.0); });
    connect(_zoomValueTextField, &QDoubleSpinBox::valueChanged, this,
        [this](double value) { setMagnification(value / 100.0); });
    return zoomRow;
}

QWidget *QKPrintEditorModule::createSettingsPanel(QWidget *detail)
{
    auto *settings = new QWidget(detail);
    settings->setObjectName(QStringLiteral("settingsPanel"));
    auto *settingsLayout = new QVBoxLayout(settings);
    settingsLayout->setContentsMargins(0, 4, 0, 0);
    auto *title = new QLabel(settings);
    title->setObjectName(QStringLiteral("settingsTitleTextField"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *settingsScroll = new QScrollArea(settings);
    settingsScroll->setObjectName(QStringLiteral("settingsScrollView"));
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The settings view takes the panel's width; it wraps its rows rather than scroll sideways.
    settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settingsLayout->addWidget(title);
    settingsLayout->addWidget(settingsScroll, 1);
    // The paper view fills the title and the scroll area from here on, so _paperView must already
    // exist when this panel is created.
    _paperView->setSettingsArea(title, settingsScroll);
    return settings;
}

// Puts the rulers' zero at the paper's corner, in viewport coordinates, and gives them the current
// zoom. The offset becomes negative once the corner is scrolled out of sight: a corner at 20 with
// the view scrolled by 50 gives -30.
void QKPrintEditorModule::updateRulers()
{
    if (!_paperView || !_scrollView || !m_horizontalRuler || !m_verticalRuler)
        return;
    // The rulers count from the paper's corner, wherever the paper is scrolled to.
    const QPoint corner = _paperView->mapTo(_scrollView->viewport(), _paperView->paperOrigin().toPoint());
    m_horizontalRuler->setOriginOffset(corner.x());
    m_verticalRuler->setOriginOffset(corner.y());
    m_horizontalRuler->setScale(magnification());
    m_verticalRuler->setScale(magnification());
}

qreal QKPrintEditorModule::magnification() const
{
    // Without a paper the zoom counts as 1, so callers need no check of their own.
    return _paperView ? _paperView->magnification() : 1;
}

// The single way to change the zoom. The value is limited first, so callers such as zoomToFit and
// the wheel may pass one that is out of range. The controls and rulers are refreshed even if the
// paper's zoom stays the same, which puts back a control that had moved away from it.
void QKPrintEditorModule::setMagnification(qreal value)
{
    value = std::clamp(value, MinimumMagnification, MaximumMagnification);
    if (!_paperView)
        return;
    if (!qFuzzyCompare(value, _paperView->magnification()))
        _paperView->setMagnification(value);
    _updateZoom();
    updateRulers();
}

void QKPrintEditorModule::_updateZoom()
{
    const qreal value = magnification();
    if (_zoomSlider) {
        // Setting the value would otherwise emit valueChanged and call setMagnification with the
        // rounded percentage: a paper at 1.234 shows as 123 %, and the echo would change it to
        // 1.23. The spin box below is blocked for the same reason.
        const QSignalBlocker blocker(_zoomSlider);
        _zoomSlider->setValue(qRound(value * 100));
    }
    if (_zoomValueTextField) {
        const QSignalBlocker blocker(_zoomValueTextField);
        _zoomValueTextField->setValue(qRound(value * 100));
    }
}

// Picks the zoom at which the whole paper, with its margin on every side, fits the viewport. The
// smaller of the two ratios decides: room of 595.28 by 420.945 for an A4 sheet gives 1 for the
// width and 0.5 for the height, so 0.5 is passed on to setMagnification.
void QKPrintEditorModule::zoomToFit()
{
    if (!_scrollView || !_paperView)
        return;
    // With no template view yet, A4 in points stands in for the paper size.
    const QSizeF paper = _paperView->templateView() ? _paperView->templateView()->paperSize() : QSizeF(595.28, 841.89);
    const QSizeF room
        = QSizeF(_scrollView->viewport()->size()) - QSizeF(2 * QKPaperView::Margin, 2 * QKPaperView::Margin);
    // A viewport no larger than the margins would give a zero or negative zoom, so the current one
    // is left as it is.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    setMagnification(std::min(room.width() / paper.width(), room.height() / paper.height()));
}

void QKPrintEditorModule::viewDidAppear()
{
    QKTypedListModule::viewDidAppear();
    // Fits the paper on the first appearance only; coming back to the module later keeps the zoom
    // the user has chosen.
    if (!m_fittedOnce) {
        m_fittedOnce = true;
        zoomToFit();
    }
}

bool QKPrintEditorModule::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the filter also sees the scroll view's own teardown, when it is no
    // longer a scroll area to be asked for its viewport.
    if (event->type() == QEvent::Wheel && _scrollView && watched == _scrollView->viewport()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // An ordinary wheel notch is 120 units, and each step multiplies the zoom by 1.1: a
            // delta of 240 makes two steps and a factor of 1.21, -120 divides by 1.1. The integer
            // division turns a smaller delta into no step.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0)
                setMagnification(magnification() * std::pow(1.1, steps));
            // The event is consumed even without a full step, so that the view does not scroll
            // while Ctrl is held.
            return true;
        }
    }
    return QKTypedListModule::eventFilter(watched, event);
}

// Takes an unused sender so that it has the signature of the toolbar actions; it makes the paper
// process its current template again.
void QKPrintEditorModule::_reloadElements(QObject *)
{
    if (_paperView)
        _paperView->_processPrintTemplateChange();
}

void QKPrintEditorModule::_clearTemplate(QObject *)
{
    // Guarded by a QPointer because the answer arrives in a callback, which checks that both the
    // template and the module still exist.
    QPointer<QKPrintTemplate> printTemplate = selectedEntity();
    if (!printTemplate) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(
        Localized("This will remove all elements from the current template. Do you really want to continue?"));
    alert.setInformativeText(Localized("This action cannot be undone."));
    // Cancel is added first, so the destructive button is the second one and the callback acts on
    // SecondButtonReturn alone. Swapping the two calls would make Cancel clear the template.
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Clear")));
    QPointer<QKPrintEditorModule> self = this;
    alert.beginSheetModal(view()->window(), [self, printTemplate](int response) {
        if (!self || !printTemplate || response != QKAlert::SecondButtonReturn || !self->_paperView)
            return;
        self->_paperView->clear();
    });
}

void QKPrintEditorModule::_loadDefaultTemplate(QObject *)
{
    QPointer<QKPrintTemplate> printTemplate = selectedEntity();
    if (!printTemplate) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("This will replace all elements from the current template with ones from the "
                                   "default template. Do you really want to continue?"));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Replace")));
    QList<QAction *> items;
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        auto *item = new QAction(QKBuiltInTemplateStyleLocalizedName(style));
        // The style travels as an int in the action's data and is cast back to the enum when the
        // sheet is answered.
        item->setData(int(style));
        items << item;
    }
    QPointer<QKPopUpButton> styles = alert.createAccessoryPopUpButton(items);
    styles->setObjectName(QStringLiteral("templateStylePopUpButton"));
    QPointer<QKPrintEditorModule> self = this;
    alert.beginSheetModal(view()->window(), [self, printTemplate, styles](int response) {
        if (!self || !printTemplate || response != QKAlert::SecondButtonReturn || !styles || !styles->selectedItem())
            return;
        // The name is taken before loading and put back afterwards, so the template keeps it
        // whatever name the dictionary brings. The template type is kept as well, since the
        // default is requested for that type and for the account's paper size.
        const QString name = printTemplate->name();
        const auto style = QKBuiltInTemplateStyle(styles->selectedItem()->data().toInt());
        const QVariantMap dictionary = QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
            printTemplate->templateType(), style, self->account()->printPreferences()->paperSizeType());
        const QList<QKError> problems = printTemplate->loadFromDictionary(dictionary);
        printTemplate->setName(name);
        // Reloads before looking at the problems: a partial load still changes the template, and
        // the paper has to show what is in it now.
        self->_reloadElements();
        if (!problems.isEmpty()) {
            // What could be read is shown; each part that could not is named.
            QStringList names;
            for (const QKError &problem : problems)
                names << problem.localizedDescription();
            QKAlert alert;
            alert.setMessageText(Localized("Some parts of the template could not be loaded."));
            alert.setInformativeText(names.join(QLatin1Char('\n')));
            alert.addOKButton();
            alert.beginSheetModal(self->view()->window());
        }
    });
}

// Shifts and widens elements that sit at certain exact positions and widths; all others stay as
// they are. An element at x 307 with width 238 ends at x 313 with width 248, while one at x 307
// with another width does not move. No result is itself one of the values tested for, so a later
// test does not pick up an earlier change and a second run changes nothing.
void QKPrintEditorModule::migrateElementToUSLetter(QKPrintElement *element)
{
    if (element->width() == 495)
        element->setWidth(512);
    if (element->width() == 490)
        element->setWidth(508);
    if (element->x() == 309)
        element->setX(element->x() + 7);
    if (element->width() == 232)
        element->setWidth(element->width() + 11);
    if (element->width() == 238) {
        // The position is tested inside the width test and before the width changes, because the
        // shift applies only to elements of this width.
        if (element->x() == 307)
            element->setX(element->x() + 6);
        element->setWidth(element->width() + 10);
    }
}

void QKPrintEditorModule::_migrateToUSLetter(QObject *)
{
    QKPrintTemplate *printTemplate = selectedEntity();
    if (!printTemplate) {
        QApplication::beep();
        return;
    }
    for (QKPrintElement *element : printTemplate->elements())
        migrateElementToUSLetter(element);
    // The elements were changed directly in the template, so the paper has to be told to read them
    // again.
    _reloadElements();
}

void QKPrintEditorModule::_preview(QObject *)
{
    QKPrintTemplate *printTemplate = selectedEntity();
    if (!printTemplate) {
        QApplication::beep();
        return;
    }
    const std::optional<QList<QKObject *>> documents
        = documentsForTemplateType(account(), printTemplate->templateTypeNumber());
    // The template's type has no documents to choose from, so no sheet opens.
    if (!documents)
        return;
    if (documents->isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("There are no documents matching this template type."));
        alert.setInformativeText(Localized("There is nothing to be previewed..."));
        alert.addOKButton();
        alert.beginSheetModal(view()->window());
        return;
    }
    askForDocumentToPreview(printTemplate, *documents);
}

void QKPrintEditorModule::askForDocumentToPreview(QKPrintTemplate *shownTemplate, const QList<QKObject *> &documents)
{
    QList<QAction *> items;
    for (QKObject *document : documents) {
        auto *item = new QAction(document->title() + QStringLiteral(" - ") + document->subtitle());
        // Stored as a plain QObject pointer because the callback reads it back as that type; a
        // QVariant holding another pointer type might not convert.
        item->setData(QVariant::fromValue(static_cast<QObject *>(document)));
        items << item;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Please select the document to be used for the preview:"));
    QPointer<QKPopUpButton> chooser = alert.createAccessoryPopUpButton(items);
    chooser->setObjectName(QStringLiteral("documentPopUpButton"));
    alert.addButton(Localized("Preview"));
    alert.addCancelButton();
    QPointer<QKPrintEditorModule> self = this;
    QPointer<QKPrintTemplate> printTemplate = shownTemplate;
    alert.beginSheetModal(view()->window(), [self, printTemplate, chooser](int response) {
        // Here the confirming button comes first, the reverse of the clear and replace sheets, so
        // FirstButtonReturn is the one that goes on.
        if (!self || !printTemplate || response != QKAlert::FirstButtonReturn || !chooser || !chooser->selectedItem())
            return;
        // QKPrintableObject is reached from the QObject by a run-time cast; a document that does
        // not implement it gives null and the preview ends.
        auto *object = dynamic_cast<QKPrintableObject *>(chooser->selectedItem()->data().value<QObject *>());
        if (!object)
            return;
        const QKPrintSetup setup(object);
        // An object for which no template type is allowed cannot be printed, so this is reported
        // instead of opening a preview.
        if (setup.allowedTemplateTypeNumbers().isEmpty()) {
            QKAlert refused;
            refused.setMessageText(Localized("This type of print is not supported."));
            refused.addOKButton();
            refused.beginSheetModal(self->view()->window());
            return;
        }
        QKPrinter::openInPreview(setup, printTemplate, self->view()->window());
    });
}

void QKPrintEditorModule::makeDefault(QObject *)
{
    if (QKPrintTemplate *printTemplate = selectedEntity())
        account()->printPreferences()->makeDefault(printTemplate);
}

// Gives the default role back to the built-in template by clearing the flag of the custom default
// of the selected template's type. That may be another template than the selected one; without a
// custom default nothing changes.
void QKPrintEditorModule::makeDefaultTemplateDefault(QObject *)
{
    QKPrintTemplate *printTemplate = selectedEntity();
    if (!printTemplate)
        return;
    if (QKPrintTemplate *current
        = account()->printPreferences()->customDefaultTemplateOfType(printTemplate->templateType()))
        current->setIsDefault(false);
}

QList<std::shared_ptr<QKToolbarItem>> QKPrintEditorModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    QPointer<QKPrintEditorModule> self = this;
    // Wraps a module method as a button action, passing the button on as the sender. The guarded
    // pointer makes a click do nothing if the toolbar outlives the module.
    auto item = [self](const QString &title, const QString &icon, void (QKPrintEditorModule::*action)(QObject *)) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(icon), [self, action](QKToolbarItem *, QToolButton *button) {
                if (self)
                    (self.data()->*action)(button);
            });
    };
    // Like the one above, for methods of the paper view. The paper is looked up at the click, so
    // the toolbar may be built before the detail view.
    auto canvasItem = [self](const QString &title, const QString &icon, void (QKPaperView::*action)()) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(icon), [self, action](QKToolbarItem *, QToolButton *) {
                if (self && self->_paperView)
                    (self->_paperView.data()->*action)();
            });
    };
    QList<std::shared_ptr<QKToolbarItem>> items;
    if (QKAppSetup::isRunningInDebugMode())
        items << item(Localized("Migrate to US Letter..."), QStringLiteral("DefaultTemplate"),
            &QKPrintEditorModule::_migrateToUSLetter);
    items << item(Localized("Clear Template..."), QStringLiteral("Trash"), &QKPrintEditorModule::_clearTemplate)
          << item(Localized("Default Template..."), QStringLiteral("DefaultTemplate"),
                 &QKPrintEditorModule::_loadDefaultTemplate)
          << canvasItem(Localized("Send to Back"), QStringLiteral("SendToBack"), &QKPaperView::sendBack)
          << canvasItem(Localized("Send Backward"), QStringLiteral("SendBackward"), &QKPaperView::sendBackward)
          << canvasItem(Localized("Bring to Front"), QStringLiteral("BringToFront"), &QKPaperView::sendFront)
          << canvasItem(Localized("Bring Forward"), QStringLiteral("BringForward"), &QKPaperView::sendForward)
          << canvasItem(Localized("Duplicate"), QStringLiteral("DuplicateElement"), &QKPaperView::duplicate)
          << item(Localized("Substitute Font"), QStringLiteral("Font"), &QKPrintEditorModule::_substituteFontForFont)
          << item(Localized("Preview"), QStringLiteral("Print"), &QKPrintEditorModule::_preview);
    // Only the newest toolbar's items are tracked. They are recorded before
    // updateTemplateCommands, which sets their first enabled state; the returned list is what
    // holds them strongly.
    m_toolbarItems.clear();
    for (const std::shared_ptr<QKToolbarItem> &built : std::as_const(items))
        m_toolbarItems << built;
    updateTemplateCommands();
    return items;
}

void QKPrintEditorModule::_substituteFontForFont(QObject *)
{
    QKPrintTemplate *printTemplate = selectedEntity();
    if (!printTemplate) {
        QApplication::beep();
        return;
    }
    // A controller that is still set means its sheet is open, so a second request is ignored until
    // fontSubstitutionWindowControllerDidClose resets it.
    if (_fontSubstitutionWindowController)
        return;
    _fontSubstitutionWindowController
        = QKFontSubstitutionWindowController::fontSubstitutionWindowControllerWithPrintTemplate(
            printTemplate, view()->window());
    // Set before the sheet begins, so that its closing is reported to this module.
    _fontSubstitutionWindowController->setDelegate(this);
    _fontSubstitutionWindowController->beginSheet();
}

void QKPrintEditorModule::fontSubstitutionWindowControllerDidClose(QKFontSubstitutionWindowController *)
{
    // Allows the next font substitution; without this reset the toolbar button would have no
    // effect after the first sheet.
    _fontSubstitutionWindowController = nullptr;
}
