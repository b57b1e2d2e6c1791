/*
 * Builds a settings form for an element out of its Qt properties, so an element class needs no
 * panel code of its own. loadView() walks the properties, addPropertyRow() chooses a row by name
 * and type, and the row's widget reads the property and writes user changes straight back. Rows
 * that can hold unfinished typing add a closure to m_commits, and commitEditing() runs these
 * before the panel goes away. Fonts are edited through the shared font panel and images through a
 * file dialog.
 */
#include "ui/modules/printeditor/settings/QKPrintElementSettingsViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKPrintableGeneralField.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/modules/printeditor/fields/QKAttributedStringWithAttachmentsTransformer.h"
#include "ui/modules/printeditor/fields/QKFieldTextObject.h"
#include "ui/modules/printeditor/fonts/QKFontManager.h"
#include "ui/modules/printeditor/fonts/QKFontTransformer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The labels of the element properties a panel shows.
QString labelFor(const QByteArray &name)
{
    if (name == "x")
        return Localized("X");
    if (name == "y")
        return Localized("Y");
    if (name == "width")
        return Localized("Width");
    if (name == "height")
        return Localized("Height");
    if (name == "text")
        return Localized("Text");
    if (name == "alignment")
        return Localized("Alignment");
    if (name == "textColor")
        return Localized("Text Colour");
    if (name == "font")
        return Localized("Font");
    if (name == "titleFont")
        return Localized("Title Font");
    if (name == "valueFont")
        return Localized("Value Font");
    if (name == "headerFont")
        return Localized("Header Font");
    if (name == "itemFont")
        return Localized("Item Font");
    if (name == "addressType")
        return Localized("Address");
    if (name == "documentField")
        return Localized("Field");
    if (name == "fieldTitle")
        return Localized("Title");
    if (name == "showsTitle")
        return Localized("Show Title");
    if (name == "showsVATColumns")
        return Localized("Show VAT Columns");
    if (name == "showsVATSummary")
        return Localized("Show VAT Summary");
    if (name == "strokeColor")
        return Localized("Line Colour");
    if (name == "fillColor")
        return Localized("Fill Colour");
    if (name == "color")
        return Localized("Colour");
    if (name == "lineWidth")
        return Localized("Line Width");
    if (name == "cornerRadius")
        return Localized("Corner Radius");
    if (name == "showsPageNumbers")
        return Localized("Show Page Numbers");
    if (name == "customFieldName")
        return Localized("Custom Field");
    if (name == "imageSource")
        return Localized("Image");
    if (name == "keepsAspectRatio")
        return Localized("Keep Aspect Ratio");
    if (name == "qrCodeFormat")
        return Localized("QR Code Format");
    if (name == "bandHeight")
        return Localized("Band Height");
    // A property without an entry above still gets a row, labelled with its raw name; a new
    // property needs a line here for a translated label.
    return QString::fromLatin1(name);
}

// One pop-up entry: the title is shown, the value is what is written to the property. The pop-up
// finds its current entry by value, so the order of entries is free.
struct Choice
{
    QString title;
    int value;
};

// The pop-up choices of a whole-number property; none where it is a plain number.
QList<Choice> choicesFor(const QByteArray &name)
{
    if (name == "documentField") {
        QList<Choice> fields;
        // The value is the field's own number, not its place in the list, so reordering the fields
        // does not change what an element refers to.
        for (QKPrintableDocumentField field : QKPrintableDocumentFieldAllCases())
            fields.append({QKPrintableDocumentFieldLocalizedName(field), int(field)});
        return fields;
    }
    if (name == "alignment")
        return {{Localized("Left"), 0}, {Localized("Centre"), 1}, {Localized("Right"), 2}, {Localized("Justified"), 3}};
    if (name == "addressType")
        return {{Localized("Customer"), int(QKAddressElement::Customer)},
            {Localized("Supplier"), int(QKAddressElement::Supplier)}};
    if (name == "imageSource")
        return {{Localized("Own Image"), int(QKImageElement::OwnImage)},
            {Localized("Company Logo"), int(QKImageElement::CompanyLogo)},
            {Localized("Signature"), int(QKImageElement::Signature)}};
    if (name == "qrCodeFormat")
        return {{Localized("Automatic"), int(QKQRCodeElement::Automatic)},
            {Localized("QR Platba (Czech)"), int(QKQRCodeElement::SPD)},
            {Localized("PAY by square"), int(QKQRCodeElement::PayBySquare)},
            {Localized("EPC (SEPA)"), int(QKQRCodeElement::EPC)}};
    // An empty list tells addIntegerRow() to build a number box instead of a pop-up.
    return {};
}

void setColorButton(QPushButton *button, const QColor &color)
{
    // The text includes the opacity while the background leaves it out: half-transparent red reads
    // "#80ff0000" on plain #ff0000. The lightness picks a readable text colour, black on white and
    // white on black. An invalid colour reads "None" and drops the style.
    button->setText(color.isValid() ? color.name(QColor::HexArgb) : Localized("None"));
    button->setStyleSheet(color.isValid()
            ? QStringLiteral("QPushButton { border: 1px solid #888; background: %1; color: %2; }")
                  .arg(color.name(), color.lightness() > 128 ? QStringLiteral("black") : QStringLiteral("white"))
            : QString());
}

} // namespace

// A null element is accepted: it gives an empty nib name here and an empty form in loadView().
QKPrintElementSettingsViewController::QKPrintElementSettingsViewController(QKPrintElement *element, QObject *parent)
    : QKViewController(element ? element->settingsNibName() : QString(), parent)
    , m_element(element)
{ }

QKPrintElementSettingsViewController::~QKPrintElementSettingsViewController()
{
    // The font panel's action captures this controller, so the panel must let go of it before it
    // is destroyed.
    QKFontManager::sharedFontManager()->clearTarget(this);
}

// Number boxes and text fields hand over their value only on Enter or on losing focus, so text
// still being typed is written here. The closures run in the order of their rows, and the null
// error reports that none refused. Switches, colours, fixed pop-ups and the text view write at
// once and need no closure.
QKError QKPrintElementSettingsViewController::commitEditing()
{
    for (const auto &commit : std::as_const(m_commits))
        commit();
    return {};
}

void QKPrintElementSettingsViewController::viewWillDisappear()
{
    // Last moment to save unfinished typing while the widgets still exist; the result cannot stop
    // the view from going.
    const QKError ignored = commitEditing();
    Q_UNUSED(ignored);
}

QWidget *QKPrintElementSettingsViewController::loadView()
{
    auto *view = new QWidget();
    auto *form = new QFormLayout(view);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // In a narrow panel a field too wide beside its label goes below it.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    if (!m_element)
        return view;
    const QMetaObject *meta = m_element->metaObject();
    // Starting at the element class's own offset skips what QObject declares, such as objectName.
    // Base class properties have lower indexes, so the common rows come before those of the
    // concrete element.
    for (int index = QKPrintElement::staticMetaObject.propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        const QByteArray name = property.name();
        // Raw image bytes have no editable row; the buttons added after the loop stand in for it.
        if (name == "printTemplate" || name == "imageData")
            continue;
        addPropertyRow(form, view, property);
    }
    if (meta->indexOfProperty("imageData") >= 0)
        addImageButtons(form, view);
    return view;
}

// The order of the tests matters. Font properties come before the check for a setter, because the
// font object is changed in place and the property itself is never written. The custom field name
// comes before the plain string test, which could otherwise claim it. A property whose type
// matches no branch gets no row.
void QKPrintElementSettingsViewController::addPropertyRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property)
{
    const QByteArray name = property.name();
    const QString label = labelFor(name);
    const QMetaType type = property.metaType();
    // A "text" property of another element class falls through to the ordinary rows.
    if (name == "text" && qobject_cast<QKTextElement *>(m_element.data())) {
        addTextRows(form, view, property, label);
        return;
    }
    if (type == QMetaType::fromType<QKFont *>()) {
        addFontRow(form, view, property, label);
        return;
    }
    if (!property.isWritable())
        return;
    if (type == QMetaType::fromType<qreal>())
        addPointsRow(form, view, property, label);
    else if (type == QMetaType::fromType<bool>())
        addSwitchRow(form, view, property, label);
    else if (type == QMetaType::fromType<QColor>())
        addColorRow(form, view, property, label);
    else if (type == QMetaType::fromType<int>())
        addIntegerRow(form, view, property, label);
    else if (name == "customFieldName")
        addCustomFieldRow(form, view, property, label);
    else if (type == QMetaType::fromType<QString>())
        addTextFieldRow(form, view, property, label);
}

void QKPrintElementSettingsViewController::addTextRows(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    m_textView = new QTextEdit(view);
    m_textView->setObjectName(QStringLiteral("textView"));
    // Pasted text loses its formatting, leaving plain characters.
    m_textView->setAcceptRichText(false);
    m_textView->setMinimumHeight(90);
    // The document is filled before textChanged is connected, so showing the stored text does not
    // count as an edit.
    QKFieldTextObject::setAttributedText(m_textView->document(),
        QKAttributedStringWithAttachmentsTransformer::attributedText(property.read(m_element).toString()));
    connect(m_textView, &QTextEdit::textChanged, this, &QKPrintElementSettingsViewController::writeText);
    auto *insert = new QToolButton(view);
    insert->setObjectName(QStringLiteral("insertPlaceholderPopUpButton"));
    insert->setText(Localized("Insert Field"));
    insert->setPopupMode(QToolButton::InstantPopup);
    m_placeholderMenu = new QMenu(insert);
    fillPlaceholderMenu();
    insert->setMenu(m_placeholderMenu);
    form->addRow(label, m_textView);
    form->addRow(QString(), insert);
}

// Lists the document, preferences and general fields under their headings. Each entry remembers
// its field type and number, which together identify the placeholder it inserts into the text
// view.
void QKPrintElementSettingsViewController::fillPlaceholderMenu()
{
    // Section titles stay disabled: they cannot be chosen.
    auto section = [this](const QString &title) {
        QAction *heading = m_placeholderMenu->addAction(title);
        heading->setEnabled(false);
        m_placeholderMenu->addSeparator();
    };
    auto item = [this](QKFieldType type, int rawValue, const QString &title) {
        QAction *action = m_placeholderMenu->addAction(title);
        action->setData(rawValue);
        // Type, number and title are captured by value, because the helper's arguments are gone by
        // the time the user picks the entry.
        connect(action, &QAction::triggered, this, [this, type, rawValue, title] {
            if (!m_textView)
                return;
            // textCursor() returns a copy, so the cursor is set back to place the visible caret
            // after the insertion.
            QTextCursor cursor = m_textView->textCursor();
            // The number is narrowed to 16 bits, so field numbers must stay between -32768 and
            // 32767. The insertion changes the document and so reaches writeText() through
            // textChanged.
            QKFieldTextObject::insert(cursor, QKFieldTextAttachment(type, qint16(rawValue), title));
            m_textView->setTextCursor(cursor);
        });
    };
    section(Localized("Document Fields"));
    for (QKPrintableDocumentField field : QKPrintableDocumentFieldAllCases())
        item(QKFieldType::document, int(field), QKPrintableDocumentFieldLocalizedName(field));
    m_placeholderMenu->addSeparator();
    section(Localized("Preferences Fields"));
    for (QKPrintablePreferencesField field : QKPrintablePreferencesFieldAllValues())
        item(QKFieldType::preferences, int(field), QKPrintablePreferencesFieldLocalizedName(field));
    m_placeholderMenu->addSeparator();
    section(Localized("General Fields"));
    for (QKPrintableGeneralField field : QKPrintableGeneralFieldAllValues())
        item(QKFieldType::general, int(field), QKPrintableGeneralFieldLocalizedName(field));
}

void QKPrintElementSettingsViewController::addFontRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    // The row works on the font object behind the property; without one there is nothing to edit
    // and no row is added.
    auto *font = property.read(m_element).value<QKFont *>();
    if (!font)
        return;
    auto *button = new QPushButton(view);
    button->setObjectName(QString::fromLatin1(property.name()) + QStringLiteral("Button"));
    auto show = [button, font] { button->setText(QKFontTransformer().transformedValue(font->font()).toString()); };
    show();
    // Keeps the label in step when the font is changed from the font panel or elsewhere. The
    // button is the receiver, so the connection ends with it.
    connect(font, &QKFont::fontChanged, button, show);
    connect(button, &QPushButton::clicked, this, [this, font] { changeFont(font); });
    form->addRow(label, button);
}

void QKPrintElementSettingsViewController::addPointsRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    QKPrintElement *element = m_element;
    auto *spin = new QDoubleSpinBox(view);
    spin->setObjectName(QString::fromLatin1(property.name()));
    spin->setRange(0, 5000);
    spin->setDecimals(2);
    // Without this, typing 120 would write 1, 12 and 120 in turn and resize the element at each
    // key. The price is that typed text stays pending, hence the commit closure below.
    spin->setKeyboardTracking(false);
    // Formatting an empty value leaves just the translated unit as the suffix.
    spin->setSuffix(Localized("%@ pt", QString()));
    // The special text replaces the number at the box's minimum, so a band height of 0 reads
    // "Automatic".
    if (QByteArray(property.name()) == "bandHeight")
        spin->setSpecialValueText(Localized("Automatic"));
    // Set before the connection: the box rounds to two decimals, and a stored 12.348 shown as
    // 12.35 must not be written back.
    spin->setValue(property.read(element).toDouble());
    connect(spin, &QDoubleSpinBox::valueChanged, this, [element, property](double value) {
        // Adding 1 makes the fuzzy comparison usable near zero, where it would treat 0 and a tiny
        // rounding remainder as different. Equal values are not written, so the element gets no
        // needless change.
        if (!qFuzzyCompare(property.read(element).toDouble() + 1, value + 1))
            property.write(element, value);
    });
    // Follows changes made outside the box, such as dragging on the paper. Signals are blocked
    // meanwhile; otherwise an x of 10.004 would show as 10.00 and be written back as 10.
    auto refresh = [spin, element, property] {
        const QSignalBlocker blocker(spin);
        spin->setValue(property.read(element).toDouble());
    };
    // The points rows listen to all four geometry signals and reread their own property, so a
    // height that changes along with the width is shown too.
    QObject::connect(element, &QKPrintElement::xChanged, spin, refresh);
    QObject::connect(element, &QKPrintElement::yChanged, spin, refresh);
    QObject::connect(element, &QKPrintElement::widthChanged, spin, refresh);
    QObject::connect(element, &QKPrintElement::heightChanged, spin, refresh);
    // interpretText() takes over what is typed and emits valueChanged if the value differs, which
    // leads to the write above.
    m_commits << [spin] { spin->interpretText(); };
    form->addRow(label, spin);
}

void QKPrintElementSettingsViewController::addSwitchRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    QKPrintElement *element = m_element;
    // The label belongs to the box itself, so clicking the text toggles it as well, and the form's
    // label column stays empty.
    auto *check = new QCheckBox(label, view);
    check->setObjectName(QString::fromLatin1(property.name()));
    // Set before the connection, so showing the current state writes nothing.
    check->setChecked(property.read(element).toBool());
    connect(check, &QCheckBox::toggled, this, [element, property](bool on) { property.write(element, on); });
    form->addRow(QString(), check);
}

void QKPrintElementSettingsViewController::addColorRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    QKPrintElement *element = m_element;
    auto *button = new QPushButton(view);
    button->setObjectName(QString::fromLatin1(property.name()));
    setColorButton(button, property.read(element).value<QColor>());
    connect(button, &QPushButton::clicked, this, [button, element, property] {
        // The dialog blocks until it is closed and gives an invalid colour on Cancel; property and
        // button then stay as they were.
        const QColor chosen = QColorDialog::getColor(
            property.read(element).value<QColor>(), button, QString(), QColorDialog::ShowAlphaChannel);
        if (!chosen.isValid())
            return;
        property.write(element, chosen);
        setColorButton(button, chosen);
    });
    form->addRow(label, button);
}

void QKPrintElementSettingsViewController::addIntegerRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    QKPrintElement *element = m_element;
    const QList<Choice> choices = choicesFor(property.name());
    if (choices.isEmpty()) {
        auto *spin = new QSpinBox(view);
        spin->setObjectName(QString::fromLatin1(property.name()));
        spin->setRange(0, 1000);
        // Same rule as for points: no write for each typed digit, and the closure below picks up
        // pending text.
        spin->setKeyboardTracking(false);
        spin->setValue(property.read(element).toInt());
        connect(
            spin, &QSpinBox::valueChanged, this, [element, property](int value) { property.write(element, value); });
        m_commits << [spin] { spin->interpretText(); };
        form->addRow(label, spin);
        return;
    }
    auto *combo = new QComboBox(view);
    combo->setObjectName(QString::fromLatin1(property.name()));
    for (const Choice &choice : choices)
        combo->addItem(choice.title, choice.value);
    // findData() gives -1 for a value that has no entry, and the first entry is shown instead. The
    // property keeps its value: an alignment of 9 shows "Left" but stays 9 until the user picks.
    combo->setCurrentIndex(std::max(0, combo->findData(property.read(element).toInt())));
    // Unlike currentIndexChanged, activated comes from the user's choice and not from setting the
    // index in code.
    connect(combo, &QComboBox::activated, this,
        [combo, element, property](int index) { property.write(element, combo->itemData(index).toInt()); });
    form->addRow(label, combo);
}

void QKPrintElementSettingsViewController::addCustomFieldRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    // The account's custom fields to choose from; a name typed in is kept as well.
    QKPrintElement *element = m_element;
    auto *combo = new QComboBox(view);
    combo->setObjectName(QString::fromLatin1(property.name()));
    combo->setEditable(true);
    // Without an account the list is empty, but a name can still be typed.
    if (QKAccount *account = element->account()) {
        for (const QKCustomField *field : account->preferences()->customFields())
            combo->addItem(field->fieldName());
    }
    // An editable box takes a text that is not in its list, so a name missing from the account's
    // fields still shows.
    combo->setCurrentText(property.read(element).toString());
    auto write = [combo, element, property] {
        // Picking an entry, leaving the field and committing can all call this for the same text;
        // the comparison leaves one write.
        if (property.read(element).toString() != combo->currentText())
            property.write(element, combo->currentText());
    };
    connect(combo, &QComboBox::activated, this, write);
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, write);
    m_commits << write;
    form->addRow(label, combo);
}

void QKPrintElementSettingsViewController::addTextFieldRow(
    QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label)
{
    QKPrintElement *element = m_element;
    auto *field = new QLineEdit(view);
    field->setObjectName(QString::fromLatin1(property.name()));
    field->setText(property.read(element).toString());
    // Shared by the end of editing and the commit. The comparison keeps an untouched field from
    // writing its old text again.
    auto write = [field, element, property] {
        if (property.read(element).toString() != field->text())
            property.write(element, field->text());
    };
    connect(field, &QLineEdit::editingFinished, this, write);
    m_commits << write;
    form->addRow(label, field);
}

void QKPrintElementSettingsViewController::addImageButtons(QFormLayout *form, QWidget *view)
{
    auto *buttons = new QHBoxLayout();
    // The buttons reach the data by property name, so any element class that declares imageData
    // gets them without a cast.
    auto *choose = new QPushButton(Localized("Choose Image..."), view);
    choose->setObjectName(QStringLiteral("selectImageButton"));
    auto *clear = new QPushButton(Localized("Clear Image"), view);
    clear->setObjectName(QStringLiteral("clearImageButton"));
    connect(choose, &QPushButton::clicked, this, &QKPrintElementSettingsViewController::selectImage);
    connect(clear, &QPushButton::clicked, this, &QKPrintElementSettingsViewController::clearImage);
    buttons->addWidget(choose);
    buttons->addWidget(clear);
    form->addRow(QString(), buttons);
}

void QKPrintElementSettingsViewController::writeText()
{
    if (!m_textView || !m_element)
        return;
    // Runs at each change of the document: placeholders are turned back into their stored form
    // together with the text around them.
    const QString stored = QKAttributedStringWithAttachmentsTransformer::storedText(
        QKFieldTextObject::attributedText(m_textView->document()));
    // An unchanged text is not set again, which spares the element a needless update.
    if (auto *text = qobject_cast<QKTextElement *>(m_element.data()); text && text->text() != stored)
        text->setText(stored);
}

void QKPrintElementSettingsViewController::changeFont(QKFont *font)
{
    if (!font)
        return;
    // Set before the panel opens, because the action looks up this member at each change. Opening
    // another font row replaces both the member and the action, so the panel then edits that font
    // alone.
    m_editedFont = font;
    QKFontManager *manager = QKFontManager::sharedFontManager();
    // A copy from before the first change. Converting it anew each time means that going from 12
    // to 14 and then 18 points ends at 18, whatever the edited font holds in between.
    const QFont start = font->font();
    manager->orderFrontFontPanel(
        this,
        [this, start](const QFont &) {
            if (m_editedFont)
                m_editedFont->setFont(QKFontManager::sharedFontManager()->convertFont(start));
        },
        start);
}

// Hands back the file's bytes unchanged, not a re-encoded picture. Every refusal gives the same
// error and leaves the caller's data untouched.
QKError QKPrintElementSettingsViewController::readImageFile(const QString &path, QByteArray *data)
{
    const QKError refused(QStringLiteral("QKPrintElementSettingsErrorDomain"), 1,
        Localized("This is not a valid image file."), QString());
    QFile file(path);
    // The file size is checked before reading, so a huge file is not loaded into memory. A missing
    // file has size 0 and is refused by open().
    if (QFileInfo(path).size() > MaximumImageBytes || !file.open(QIODevice::ReadOnly))
        return refused;
    const QByteArray bytes = file.readAll();
    QImageReader reader(path);
    // The size comes from the image header, so the side limits apply before any pixels are
    // decoded. A format that does not report its size gives an invalid one and is refused.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.width() > MaximumImageSide || size.height() > MaximumImageSide)
        return refused;
    // A full decode comes last, since a cut-off file can still have a good header.
    if (reader.read().isNull())
        return refused;
    *data = bytes;
    return {};
}

void QKPrintElementSettingsViewController::selectImage()
{
    const QString path = QFileDialog::getOpenFileName(view());
    // The path is empty on Cancel. The element is checked after the dialog, because events go on
    // being handled while it is open and the element may have gone.
    if (path.isEmpty() || !m_element)
        return;
    QByteArray data;
    // The element is written only after the file has passed, so a refused file leaves the earlier
    // image in place.
    if (const QKError error = readImageFile(path, &data); !error.isNull()) {
        QKAlert alert;
        alert.setMessageText(Localized("This is not a valid image file."));
        alert.addOKButton();
        alert.runModal();
        return;
    }
    m_element->setProperty("imageData", data);
}

void QKPrintElementSettingsViewController::clearImage()
{
    // An empty array takes the place of the image data; other properties, such as the image
    // source, stay as they are.
    if (m_element)
        m_element->setProperty("imageData", QByteArray());
}
