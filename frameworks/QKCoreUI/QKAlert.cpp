/*
 * Presents a QMessageBox whose buttons answer by the order in which they were added. The box and
 * its state live in a shared Private, which a sheet's completion also holds, so a QKAlert may be
 * destroyed while its sheet is open. Both ways of running call prepare() first, which settles
 * buttons, icon and accessory; runModal() then blocks, while beginSheetModal() reports through the
 * completion. The variants with a text install a line edit as the accessory and turn the response
 * into its text or nothing.
 */
#include "QKCoreUI/QKAlert.h"

#include "QKCore/Localized.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/QKWindowController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {

const char *const DestructiveProperty = "hasDestructiveAction";

// QMessageBox with AppKit's keys: Escape only answers a Cancel button, and an alert without
// one cannot be closed without choosing a button.
class AlertBox : public QMessageBox
{
public:
    // Null when the alert has no Cancel button; the two handlers below and the escape button set
    // in prepare() depend on it.
    QPointer<QPushButton> cancelButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            // Goes through click(), so the box records the button as clicked and response() can
            // find it. Without a Cancel button the key is swallowed.
            if (cancelButton && cancelButton->isEnabled())
                cancelButton->click();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Once a button has been clicked, closing is let through. With a Cancel button,
        // QMessageBox handles the close using the escape button.
        if (!clickedButton() && !cancelButton) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// Qt reads a single "&" in a button's text as a shortcut marker; "Save & Quit" becomes "Save &&
// Quit" and is shown with one "&".
QString literalTitle(const QString &title)
{
    QString escaped = title;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// State shared by the alert and its sheet completions; whoever drops the last reference schedules
// the box for deletion.
struct QKAlert::Private
{
    QPointer<AlertBox> box;
    // The same box as a plain object: the last reference can go while the box is being
    // destroyed (a sheet's completion among its children), when it is no AlertBox any more.
    QPointer<QObject> boxObject;
    // In the order added, which fixes the response codes. A button deleted elsewhere turns null
    // and is skipped, so the ones after it move down by one.
    QList<QPointer<QPushButton>> buttons;
    QPointer<QWidget> accessory;
    QPointer<QLineEdit> textField;
    Style style = Style::Warning;
    bool customIcon = false;

    Private()
        : box(new AlertBox)
        , boxObject(box.data())
    {
        // Messages can contain file names or other text with "<" in it; plain text shows them as
        // written.
        box->setTextFormat(Qt::PlainText);
        box->setWindowTitle(QApplication::applicationDisplayName());
        // This is the name Qt gives the message label internally. If it is not found, the text
        // merely stays in normal weight.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
    }

    ~Private()
    {
        if (boxObject)
            boxObject->deleteLater();
    }

    QList<QPushButton *> liveButtons() const
    {
        QList<QPushButton *> list;
        for (const QPointer<QPushButton> &button : buttons) {
            if (button)
                list.append(button);
        }
        return list;
    }

    int response() const
    {
        const QList<QPushButton *> list = liveButtons();
        // With "Delete" added first and "Cancel" second, clicking Cancel gives
        // AlertFirstButtonReturn + 1. No clicked button gives index -1 and so the abort response.
        const int index = int(list.indexOf(qobject_cast<QPushButton *>(box->clickedButton())));
        return index < 0 ? QKApplication::ModalResponseAbort : QKApplication::AlertFirstButtonReturn + index;
    }

    // Runs from prepare(), so the style may be set at any time before the alert is shown. Styles
    // other than Critical share the application's icon.
    void applyIcon()
    {
        if (customIcon)
            return;
        if (style == Style::Critical) {
            box->setIcon(QMessageBox::Warning);
            return;
        }
        QIcon icon = QKImage::exists(QStringLiteral("AppIcon")) ? QKImage::named(QStringLiteral("AppIcon"))
                                                                : QApplication::windowIcon();
        if (icon.isNull())
            box->setIcon(QMessageBox::Information);
        else
            box->setIconPixmap(icon.pixmap(64, 64));
    }

    void placeAccessory()
    {
        if (!accessory)
            return;
        auto *grid = qobject_cast<QGridLayout *>(box->layout());
        auto *buttonBox = box->findChild<QDialogButtonBox *>();
        // An accessory already in the grid stays put, so running the alert again does not push the
        // buttons down another row.
        if (!grid || !buttonBox || grid->indexOf(accessory) >= 0)
            return;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(buttonBox), &row, &column, &rowSpan, &columnSpan);
        int textColumn = 1;
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            int r = 0, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(label), &r, &textColumn, &rs, &cs);
        }
        // The accessory takes over the button box's row and the button box moves one down: from
        // row 3, the accessory lands in 3 and the buttons in 4. It starts at the text's column,
        // leaving the icon's column free.
        grid->removeWidget(buttonBox);
        grid->addWidget(accessory, row, textColumn, 1, grid->columnCount() - textColumn);
        grid->addWidget(buttonBox, row + 1, 0, 1, grid->columnCount());
        accessory->show();
    }

    // Buttons go in reversed, so the first button is the rightmost, as on the Mac.
    void prepare()
    {
        if (buttons.isEmpty() || liveButtons().isEmpty())
            addButton(Localized("OK"));
        // Taking the buttons out and adding them again gives the same order on each run.
        // removeButton() does not delete them, and the shared ActionRole keeps the button box from
        // grouping them by role.
        const QList<QPushButton *> list = liveButtons();
        for (QPushButton *button : list)
            box->removeButton(button);
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            box->addButton(*it, QMessageBox::ActionRole);
        for (QPushButton *button : list) {
            // An auto-default button would take over Return on gaining focus; with this off,
            // Return stays with the first button.
            button->setAutoDefault(false);
            button->setDefault(false);
        }
        list.first()->setDefault(true);
        // Set after the buttons are back in, since QMessageBox takes only a button it contains.
        box->setDefaultButton(list.first());
        box->setEscapeButton(box->cancelButton.data());
        applyIcon();
        // Comes after the buttons and icon, because it reads the positions from the layout as it
        // then stands.
        placeAccessory();
        if (textField) {
            textField->setFocus();
            textField->selectAll();
        }
    }

    QPushButton *addButton(const QString &title)
    {
        auto *button = new QPushButton(literalTitle(title));
        box->addButton(button, QMessageBox::ActionRole);
        buttons.append(button);
        // Recognises Cancel by its title, in English or translated, and keeps the first match.
        if (!box->cancelButton && (title == QLatin1String("Cancel") || title == Localized("Cancel")))
            box->cancelButton = button;
        return button;
    }

    void useTextField(const QString &text, bool secure)
    {
        auto *field = new QLineEdit(box);
        field->setText(text);
        field->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
        field->setMinimumWidth(240);
        // The box shows one accessory at a time; deleting the old one also clears the QPointers to
        // it.
        if (accessory)
            delete accessory.data();
        accessory = field;
        textField = field;
    }

    // The alert stays without a parent widget, so a window that closes while the alert runs
    // cannot take it along; it only stacks above and centres on the window in front.
    void placeOverActiveWindow()
    {
        QWidget *active = QApplication::activeWindow();
        // Another alert in front is not used as an anchor, nor is a hidden window.
        if (!active || dynamic_cast<AlertBox *>(active) || !active->isVisible())
            return;
        // Centring needs the final size: a 300 by 120 box over a frame centred at (500, 400) goes
        // to (350, 340).
        box->adjustSize();
        const QRect frame = active->frameGeometry();
        box->move(frame.center() - QPoint(box->width() / 2, box->height() / 2));
        // Asking for the id creates the native window; before that windowHandle() is null and
        // there is nothing to set the transient parent on.
        box->winId();
        if (QWindow *handle = box->windowHandle())
            handle->setTransientParent(active->windowHandle());
    }
};

QKAlert::QKAlert()
    : d(std::make_shared<Private>())
{ }

QKAlert::QKAlert(const QKError &error)
    : QKAlert()
{
    setMessageText(error.localizedDescription());
    setInformativeText(error.localizedFailureReason());
    addOKButton();
}

QKAlert::~QKAlert() = default;
// A moved-from alert has no Private, so it may only be destroyed or assigned to.
QKAlert::QKAlert(QKAlert &&other) noexcept = default;
QKAlert &QKAlert::operator=(QKAlert &&other) noexcept = default;

QString QKAlert::messageText() const
{
    return d->box->text();
}

void QKAlert::setMessageText(const QString &text)
{
    d->box->setText(text);
}

QString QKAlert::informativeText() const
{
    return d->box->informativeText();
}

void QKAlert::setInformativeText(const QString &text)
{
    d->box->setInformativeText(text);
}

QKAlert::Style QKAlert::alertStyle() const
{
    return d->style;
}

void QKAlert::setAlertStyle(Style style)
{
    d->style = style;
}

void QKAlert::setIcon(const QIcon &icon)
{
    // A null icon gives the choice back to the style, which takes effect at the next prepare().
    d->customIcon = !icon.isNull();
    if (d->customIcon)
        d->box->setIconPixmap(icon.pixmap(64, 64));
}

QPushButton *QKAlert::addButton(const QString &title)
{
    return d->addButton(title);
}

QPushButton *QKAlert::addOKButton()
{
    return d->addButton(Localized("OK"));
}

QPushButton *QKAlert::addCancelButton()
{
    QPushButton *button = d->addButton(Localized("Cancel"));
    // Replaces a button that addButton() had already taken for Cancel by its title.
    d->box->cancelButton = button;
    return button;
}

QList<QPushButton *> QKAlert::buttons() const
{
    return d->liveButtons();
}

// Changes the look and a property that hasDestructiveAction() reads back; the default button and
// the response codes are unaffected.
void QKAlert::setHasDestructiveAction(QPushButton *button, bool destructive)
{
    if (!button)
        return;
    button->setProperty(DestructiveProperty, destructive);
    QPalette palette = button->palette();
    const QColor text
        = destructive ? QColor(0xd7, 0x00, 0x15) : QApplication::palette(button).color(QPalette::ButtonText);
    palette.setColor(QPalette::ButtonText, text);
    button->setPalette(palette);
}

bool QKAlert::hasDestructiveAction(const QPushButton *button)
{
    return button && button->property(DestructiveProperty).toBool();
}

QWidget *QKAlert::accessoryView() const
{
    return d->accessory;
}

// The alert takes ownership: the view becomes a child of the box, and the one it replaces is
// deleted. Passing the current view again must return early, or it would be deleted and then used.
void QKAlert::setAccessoryView(QWidget *view)
{
    if (d->accessory == view)
        return;
    if (d->accessory)
        delete d->accessory.data();
    d->accessory = view;
    d->textField = nullptr;
    if (view)
        view->setParent(d->box);
}

QKPopUpButton *QKAlert::createAccessoryPopUpButton(const QList<QAction *> &menuItems)
{
    auto *button = new QKPopUpButton;
    button->setMinimumWidth(300);
    button->setItems(menuItems);
    setAccessoryView(button);
    return button;
}

QLineEdit *QKAlert::textField() const
{
    return d->textField;
}

int QKAlert::runModal()
{
    d->prepare();
    d->placeOverActiveWindow();
    d->box->setWindowModality(Qt::ApplicationModal);
    d->box->exec();
    // exec() runs an event loop in which the box can be destroyed, so it is checked before its
    // clicked button is read.
    return d->box ? d->response() : QKApplication::ModalResponseAbort;
}

void QKAlert::beginSheetModal(QWidget *window, std::function<void(int)> completion)
{
    d->prepare();
    std::shared_ptr<Private> shared = d;
    // The captured reference keeps the box alive until the completion is released. The sheet's own
    // result code is ignored, because the response comes from the clicked button's position.
    QKWindowController::beginSheet(d->box, window, [shared, completion = std::move(completion)](int) {
        if (completion)
            completion(shared->response());
    });
}

std::optional<QString> QKAlert::runModal(const QString &text, bool secure)
{
    d->useTextField(text, secure);
    // The first button with an empty field gives an empty string; any other outcome gives nullopt,
    // so callers can tell the two apart.
    if (runModal() == FirstButtonReturn)
        return d->textField ? d->textField->text() : QString();
    return std::nullopt;
}

void QKAlert::beginSheetModal(
    const QString &text, bool isSecure, QWidget *window, std::function<void(std::optional<QString>)> completion)
{
    d->useTextField(text, isSecure);
    std::shared_ptr<Private> shared = d;
    // The text is read when the sheet ends, not now, so it is what the user left in the field.
    beginSheetModal(window, [shared, completion = std::move(completion)](int response) {
        if (!completion)
            return;
        if (response == FirstButtonReturn)
            completion(shared->textField ? shared->textField->text() : QString());
        else
            completion(std::nullopt);
    });
}

QMessageBox *QKAlert::window() const
{
    return d->box;
}
