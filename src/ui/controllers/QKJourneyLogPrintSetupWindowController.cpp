/*
 * Adds a row of twelve month buttons to the print-setup sheet and turns the checked ones into the
 * settings of a journey log printout. addContent creates the buttons and fills m_segments;
 * setupPrinterSetupFromWindowContent later reads them in the same order, so a button's position
 * alone decides its month.
 */
#include "ui/controllers/QKJourneyLogPrintSetupWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "QKCore/Localized.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

QKJourneyLogPrintSetupWindowController::QKJourneyLogPrintSetupWindowController()
    : QKPrintSetupWindowController(nibName())
    , m_journeyLogPrintSetup(new QKJourneyLogPrintSetup(this))
{ }

QToolButton *QKJourneyLogPrintSetupWindowController::monthSegment(int index) const
{
    // Gives null for an index out of range, and for every index until addContent has filled the
    // list.
    return index >= 0 && index < m_segments.size() ? m_segments.at(index).data() : nullptr;
}

void QKJourneyLogPrintSetupWindowController::addContent(QBoxLayout *layout, QWidget *parent)
{
    layout->addWidget(new QLabel(Localized("Months:"), parent));
    m_monthsControl = new QWidget(parent);
    m_monthsControl->setObjectName(QStringLiteral("monthsControl"));
    auto *row = new QHBoxLayout(m_monthsControl);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QLocale locale;
    for (int index = 0; index < 12; ++index) {
        auto *segment = new QToolButton(m_monthsControl);
        segment->setObjectName(QStringLiteral("monthSegment%1").arg(index));
        // QLocale counts months from 1, so index 0 asks for month 1, January.
        segment->setText(locale.standaloneMonthName(index + 1, QLocale::ShortFormat));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setMinimumWidth(40);
        row->addWidget(segment);
        m_segments.append(segment);
    }
    layout->addWidget(m_monthsControl);
}

void QKJourneyLogPrintSetupWindowController::setupPrinterSetupFromWindowContent()
{
    // The base class goes first; the settings below are then applied on top of its work.
    QKPrintSetupWindowController::setupPrinterSetupFromWindowContent();
    QKPrintSetup *setup = printSetup();
    if (!setup)
        return;
    QKAccount *account = setup->account();
    setup->setPrintTemplate(
        account ? account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::JourneyLog) : nullptr);
    // Turns positions into month numbers in calendar order: segments 0 and 2 checked give 1 and 3.
    // With none checked the list is empty.
    QList<int> months;
    for (int index = 0; index < m_segments.size(); ++index) {
        if (m_segments.at(index) && m_segments.at(index)->isChecked())
            months.append(index + 1);
    }
    m_journeyLogPrintSetup->setMonths(QKMonth::fromMonths(months));
    setup->setRequiresLandscapePaperOrientation(true);
    setup->setAdditionalContext(m_journeyLogPrintSetup);
    setup->setCustomPrintJobTitle(Localized("Journey Log"));
}
