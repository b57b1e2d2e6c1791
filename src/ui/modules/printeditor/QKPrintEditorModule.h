#pragma once

#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "QKCore/Localized.h"
#include "ui/modules/abstract/QKTypedListModule.h"
#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowControllerDelegate.h"

#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowController.h"
#include "ui/modules/printeditor/paper/QKPaperView.h"
#include "ui/modules/printeditor/paper/QKRulerView.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>

#include <memory>

class QHBoxLayout;
class QWidget;

// The account's print templates: the list, and the selected template on its paper with the
// element palette, rulers, zoom and the selected element's settings beside it.
class QKPrintEditorModule : public QKTypedListModule<QKPrintTemplate>, public QKFontSubstitutionWindowControllerDelegate
{
    Q_OBJECT

public:
    static constexpr qreal MinimumMagnification = 0.25;
    static constexpr qreal MaximumMagnification = 4;

    QKPrintEditorModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKPrintEditorModule() override;

    static QString moduleIconName() { return QStringLiteral("PrintEditor"); }
    static QString moduleName();

    QKPaperView *paperView() const { return _paperView; }
    QScrollArea *scrollView() const { return _scrollView; }
    QSlider *zoomSlider() const { return _zoomSlider; }
    QDoubleSpinBox *zoomValueTextField() const { return _zoomValueTextField; }
    QKRulerView *horizontalRuler() const { return m_horizontalRuler; }
    QKRulerView *verticalRuler() const { return m_verticalRuler; }
    qreal magnification() const;

    void _clearTemplate(QObject *sender = nullptr);
    void _loadDefaultTemplate(QObject *sender = nullptr);
    void _migrateToUSLetter(QObject *sender = nullptr);
    void _preview(QObject *sender = nullptr);
    void _reloadElements(QObject *sender = nullptr);
    void _substituteFontForFont(QObject *sender = nullptr);
    void fontSubstitutionWindowControllerDidClose(QKFontSubstitutionWindowController *controller) override;
    QKFontSubstitutionWindowController *fontSubstitutionWindowController() const
    {
        return _fontSubstitutionWindowController;
    }
    void _updateZoom();
    void makeDefault(QObject *sender = nullptr);
    void makeDefaultTemplateDefault(QObject *sender = nullptr);
    // Sets the paper's magnification, kept within the slider's range.
    void setMagnification(qreal magnification);
    // The magnification at which the whole paper fits the visible area.
    void zoomToFit();

    // The migration's width and position rules, on one element.
    static void migrateElementToUSLetter(QKPrintElement *element);

    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;
    QStringList suggestedNumbersForNewItem() const override { return {Localized("My Template")}; }
    void didSelectEntity(QKObject *entity) override;

protected:
    QList<QKPrintTemplate *> allEntities() const override;
    void prepareAndInsert(QKPrintTemplate *printTemplate) override;
    void prepareAndInsertDuplicated(QKPrintTemplate *printTemplate) override;
    void remove(QKPrintTemplate *printTemplate) override;
    QWidget *createDetailView(QWidget *parent) override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pane's columns, left to right: the element kinds to drag onto the paper, the paper
    // with its rulers and zoom, the selected element's settings.
    QWidget *createElementPalette(QWidget *detail);
    QWidget *createCanvas(QWidget *detail);
    QHBoxLayout *createZoomRow(QWidget *canvas);
    QWidget *createSettingsPanel(QWidget *detail);
    // Which of `documents` to preview `shownTemplate` with, then the preview.
    void askForDocumentToPreview(QKPrintTemplate *shownTemplate, const QList<QKObject *> &documents);
    void updateRulers();
    // The toolbar's commands and the palette act on the selected template: without one they
    // are disabled.
    void updateTemplateCommands();

    QPointer<QKPaperView> _paperView;
    QPointer<QScrollArea> _scrollView;
    QPointer<QDoubleSpinBox> _zoomValueTextField;
    QPointer<QSlider> _zoomSlider;
    QPointer<QKRulerView> m_horizontalRuler;
    QPointer<QKRulerView> m_verticalRuler;
    QPointer<QKFontSubstitutionWindowController> _fontSubstitutionWindowController;
    QPointer<QWidget> m_elementPalette;
    QList<std::weak_ptr<QKToolbarItem>> m_toolbarItems;
    bool m_fittedOnce = false;
};
