/*
 * Edits the two document images and the two print choices of the bound account. An image travels
 * from a button through a select slot, _selectPicture and readImageFile into the preferences,
 * whose change signal brings it back to showPreviews. The pop-ups take another way: reloadPopUps
 * binds them to key paths of the pane. On a change of account accountDidChange redoes the signal
 * connections, the previews and the bindings. Since that may happen without a content view, the
 * refresh helpers skip widgets that are still null.
 */
#include "ui/controllers/preferences/QKPrintingPreferencePaneViewController.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "ui/controls/popup_buttons/QKBuiltInTemplateStylesPopUpButton.h"
#include "ui/controls/popup_buttons/QKPaperSizesPopUpButton.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The size is shared by the fixed label and by showImage, which scales pictures to fit inside it.
constexpr QSize previewSize(220, 110);

QLabel *previewLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(previewSize);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAutoFillBackground(true);
    return label;
}

// Accepts a null label, because accountDidChange refreshes the previews whether or not the content
// view has been built.
void showImage(QLabel *label, const QByteArray &data)
{
    if (!label)
        return;
    QPixmap pixmap;
    if (!data.isEmpty() && pixmap.loadFromData(data)) {
        // The 8 pixels taken off keep the picture clear of the frame, so it must fit 212 x 102. A
        // 1000 x 500 image is limited by its height and becomes 204 x 102. Smaller images are
        // enlarged to the same bounds.
        label->setPixmap(pixmap.scaled(previewSize - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // Reached for empty bytes and also for bytes that do not decode, so both look the same to the
    // user.
    label->setPixmap(QPixmap());
    label->setText(Localized("No Image"));
}

// Both paths start at the pane, which reloadPopUps passes as the bound object; hence the leading
// "account".
const QString paperSizeKeyPath = QStringLiteral("account.printPreferences.paperSizeType");
const QString templateStyleKeyPath = QStringLiteral("account.printPreferences.builtInTemplateStyle");

} // namespace

// The default chooser returns an empty URL when the dialog is cancelled, which _selectPicture
// takes as no choice.
QKPrintingPreferencePaneViewController::QKPrintingPreferencePaneViewController(QObject *parent)
    : QKAccountBoundPreferencePaneViewController(QStringLiteral("QKPrintingPreferencePaneViewController"), parent)
    , m_fileChooser([](QWidget *window) { return QFileDialog::getOpenFileUrl(window, Localized("Choose an Image")); })
{ }

QString QKPrintingPreferencePaneViewController::paneName() const
{
    return Localized("Printing");
}

QIcon QKPrintingPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("PrintPreferences"));
}

// Builds the widgets and then fills them itself, since the account may have been set before the
// view was asked for. The change signals of the preferences are not connected here but in
// connectPreferences.
QWidget *QKPrintingPreferencePaneViewController::createContentView(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *images = new QGroupBox(Localized("Images on Documents"), content);
    auto *grid = new QGridLayout(images);
    grid->setHorizontalSpacing(16);
    // Both image columns share this builder; the member pointers say which slots its buttons call.
    // The builder captures by reference because it runs only within this method. The click
    // handlers outlive it, so they copy the slot pointer and the button.
    const auto addColumn = [&](int column, const QString &title, QLabel *preview, const QString &name,
                               void (QKPrintingPreferencePaneViewController::*select)(QObject *),
                               void (QKPrintingPreferencePaneViewController::*clear)(QObject *)) {
        grid->addWidget(new QLabel(title, images), 0, column);
        grid->addWidget(preview, 1, column);
        auto *buttons = new QHBoxLayout;
        auto *choose = new QPushButton(Localized("Choose..."), images);
        choose->setObjectName(name + QStringLiteral("ChooseButton"));
        connect(choose, &QPushButton::clicked, this, [this, select, choose] { (this->*select)(choose); });
        auto *remove = new QPushButton(Localized("Clear"), images);
        remove->setObjectName(name + QStringLiteral("ClearButton"));
        connect(remove, &QPushButton::clicked, this, [this, clear, remove] { (this->*clear)(remove); });
        buttons->addWidget(choose);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        grid->addLayout(buttons, 2, column);
    };
    m_logoPreview = previewLabel(images, QStringLiteral("logoPreview"));
    m_signaturePreview = previewLabel(images, QStringLiteral("signaturePreview"));
    addColumn(0, Localized("Company logo:"), m_logoPreview, QStringLiteral("logo"),
        &QKPrintingPreferencePaneViewController::selectLogoImage,
        &QKPrintingPreferencePaneViewController::clearLogoImage);
    addColumn(1, Localized("Signature:"), m_signaturePreview, QStringLiteral("signature"),
        &QKPrintingPreferencePaneViewController::selectSignatureImage,
        &QKPrintingPreferencePaneViewController::clearSignatureImage);
    // Column 2 holds no preview: it takes the spare width, so the two image columns stay together
    // at the left.
    grid->setColumnStretch(2, 1);
    // Shifting right by 20 bits turns bytes into whole megabytes: 2,097,152 becomes 2. The text
    // thus follows the constant, though a limit that is not a whole number of megabytes would be
    // shown rounded down.
    auto *limit = new QLabel(
        Localized("PNG, JPEG or another image file of at most %@ MB.", QString::number(MaximumImageFileSize >> 20)),
        images);
    limit->setWordWrap(true);
    grid->addWidget(limit, 3, 0, 1, 3);
    layout->addWidget(images);

    auto *paper = new QGroupBox(Localized("Paper"), content);
    auto *paperForm = new QFormLayout(paper);
    paperForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_paperSizePopUp = new QKPaperSizesPopUpButton(paper);
    m_paperSizePopUp->setObjectName(QStringLiteral("paperSizePopUp"));
    paperForm->addRow(Localized("Paper size:"), m_paperSizePopUp);
    m_templateStylePopUp = new QKBuiltInTemplateStylesPopUpButton(paper);
    m_templateStylePopUp->setObjectName(QStringLiteral("templateStylePopUp"));
    m_templateStylePopUp->setIconSize(QSize(32, 32));
    paperForm->addRow(Localized("Built-in template style:"), m_templateStylePopUp);
    // Each pop-up has its owner before awakeFromNib runs, and both are set up before reloadPopUps
    // binds them.
    for (QKRawValuePopUpButton *popUp : {m_paperSizePopUp, m_templateStylePopUp}) {
        popUp->setOwner(this);
        popUp->awakeFromNib();
    }
    reloadPopUps();
    layout->addWidget(paper);
    layout->addStretch(1);
    showPreviews();
    return content;
}

// The signals report only later changes, so the present values of the new account are fetched
// right after connecting.
void QKPrintingPreferencePaneViewController::accountDidChange()
{
    connectPreferences();
    showPreviews();
    reloadPopUps();
}

void QKPrintingPreferencePaneViewController::reloadPopUps()
{
    const std::pair<QKRawValuePopUpButton *, QString> popUps[]
        = {{m_paperSizePopUp, paperSizeKeyPath}, {m_templateStylePopUp, templateStyleKeyPath}};
    for (const auto &[popUp, keyPath] : popUps) {
        // The pop-ups are null until createContentView has made them; it calls this method again
        // once they exist.
        if (!popUp)
            continue;
        if (account()) {
            // Reloads the items and shows the stored choice.
            popUp->bindSelectedValue(this, keyPath);
            continue;
        }
        // Without an account the pop-up offers nothing, not the last account's choice.
        popUp->bindSelectedValue(nullptr, QString());
        // The list is kept before setItems empties the pop-up, as the actions could not be found
        // through it afterwards.
        const QList<QAction *> items = popUp->itemArray();
        popUp->setItems({});
        for (QAction *item : items) {
            // Only actions parented to the pop-up are destroyed here; others belong to someone
            // else. The deletion is deferred to the event loop, so an action still in use by the
            // current call stays valid.
            if (item->parent() == popUp)
                item->deleteLater();
        }
    }
}

// Can be called repeatedly: the old connections go first, so neither the previous account nor a
// second call for the same one causes extra refreshes. Without preferences the list simply stays
// empty.
void QKPrintingPreferencePaneViewController::connectPreferences()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_preferencesConnections))
        disconnect(connection);
    m_preferencesConnections.clear();
    if (FimboCore::QKPreferences *current = preferences()) {
        m_preferencesConnections << connect(current, &FimboCore::QKPreferences::companyLogoImageDataChanged, this,
            &QKPrintingPreferencePaneViewController::showPreviews);
        m_preferencesConnections << connect(current, &FimboCore::QKPreferences::signatureImageDataChanged, this,
            &QKPrintingPreferencePaneViewController::showPreviews);
    }
}

// Reads both images afresh from the current preferences, whichever of the two signals called it.
// No preferences means empty bytes, which showImage turns into its text.
void QKPrintingPreferencePaneViewController::showPreviews()
{
    FimboCore::QKPreferences *current = preferences();
    showImage(m_logoPreview, current ? current->companyLogoImageData() : QByteArray());
    showImage(m_signaturePreview, current ? current->signatureImageData() : QByteArray());
}

// Checks from cheap to costly: local and readable, then size, then a full decode. On success
// `message` is left untouched.
std::optional<QByteArray> QKPrintingPreferencePaneViewController::readImageFile(const QUrl &url, QString *message)
{
    // Every refusal goes through here, so a caller may pass a null `message` if it does not want
    // the reason.
    const auto refuse = [message](const QString &text) -> std::optional<QByteArray> {
        if (message)
            *message = text;
        return std::nullopt;
    };
    QFile file(url.toLocalFile());
    if (!url.isLocalFile() || !file.open(QIODevice::ReadOnly))
        return refuse(Localized("This is not a valid image file."));
    // Read at most one byte past the limit, so that a huge file is never loaded whole.
    QByteArray data = file.read(MaximumImageFileSize + 1);
    // A file of exactly 2,097,152 bytes passes. A larger one yields 2,097,153 bytes from the read,
    // which is enough to refuse it without knowing its real size.
    if (data.size() > MaximumImageFileSize)
        return refuse(Localized("The image file is larger than %@ MB.", QString::number(MaximumImageFileSize >> 20)));
    // The reader works on the bytes in memory; what is returned is the file's own content, not a
    // re-encoded image.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // canRead judges by the beginning of the data, so the image is also decoded in full to refuse
    // a file that is broken further on.
    if (!reader.canRead() || reader.read().isNull())
        return refuse(Localized("This is not a valid image file."));
    return data;
}

std::optional<QByteArray> QKPrintingPreferencePaneViewController::_selectPicture()
{
    // An unset chooser counts as cancelled; calling an empty std::function would throw.
    const QUrl url = m_fileChooser ? m_fileChooser(sheetWindow()) : QUrl();
    if (url.isEmpty())
        return std::nullopt;
    QString message;
    std::optional<QByteArray> data = readImageFile(url, &message);
    // Only a refused file is reported. Cancelling has already returned above, without a message.
    if (!data) {
        QKAlert alert;
        alert.setMessageText(message);
        alert.addOKButton();
        if (QWidget *window = sheetWindow())
            alert.beginSheetModal(window);
        else
            alert.runModal();
    }
    return data;
}

void QKPrintingPreferencePaneViewController::selectLogoImage(QObject *sender)
{
    Q_UNUSED(sender)
    // The image goes to the account it was chosen for, even if the window followed another meanwhile.
    QPointer<FimboCore::QKPreferences> target = preferences();
    // Checked before the dialog opens, so the user is not asked for a file that has nowhere to go.
    if (!target) {
        QApplication::beep();
        return;
    }
    const std::optional<QByteArray> data = _selectPicture();
    // `target` is tested again because the preferences may have been destroyed while the dialog
    // was open; the QPointer is null then. The preview is not refreshed here but through
    // companyLogoImageDataChanged.
    if (data && target)
        target->setCompanyLogoImageData(*data);
}

void QKPrintingPreferencePaneViewController::selectSignatureImage(QObject *sender)
{
    Q_UNUSED(sender)
    // The image goes to the account it was chosen for, even if the window followed another meanwhile.
    QPointer<FimboCore::QKPreferences> target = preferences();
    if (!target) {
        QApplication::beep();
        return;
    }
    const std::optional<QByteArray> data = _selectPicture();
    // Same second test as for the logo: the choice is dropped if its preferences are gone by now.
    if (data && target)
        target->setSignatureImageData(*data);
}

// Empty bytes stand for "no image", as showImage reads them. Without an account this does nothing,
// and unlike the select slots it does not beep.
void QKPrintingPreferencePaneViewController::clearLogoImage(QObject *sender)
{
    Q_UNUSED(sender)
    if (FimboCore::QKPreferences *current = preferences())
        current->setCompanyLogoImageData(QByteArray());
}

void QKPrintingPreferencePaneViewController::clearSignatureImage(QObject *sender)
{
    Q_UNUSED(sender)
    if (FimboCore::QKPreferences *current = preferences())
        current->setSignatureImageData(QByteArray());
}
