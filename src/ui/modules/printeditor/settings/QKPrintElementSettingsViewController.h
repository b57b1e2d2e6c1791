#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKViewController.h"

#include "FimboCore/printing/model/QKFont.h"

#include <QMenu>
#include <QPointer>
#include <QTextEdit>

#include <functional>

class QFormLayout;
class QMetaProperty;

// The settings panel of one template element, built from what the element's kind offers:
// geometry in points, texts, switches, colours, line widths, the field and alignment pop-ups,
// the fonts (through the shared font panel), the image chooser and, for texts, a text view
// showing field tokens as capsules with a menu that inserts them. Each control writes its
// value into the element as the user finishes it, one change of the element's context.
class QKPrintElementSettingsViewController : public QKViewController
{
    Q_OBJECT

public:
    // Refused with this message: a file that is no image, or too large to print from.
    static constexpr int MaximumImageSide = 8000;
    static constexpr qint64 MaximumImageBytes = 20 * 1024 * 1024;

    explicit QKPrintElementSettingsViewController(QKPrintElement *element, QObject *parent = nullptr);
    ~QKPrintElementSettingsViewController() override;

    QKPrintElement *element() const { return m_element; }
    // Writes what a control still holds into the element.
    QKError commitEditing();

    // The font the font panel edits now (the last font button pressed), or null.
    QKFont *editedFontObject() const { return m_editedFont; }
    void changeFont(QKFont *font);
    // The image bytes of `path`, or an error naming why it is refused.
    static QKError readImageFile(const QString &path, QByteArray *data);
    // Asks for an image file and sets it as the element's image; a refused file changes nothing.
    void selectImage();
    void clearImage();
    // The placeholder menu of the text panel (null for other kinds).
    QMenu *placeholderMenu() const { return m_placeholderMenu; }
    QTextEdit *textView() const { return m_textView; }

protected:
    QWidget *loadView() override;
    void viewWillDisappear() override;

private:
    // One row (or two) per element property, by the property's type.
    void addPropertyRow(QFormLayout *form, QWidget *view, const QMetaProperty &property);
    void addTextRows(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void fillPlaceholderMenu();
    void addFontRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addPointsRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addSwitchRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addColorRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addIntegerRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addCustomFieldRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addTextFieldRow(QFormLayout *form, QWidget *view, const QMetaProperty &property, const QString &label);
    void addImageButtons(QFormLayout *form, QWidget *view);
    void writeText();

    QPointer<QKPrintElement> m_element;
    QPointer<QKFont> m_editedFont;
    QPointer<QTextEdit> m_textView;
    QPointer<QMenu> m_placeholderMenu;
    QList<std::function<void()>> m_commits;
};
