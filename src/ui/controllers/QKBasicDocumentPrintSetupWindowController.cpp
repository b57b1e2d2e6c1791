/*
 * Builds the lower part of the print-setup window and carries its choices into the print setup.
 * addContent makes the controls and fills the language and code-format menus, whose entries are
 * fixed. windowDidLoad fills the type menu from the setup, then templateTypeChanged builds the
 * template menu for the selected type, as it does again whenever the user picks another type. Each
 * menu item carries its own value, in its data or, for languages, its tool tip.
 * setupPrinterSetupFromWindowContent reads these values back, so both sides must agree on where a
 * value is kept.
 */
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/QKTextPopover.h"
#include "ui/util/value_transformers/QKPrintTemplateTypeTransformer.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The parent given here owns the item; replaceItems deletes it sooner when the menu is rebuilt.
QAction *separator(QObject *parent)
{
    auto *item = new QAction(parent);
    item->setSeparator(true);
    return item;
}

// A section title in the template menu: smaller than the items, and not a choice.
QAction *header(const QString &title, QObject *parent)
{
    auto *item = new QAction(title, parent);
    QFont font = item->font();
    // Takes 1.5 points off but stops at 6: a 13-point font becomes 11.5, a 7-point one 6. A font
    // sized in pixels reports -1 as its point size, and the floor turns that into 6 as well
    // instead of a negative size.
    font.setPointSizeF(qMax(6.0, font.pointSizeF() - 1.5));
    item->setFont(font);
    // Disabled, so the title cannot be picked as a template.
    item->setEnabled(false);
    return item;
}

// Follows setup, printed object and account in turn, and gives null as soon as one of them is
// missing. Callers have to check the result before asking it for templates.
QKPrintPreferences *printPreferences(const QKPrintSetup *setup)
{
    const QKPrintableObject *object = setup ? setup->printedObject() : nullptr;
    QKAccount *account = object ? object->account() : nullptr;
    return account ? account->printPreferences() : nullptr;
}

// Replaces the items of `button`; the old ones go once the current event is done with them.
void replaceItems(QKPopUpButton *button, const QList<QAction *> &items)
{
    // The old items are noted before setItems, since afterwards the button lists the new ones.
    const QList<QAction *> old = button->itemArray();
    button->setItems(items);
    for (QAction *item : old)
        item->deleteLater();
}

} // namespace

QKBasicDocumentPrintSetupWindowController::QKBasicDocumentPrintSetupWindowController()
    : QKPrintSetupWindowController(nibName())
{ }

// The identifiers do two jobs: addContent compares them with the interface language to preselect
// one, and the chosen one is handed to the print setup as its language. The order here is the
// order of the menu.
QList<QPair<QString, QString>> QKBasicDocumentPrintSetupWindowController::printLanguages()
{
    return {
        {QStringLiteral("cs"), Localized("Czech")},
        {QStringLiteral("sk"), Localized("Slovak")},
        {QStringLiteral("en"), Localized("English")},
        {QStringLiteral("de"), Localized("German")},
    };
}

// Makes the controls and connects them. The type and template menus stay empty here, because their
// items depend on the print setup and are filled from windowDidLoad.
void QKBasicDocumentPrintSetupWindowController::addContent(QBoxLayout *layout, QWidget *parent)
{
    auto *form = new QFormLayout();
    m_typesPopUpButton = new QKPopUpButton(parent);
    m_typesPopUpButton->setObjectName(QStringLiteral("typesPopUpButton"));
    m_typesPopUpButton->setMinimumWidth(240);
    form->addRow(Localized("Type:"), m_typesPopUpButton);
    m_includePricesButton = new QCheckBox(Localized("Include prices"), parent);
    m_includePricesButton->setObjectName(QStringLiteral("includePricesButton"));
    m_includePricesButton->setChecked(true);
    form->addRow(QString(), m_includePricesButton);
    m_templatesPopUpButton = new QKPopUpButton(parent);
    m_templatesPopUpButton->setObjectName(QStringLiteral("templatesPopUpButton"));
    form->addRow(Localized("Template:"), m_templatesPopUpButton);

    m_languagesPopUpButton = new QKPopUpButton(parent);
    m_languagesPopUpButton->setObjectName(QStringLiteral("languagesPopUpButton"));
    QList<QAction *> languages;
    QAction *interfaceLanguage = nullptr;
    const QString interfaceIdentifier = QKLocalizationCenter::shared().localizationIdentifier();
    for (const auto &[identifier, name] : printLanguages()) {
        auto *item = new QAction(name, m_languagesPopUpButton);
        // The tool tip is also the item's value: setupPrinterSetupFromWindowContent reads the
        // language identifier from it. Changing this text changes the language that is printed.
        item->setToolTip(identifier);
        if (identifier == interfaceIdentifier)
            interfaceLanguage = item;
        languages.append(item);
    }
    // The items have to be in the button before one of them can be selected. When the interface
    // language is not among the four offered, no selection is made here.
    m_languagesPopUpButton->setItems(languages);
    // A print speaks the user's language unless asked otherwise.
    if (interfaceLanguage)
        m_languagesPopUpButton->selectItem(interfaceLanguage);
    form->addRow(Localized("Language:"), m_languagesPopUpButton);

    auto *qrRow = new QHBoxLayout();
    m_qrCodeFormatPopUpButton = new QKPopUpButton(parent);
    m_qrCodeFormatPopUpButton->setObjectName(QStringLiteral("qrCodeFormatPopUpButton"));
    QList<QAction *> formats;
    const QList<QPair<QKQRCodeFormat, QString>> formatTitles = {
        {QKQRCodeFormat::Automatic, Localized("Automatic")},
        {QKQRCodeFormat::SPAYD, Localized("QR Platba (Czech)")},
        {QKQRCodeFormat::EPC, Localized("EPC (SEPA)")},
    };
    for (const auto &[format, title] : formatTitles) {
        auto *item = new QAction(title, m_qrCodeFormatPopUpButton);
        // The format is kept as an int and cast back to QKQRCodeFormat when the setup is filled
        // in, so the titles can be translated freely.
        item->setData(int(format));
        formats.append(item);
    }
    m_qrCodeFormatPopUpButton->setItems(formats);
    qrRow->addWidget(m_qrCodeFormatPopUpButton, 1);
    m_qrCodeHelpButton = new QPushButton(QStringLiteral("?"), parent);
    m_qrCodeHelpButton->setObjectName(QStringLiteral("qrCodeHelpButton"));
    m_qrCodeHelpButton->setToolTip(Localized("Help"));
    // As wide as its preferred height, which makes the help button about square.
    m_qrCodeHelpButton->setFixedWidth(m_qrCodeHelpButton->sizeHint().height());
    qrRow->addWidget(m_qrCodeHelpButton);
    form->addRow(Localized("QR code:"), qrRow);
    layout->addLayout(form);

    // Picking a type rebuilds the template menu, because templates belong to one type.
    connect(m_typesPopUpButton, &QKPopUpButton::activated, this, [this] { templateTypeChanged(m_typesPopUpButton); });
    connect(m_qrCodeHelpButton, &QPushButton::clicked, this, [this] { showQRCodeHelp(m_qrCodeHelpButton); });
}

// Fills the type menu with the types the print setup allows, in the order it lists them. Without a
// print setup the menu is empty, and the template menu then offers no templates beyond Default.
void QKBasicDocumentPrintSetupWindowController::windowDidLoad()
{
    QKPrintSetupWindowController::windowDidLoad();
    QList<QAction *> types;
    const QKPrintTemplateTypeTransformer transformer;
    const QList<int> numbers = printSetup() ? printSetup()->allowedTemplateTypeNumbers() : QList<int>();
    for (int number : numbers) {
        // A type for which the transformer gives no string still gets an item, with an empty
        // title; its number is kept as data, so it can be selected like the others.
        const QVariant title = transformer.transformedValue(number);
        auto *item
            = new QAction(title.typeId() == QMetaType::QString ? title.toString() : QString(), m_typesPopUpButton);
        item->setData(number);
        types.append(item);
    }
    replaceItems(m_typesPopUpButton, types);
    // Called by hand after the types are in place, so that the template menu and the prices check
    // box match the first selection.
    templateTypeChanged(nullptr);
}

// Reads the type number stored by windowDidLoad. `ok` starts false and stays so when there is no
// selected item or its data is no number, which gives none; a number that matches no type gives
// none too.
std::optional<QKPrintTemplateType> QKBasicDocumentPrintSetupWindowController::selectedTemplateType() const
{
    const QAction *item = m_typesPopUpButton ? m_typesPopUpButton->selectedItem() : nullptr;
    bool ok = false;
    const int number = item ? item->data().toInt(&ok) : 0;
    return ok ? QKPrintTemplateTypeFromRawValue(number) : std::nullopt;
}

// Rebuilds the template menu for the selected type and shows or hides the prices check box. The
// sender is not used, so windowDidLoad can pass null.
void QKBasicDocumentPrintSetupWindowController::templateTypeChanged(QObject *)
{
    if (!m_templatesPopUpButton)
        return;
    // May be none. An empty optional equals no type, so the check box is then hidden, and no
    // templates are looked up below.
    const std::optional<QKPrintTemplateType> type = selectedTemplateType();
    QKPrintPreferences *preferences = printPreferences(printSetup());
    // Only a delivery note can leave its prices out.
    if (m_includePricesButton)
        m_includePricesButton->setVisible(type == QKPrintTemplateType::DeliveryNote);

    QList<QAction *> items;
    // Carries no data on purpose: setupPrinterSetupFromWindowContent takes an item without a
    // template as a request for the type's default. It is added whatever the type, so the list is
    // never empty when its first item is selected below.
    items.append(new QAction(Localized("Default"), m_templatesPopUpButton));
    items.append(separator(m_templatesPopUpButton));
    items.append(header(Localized("Built-in"), m_templatesPopUpButton));
    if (type && preferences) {
        for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
            auto *item = new QAction(QKBuiltInTemplateStyleLocalizedName(style), m_templatesPopUpButton);
            item->setIcon(QKImage::named(QKBuiltInTemplateStylePreviewImage(style)));
            // Stored as a plain QObject pointer; the reader casts it back to QKPrintTemplate.
            // Custom templates below are stored the same way, so both kinds are read by the same
            // code.
            item->setData(QVariant::fromValue<QObject *>(preferences->builtInTemplateOfType(*type, style)));
            items.append(item);
        }
        // The Custom section, with its separator and title, appears only when the account has
        // templates of this type.
        const QList<QKPrintTemplate *> custom = preferences->customTemplatesOfType(*type);
        if (!custom.isEmpty()) {
            items.append(separator(m_templatesPopUpButton));
            items.append(header(Localized("Custom"), m_templatesPopUpButton));
            for (QKPrintTemplate *printTemplate : custom) {
                auto *item = new QAction(printTemplate->name(), m_templatesPopUpButton);
                item->setData(QVariant::fromValue<QObject *>(printTemplate));
                items.append(item);
            }
        }
    }
    replaceItems(m_templatesPopUpButton, items);
    // Each rebuild goes back to Default, since a template chosen for the previous type does not
    // belong to the new one.
    m_templatesPopUpButton->selectItem(items.constFirst());
}

void QKBasicDocumentPrintSetupWindowController::showQRCodeHelp(QPushButton *sender)
{
    if (!sender)
        return;
    QKTextPopover::show(
        Localized("Automatic selects the format based on your location."), sender->rect(), sender, QKRectEdge::MinY);
}

// Copies the state of the controls into the print setup, after the base class has copied its own.
// Without a print setup there is nothing to fill.
void QKBasicDocumentPrintSetupWindowController::setupPrinterSetupFromWindowContent()
{
    QKPrintSetupWindowController::setupPrinterSetupFromWindowContent();
    QKPrintSetup *setup = printSetup();
    if (!setup)
        return;
    const QAction *language = m_languagesPopUpButton ? m_languagesPopUpButton->selectedItem() : nullptr;
    // No selected language, or one without an identifier, sets a null string.
    setup->setLanguage(language && !language->toolTip().isEmpty() ? language->toolTip() : QString());

    const QAction *chosen = m_templatesPopUpButton ? m_templatesPopUpButton->selectedItem() : nullptr;
    // Null for the Default item, which holds no template; the lookup below then supplies the
    // account's default for the selected type.
    auto *printTemplate
        = qobject_cast<QKPrintTemplate *>(chosen ? QKKeyValueCoding::objectFromValue(chosen->data()) : nullptr);
    const std::optional<QKPrintTemplateType> type = selectedTemplateType();
    QKPrintPreferences *preferences = printPreferences(setup);
    if (!printTemplate && type && preferences)
        printTemplate = preferences->defaultTemplateOfType(*type);
    // Can still be null, when no type is selected or the setup leads to no account preferences.
    setup->setPrintTemplate(printTemplate);

    if (m_includePricesButton)
        setup->setIncludesPrices(m_includePricesButton->isChecked());
    if (const QAction *format = m_qrCodeFormatPopUpButton ? m_qrCodeFormatPopUpButton->selectedItem() : nullptr)
        setup->setQRCodeFormat(QKQRCodeFormat(format->data().toInt()));
}
