#pragma once

#include "FimboCore/printing/model/QKJourneyLogPrintSetup.h"
#include "ui/controllers/QKPrintSetupWindowController.h"

#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

// The print-setup sheet of a car's journey log: the months printed, January to December.
class QKJourneyLogPrintSetupWindowController : public QKPrintSetupWindowController
{
    Q_OBJECT
    Q_PROPERTY(QKJourneyLogPrintSetup *journeyLogPrintSetup READ journeyLogPrintSetup CONSTANT)
    friend class QKPrintSetupWindowController;

public:
    static QString nibName() { return QStringLiteral("QKJourneyLogPrintSetupWindowController"); }

    QKJourneyLogPrintSetup *journeyLogPrintSetup() const { return m_journeyLogPrintSetup; }
    // Twelve checkable segments in a row; segment i is month i + 1.
    QWidget *monthsControl() const { return m_monthsControl; }
    QToolButton *monthSegment(int index) const;

    void setupPrinterSetupFromWindowContent() override;

protected:
    QKJourneyLogPrintSetupWindowController();

    void addContent(QBoxLayout *layout, QWidget *parent) override;

private:
    QKJourneyLogPrintSetup *m_journeyLogPrintSetup;
    QPointer<QWidget> m_monthsControl;
    QList<QPointer<QToolButton>> m_segments;
};
