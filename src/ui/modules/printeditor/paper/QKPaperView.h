#pragma once

#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboPrintUI/QKPrintTemplateView.h"
#include "FimboPrintUI/QKPrintTemplateViewDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QKPrintElementSettingsViewController;
class QLabel;
class QScrollArea;

// The editor's canvas: the paper of the account's size, centred on a dark grey ground with a
// shadow, hosting the template view of the edited template; the settings panel beside it shows
// the selected element's settings.
class QKPaperView : public QWidget, public QKPrintTemplateViewDelegate
{
    Q_OBJECT

public:
    static constexpr qreal DefaultSettingsWidth = 200;
    // The widest the panel grows for a wide settings view: its rows wrap and it scrolls
    // vertically beyond that, so the paper keeps its room in the window.
    static constexpr qreal MaximumSettingsWidth = 300;
    // Grey around the paper, in pixels at any magnification.
    static constexpr int Margin = 40;

    explicit QKPaperView(QWidget *parent = nullptr);
    ~QKPaperView() override;

    // The settings panel's title and the scroll area its view goes into.
    void setSettingsArea(QLabel *titleTextField, QScrollArea *scrollArea);

    QKPrintTemplate *printTemplate() const { return m_printTemplate; }
    void setPrintTemplate(QKPrintTemplate *printTemplate) { m_printTemplate = printTemplate; }
    QKPrintTemplateView *templateView() const { return _templateView; }
    QKPrintElementSettingsViewController *settingsViewController() const { return _settingsViewController.get(); }
    qreal magnification() const { return m_magnification; }
    void setMagnification(qreal magnification);

    // Where the paper lies in the view (empty at the origin without a template).
    QRectF _paperFrame() const;
    QPointF paperOrigin() const { return _paperFrame().topLeft(); }
    void _processPrintTemplateChange();
    int settingsWidth() const { return m_settingsWidth; }

    void printTemplateViewDidSelectElement(QKPrintTemplateView *view, QKPrintElement *element) override;

public slots:
    void clear();
    void duplicate();
    void sendBack();
    void sendBackward();
    void sendForward();
    void sendFront();

signals:
    // After every rebuild of the template view and every change of the paper's place.
    void paperFrameChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTemplateView();
    void setSettingsWidth(int width);

    QPointer<QKPrintTemplateView> _templateView;
    QPointer<QLabel> _settingsTitleTextField;
    QPointer<QScrollArea> _settingsScrollView;
    std::unique_ptr<QKPrintElementSettingsViewController> _settingsViewController;
    QPointer<QKPrintTemplate> m_printTemplate;
    qreal m_magnification = 1;
    int m_settingsWidth = int(DefaultSettingsWidth);
};
