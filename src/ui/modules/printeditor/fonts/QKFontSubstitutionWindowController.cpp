/*
 * Runs the font replacement sheet from opening to closing. The constructor collects the template's
 * distinct fonts into the list, the font panel's changes turn the picked font into the substitute,
 * and substitute() writes that into the matching font objects of the template. Pressing Substitute
 * with a font chosen, pressing Cancel and opening on a template without fonts all end in cancel(),
 * which detaches the sheet from the shared font panel, closes it and tells the delegate.
 */
#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowController.h"

#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/modules/printeditor/fonts/QKFontManager.h"
#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowControllerDelegate.h"
#include "ui/modules/printeditor/fonts/QKFontTransformer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QKFontSubstitutionWindowController *
QKFontSubstitutionWindowController::fontSubstitutionWindowControllerWithPrintTemplate(
    QKPrintTemplate *printTemplate, QWidget *parent)
{
    return new QKFontSubstitutionWindowController(printTemplate, parent);
}

QKFontSubstitutionWindowController::QKFontSubstitutionWindowController(QKPrintTemplate *printTemplate, QWidget *parent)
    : QDialog(parent)
    , m_printTemplate(printTemplate)
{
    setObjectName(QStringLiteral("QKFontSubstitutionWindowController"));
    setWindowTitle(Localized("Substitute Font"));
    setWindowModality(Qt::WindowModal);
    // Closing deletes the sheet through deleteLater, so it outlives close() itself and cancel()
    // can still hand it to the delegate afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    m_fontPopUpButton = new QComboBox(this);
    m_fontPopUpButton->setObjectName(QStringLiteral("fontPopUpButton"));
    form->addRow(Localized("Replace:"), m_fontPopUpButton);
    auto *choose = new QPushButton(Localized("Choose Font..."), this);
    choose->setObjectName(QStringLiteral("chooseFontButton"));
    m_selectedFontLabel = new QLabel(this);
    m_selectedFontLabel->setObjectName(QStringLiteral("selectedFontLabel"));
    form->addRow(Localized("With:"), m_selectedFontLabel);
    form->addRow(QString(), choose);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *substituteButton = buttons->addButton(Localized("Substitute"), QDialogButtonBox::AcceptRole);
    substituteButton->setObjectName(QStringLiteral("substituteButton"));
    buttons->addButton(Localized("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    connect(choose, &QPushButton::clicked, this, &QKFontSubstitutionWindowController::chooseFont);
    connect(substituteButton, &QPushButton::clicked, this, &QKFontSubstitutionWindowController::substitute);
    connect(buttons, &QDialogButtonBox::rejected, this, &QKFontSubstitutionWindowController::cancel);

    // Fonts are compared by value, not by object: three elements in DejaVu Sans 12 give one entry,
    // and a fourth in DejaVu Sans 12.5 gives a second.
    for (QKFont *font : substitutableFonts(printTemplate)) {
        const QFont platformFont = font->font();
        const bool known = std::any_of(m_fonts.cbegin(), m_fonts.cend(),
            [&](const QFont &other) { return QKFontTransformer::sameFont(other, platformFont); });
        if (!known)
            m_fonts << platformFont;
    }
    const QKFontTransformer labels;
    // The item carries the whole font as its data, because the label cuts the size to whole points
    // and could not be turned back into the font.
    for (const QFont &font : std::as_const(m_fonts))
        m_fontPopUpButton->addItem(labels.transformedValue(font).toString(), font);
    setSelectedFont(std::nullopt);
}

QKFontSubstitutionWindowController::~QKFontSubstitutionWindowController()
{
    // The panel's action captures this sheet, so it must be dropped even when the sheet is
    // destroyed without cancel(), for example together with its parent.
    QKFontManager::sharedFontManager()->clearTarget(this);
}

QList<QKFont *> QKFontSubstitutionWindowController::substitutableFonts(const QKPrintTemplate *printTemplate)
{
    // The list holds the template's own font objects, with no copies made and equal fonts kept, so
    // setting one of them changes the element it belongs to.
    QList<QKFont *> fonts;
    if (!printTemplate)
        return fonts;
    for (QKPrintElement *element : printTemplate->elements()) {
        if (auto *text = qobject_cast<QKTextElement *>(element))
            fonts << text->font();
        else if (auto *field = qobject_cast<QKContextFieldElement *>(element))
            fonts << field->titleFont() << field->valueFont();
        else if (auto *items = qobject_cast<QKContextItemsElement *>(element))
            fonts << items->headerFont() << items->itemFont();
    }
    // Callers dereference the entries without a check, so elements that gave no font must not
    // leave a null behind.
    fonts.removeAll(nullptr);
    return fonts;
}

void QKFontSubstitutionWindowController::setSelectedFont(const std::optional<QFont> &font)
{
    // Without a font the transformer gets an invalid value and answers with its "No Font Selected"
    // text.
    m_selectedFont = font;
    m_selectedFontLabel->setText(QKFontTransformer().transformedValue(font ? QVariant(*font) : QVariant()).toString());
}

void QKFontSubstitutionWindowController::beginSheet()
{
    open();
    if (!m_fonts.isEmpty())
        return;
    // The parent may be destroyed during the 100 ms wait, hence the guarded pointer. The timer is
    // bound to the sheet, so it does not fire if the sheet goes first.
    QPointer<QWidget> parent = parentWidget();
    QTimer::singleShot(100, this, [this, parent] {
        cancel();
        QKAlert alert;
        alert.setMessageText(Localized("There are no elements with fonts in this template."));
        alert.addButton(Localized("OK"));
        if (parent)
            alert.beginSheetModal(parent->window());
        else
            alert.runModal();
    });
}

void QKFontSubstitutionWindowController::chooseFont()
{
    // No start font is passed, so the panel keeps the one it has.
    QKFontManager::sharedFontManager()->orderFrontFontPanel(this, [this](const QFont &font) { _fontDidChange(font); });
}

void QKFontSubstitutionWindowController::_fontDidChange(const QFont &)
{
    // The conversion starts again from the font in the list at each change, so changes do not add
    // up. Picking another entry later leaves the substitute as it is until the panel reports a
    // change.
    const QVariant picked = m_fontPopUpButton->currentData();
    if (!picked.isValid())
        return;
    setSelectedFont(QKFontManager::sharedFontManager()->convertFont(picked.value<QFont>()));
}

void QKFontSubstitutionWindowController::substitute()
{
    if (!m_selectedFont) {
        QKAlert alert;
        alert.setMessageText(Localized("No substitution font selected."));
        alert.setInformativeText(Localized("Select a font first."));
        alert.addOKButton();
        alert.runModal();
        return;
    }
    const QVariant picked = m_fontPopUpButton->currentData();
    if (picked.isValid()) {
        const QFont original = picked.value<QFont>();
        // The fonts are gathered afresh, so elements are taken as they are now. The original is a
        // copy, so it stays fixed while the matching fonts change.
        for (QKFont *font : substitutableFonts(m_printTemplate)) {
            if (QKFontTransformer::sameFont(font->font(), original))
                font->setFont(*m_selectedFont);
        }
    }
    cancel();
}

void QKFontSubstitutionWindowController::cancel()
{
    if (m_closed)
        return;
    // Set before anything else, so a second call, such as the empty template's timer after the
    // user has pressed Cancel, does not tell the delegate twice.
    m_closed = true;
    QKFontManager::sharedFontManager()->clearTarget(this);
    close();
    if (m_delegate)
        m_delegate->fontSubstitutionWindowControllerDidClose(this);
}
