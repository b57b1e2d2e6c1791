#pragma once

#include "FimboCore/printing/model/QKPrintTemplate.h"

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPointer>

#include <optional>

class QKFont;
class QKFontSubstitutionWindowControllerDelegate;

// The sheet that replaces one font of a template everywhere: it lists the distinct fonts of
// the template's texts, fields and item tables; the user picks one, chooses the substitute in
// the font panel and presses Substitute.
class QKFontSubstitutionWindowController : public QDialog
{
    Q_OBJECT

public:
    static QKFontSubstitutionWindowController *fontSubstitutionWindowControllerWithPrintTemplate(
        QKPrintTemplate *printTemplate, QWidget *parent);
    ~QKFontSubstitutionWindowController() override;

    // The fonts that take part, element by element: texts, context fields (title, value) and
    // item tables (header, item); no other kind.
    static QList<QKFont *> substitutableFonts(const QKPrintTemplate *printTemplate);

    QComboBox *fontPopUpButton() const { return m_fontPopUpButton; }
    const QList<QFont> &fonts() const { return m_fonts; }
    std::optional<QFont> selectedFont() const { return m_selectedFont; }
    void setSelectedFont(const std::optional<QFont> &font);
    void setDelegate(QKFontSubstitutionWindowControllerDelegate *delegate) { m_delegate = delegate; }

    // Shows the sheet; a template without fonts closes it at once and says why.
    void beginSheet();
    void chooseFont();
    // The font panel's change, applied to the font picked in the list.
    void _fontDidChange(const QFont &panelFont);
    void substitute();
    void cancel();

private:
    QKFontSubstitutionWindowController(QKPrintTemplate *printTemplate, QWidget *parent);

    QPointer<QComboBox> m_fontPopUpButton;
    QPointer<QLabel> m_selectedFontLabel;
    QList<QFont> m_fonts;
    std::optional<QFont> m_selectedFont;
    QKFontSubstitutionWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QKPrintTemplate> m_printTemplate;
    bool m_closed = false;
};
