/*
 * Builds the printing panel and runs its jobs: printing or saving a ticked list of documents,
 * printing overviews for chosen months or years, writing off investments and exporting a VAT
 * statement as XML. Choosing a document kind rebuilds the rows and the template pop-up, and both
 * mass actions then work from what is ticked at that moment. Each overview has a setup object that
 * outlives single print runs and is handed to the printer as context. The yearly overview and the
 * write-off share one selection sheet, and a flag set before it opens decides what its answer
 * does.
 */
#include "ui/modules/printing/QKPrintingModule.h"

#include "FimboCore/khdph/QKKH_DPHGenerator.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/printing/model/QKCashflowOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKIncomeExpenseOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintTemplateType.h"
#include "FimboCore/printing/model/QKPrintableDocumentField.h"
#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKYearlyOverviewPrintSetup.h"
#include "FimboPrintUI/QKPrinter.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKModuleClass.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/printing/QKMassPrintingObject.h"
#include "ui/modules/printing/QKMassPrintingTableModel.h"
#include "ui/modules/printing/QKMonthsSegmentedControl.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This and the two functions below each keep one replaceable function for all modules of the
// process. As a static inside the function it exists from its first use, so it can be set before a
// module is created; while it is empty, the built-in behaviour applies.
QKPrintingModule::FolderChooser &folderChooser()
{
    static QKPrintingModule::FolderChooser chooser;
    return chooser;
}

QKPrintingModule::SaveFileChooser &saveFileChooser()
{
    static QKPrintingModule::SaveFileChooser chooser;
    return chooser;
}

QKPrintingModule::PrintFunction &printFunction()
{
    static QKPrintingModule::PrintFunction function;
    return function;
}

// An empty result means that no folder was chosen, and the caller stops there. A chooser that has
// been set replaces the dialog altogether.
QString chooseFolder(QWidget *parent)
{
    if (folderChooser())
        return folderChooser()(parent);
    return QFileDialog::getExistingDirectory(parent, Localized("Choose a folder for the PDF files"));
}

// Works like chooseFolder, with the suggested name offered in the user's home folder.
QString chooseSaveFile(QWidget *parent, const QString &suggestedName)
{
    if (saveFileChooser())
        return saveFileChooser()(parent, suggestedName);
    return QFileDialog::getSaveFileName(
        parent, QString(), QDir::home().filePath(suggestedName), QStringLiteral("XML (*.xml)"));
}

// Income and expense documents of the cash register share one template type, so both fall to the
// default branch.
QKPrintTemplateType templateTypeOfKind(int kind)
{
    switch (kind) {
    case QKPrintingModule::ReceivedInvoices:
        return QKPrintTemplateType::CashReceipt;
    case QKPrintingModule::SentInvoices:
        return QKPrintTemplateType::Invoice;
    default:
        return QKPrintTemplateType::CashierDocument;
    }
}

// The range comes before the value because a spin box starts with 0 to 99 and would cut a year
// such as 2024 down to 99.
QSpinBox *yearField(QWidget *parent, const QString &name, int year)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(2000, 9999);
    field->setValue(year);
    return field;
}

} // namespace

// The setups exist before any view, because building the overview rows reads their years. As
// children of the module they are deleted with it.
QKPrintingModule::QKPrintingModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKModule(account, delegate, QStringLiteral("QKPrintingModule"))
    , m_cashflowSetup(new QKCashflowOverviewPrintSetup(this))
    , m_incomeExpenseSetup(new QKIncomeExpenseOverviewPrintSetup(this))
    , m_VATSetup(new QKVATOverviewPrintSetup(this))
    , m_yearlySetup(new QKYearlyOverviewPrintSetup(this))
{ }

QKPrintingModule::~QKPrintingModule() = default;

QString QKPrintingModule::moduleName()
{
    return Localized("Printing");
}

void QKPrintingModule::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void QKPrintingModule::setSaveFileChooser(SaveFileChooser chooser)
{
    saveFileChooser() = std::move(chooser);
}

void QKPrintingModule::setPrintFunction(PrintFunction function)
{
    printFunction() = std::move(function);
}

QKIncomeExpenseOverviewPrintSetup *QKPrintingModule::incomeExpenseOverviewAdditionalPrintSetup() const
{
    return m_incomeExpenseSetup;
}

QKCashflowOverviewPrintSetup *QKPrintingModule::cashflowOverviewAdditionalPrintSetup() const
{
    return m_cashflowSetup;
}

QKVATOverviewPrintSetup *QKPrintingModule::VATOverviewAdditionalPrintSetup() const
{
    return m_VATSetup;
}

QKYearlyOverviewPrintSetup *QKPrintingModule::yearlyOverviewAdditionalPrintSetup() const
{
    return m_yearlySetup;
}

// Proposes the last finished period before `today`: the previous month, or the previous calendar
// quarter when oneMonth is false.
QKPrintingModule::Preselection QKPrintingModule::preselection(const QDate &today, bool oneMonth)
{
    const int month = today.month();
    const int year = today.year();
    if (oneMonth) {
        // The previous month in its own year: January's previous month is last December, but
        // February's is this January.
        const QDate previous = QDate(year, month, 1).addMonths(-1);
        return {QKMonth::fromMonths({previous.month()}), previous.year()};
    }
    // The index counts quarters from 0 and names the one before today's. In May, (5 - 1) / 3 - 1 =
    // 0 gives January to March of this year; January to March are set apart because the formula
    // would give -1, and they take index 3, October to December of last year.
    const int quarterIndex = month <= 3 ? 3 : (month - 1) / 3 - 1;
    const int first = quarterIndex * 3 + 1;
    return {QKMonth::fromMonths({first, first + 1, first + 2}), month <= 3 ? year - 1 : year};
}

// Orders texts as people read them, with runs of digits compared as numbers and other characters
// without regard to case, so "Invoice 9" comes before "Invoice 10". Returns -1, 0 or 1; 0 doesn't
// mean identical texts, since "a07" and "A7" compare as equal.
int QKPrintingModule::naturalCompare(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Both sides must be at a digit; a digit against a letter is compared as two plain
        // characters further down.
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            // Compared by value: leading zeros aside, the longer run is the larger number.
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            // One digit is kept, so "000" becomes "0" instead of an empty run and equals "0".
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.mid(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.mid(1);
            // No conversion to a number takes place, so runs of any length work without overflow.
            // With equal lengths, comparing the digits as text gives the numeric order.
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            if (const int c = runA.compare(runB); c != 0)
                return c < 0 ? -1 : 1;
            // The two positions advance separately, because equal numbers can differ in length:
            // after "007" against "7" one has moved three characters and the other one.
            i = endA;
            j = endB;
            continue;
        }
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out with everything equal so far, and the shorter one comes first: "a" before
    // "a1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// A slash in a name would be taken for a folder when the name is joined to a path, so "A/B"
// becomes "A-B". The null character can't be part of a file name either.
QString QKPrintingModule::safeFileName(const QString &name)
{
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-'));
    safe.replace(QChar(u'\0'), QLatin1Char('-'));
    return safe;
}

// Both boxes must be built before the connection at the end, which needs the document pop-up.
// Connecting that late also keeps the filling of the pop-up from triggering a reload; viewDidLoad
// does the first one.
QWidget *QKPrintingModule::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);
    layout->addWidget(createMassPrintingBox(view), 1);
    layout->addWidget(createOverviewsBox(view));
    // In a small window the overviews go under the mass printing, which keeps a few documents in
    // view.
    new QKCompactablePane(view, QKCompactablePane::stacking({layout}, {}, [this](bool compact) {
        // Ten text lines stay visible in the stacked layout; 0 lifts the minimum again when the
        // boxes stand side by side.
        if (m_massPrintingTableView)
            m_massPrintingTableView->setMinimumHeight(
                compact ? 10 * m_massPrintingTableView->fontMetrics().height() : 0);
    }));
    connect(m_massPrintingDocumentTypePopUpButton, &QComboBox::currentIndexChanged, this,
        [this] { documentTypeChanged(m_massPrintingDocumentTypePopUpButton); });
    return view;
}

// The button passes itself as the action's sender argument. The object name matters beyond
// styling, since setItemsForMassPrinting finds its buttons by name.
QPushButton *QKPrintingModule::actionButton(QWidget *parent, const QString &title, const QString &name, Action action)
{
    auto *b = new QPushButton(title, parent);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, b, action] { (this->*action)(b); });
    return b;
}

QGroupBox *QKPrintingModule::createMassPrintingBox(QWidget *view)
{
    auto *mass = new QGroupBox(Localized("Mass Printing"), view);
    auto *massLayout = new QVBoxLayout(mass);
    auto *kinds = new QFormLayout;
    m_massPrintingDocumentTypePopUpButton = new QComboBox(mass);
    m_massPrintingDocumentTypePopUpButton->setObjectName(QStringLiteral("massPrintingDocumentTypePopUpButton"));
    // The order of these entries must match the kind constants, because documentsOfSelectedKind
    // and templateTypeOfKind compare the pop-up's index with them.
    m_massPrintingDocumentTypePopUpButton->addItems({Localized("Received Invoices"), Localized("Sent Invoices"),
        Localized("Cash Register Income"), Localized("Cash Register Expenses")});
    kinds->addRow(Localized("Documents:"), m_massPrintingDocumentTypePopUpButton);
    m_massPrintingPrintTemplatePopUpButton = new QComboBox(mass);
    m_massPrintingPrintTemplatePopUpButton->setObjectName(QStringLiteral("massPrintingPrintTemplatePopUpButton"));
    kinds->addRow(Localized("Template:"), m_massPrintingPrintTemplatePopUpButton);
    massLayout->addLayout(kinds);
    m_massPrintingTableView = new QTableView(mass);
    m_massPrintingTableView->setObjectName(QStringLiteral("massPrintingTableView"));
    // The model belongs to the module and not to the table, and it stays empty until
    // documentTypeChanged hands it the first rows.
    m_tableModel = new QKMassPrintingTableModel(this);
    m_massPrintingTableView->setModel(m_tableModel);
    m_massPrintingTableView->verticalHeader()->hide();
    m_massPrintingTableView->horizontalHeader()->setSectionResizeMode(
        QKMassPrintingTableModel::TitleColumn, QHeaderView::Stretch);
    m_massPrintingTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    massLayout->addWidget(m_massPrintingTableView, 1);
    auto *massButtons = new QHBoxLayout;
    massButtons->addWidget(actionButton(mass, Localized("Select All"), QStringLiteral("selectAllButton"),
        &QKPrintingModule::selectAllItemsForMassPrinting));
    massButtons->addWidget(actionButton(mass, Localized("Select None"), QStringLiteral("selectNoneButton"),
        &QKPrintingModule::selectNoItemsForMassPrinting));
    massButtons->addStretch(1);
    massButtons->addWidget(actionButton(mass, Localized("Save as PDF..."), QStringLiteral("saveMassPrintingButton"),
        &QKPrintingModule::saveMassPrinting));
    massButtons->addWidget(
        actionButton(mass, Localized("Print..."), QStringLiteral("massPrintButton"), &QKPrintingModule::print));
    massLayout->addLayout(massButtons);
    return mass;
}

QGroupBox *QKPrintingModule::createOverviewsBox(QWidget *view)
{
    auto *overviews = new QGroupBox(Localized("Overviews"), view);
    auto *grid = new QGridLayout(overviews);
    // The helpers take this counter by reference and move it past the rows they fill, so the order
    // of the calls is the order on the screen.
    int row = 0;
    m_incomeExpenseMonthsControl = addPeriodOverviewRows(grid, row, Localized("Income and Expense Overview"),
        QStringLiteral("incomeExpenseOverview"), m_incomeExpenseSetup, &QKPrintingModule::printIncomeExpenseOverview,
        &QKPrintingModule::selectAllMonthsForIncomeExpenseOverview);
    m_cashflowMonthsControl = addPeriodOverviewRows(grid, row, Localized("Cash Flow Overview"),
        QStringLiteral("cashflowOverview"), m_cashflowSetup, &QKPrintingModule::printCashflowOverview,
        &QKPrintingModule::selectAllMonthsForCashflowOverview);
    m_VATMonthsControl = addPeriodOverviewRows(grid, row, Localized("VAT Overview"), QStringLiteral("VATOverview"),
        m_VATSetup, &QKPrintingModule::printVATOverview, &QKPrintingModule::selectAllMonthsForVATOverview);
    // The statement is filed for the months and year of the VAT overview.
    m_exportKH_VATButton = actionButton(overviews, QStringLiteral("Exportovat KH DPH..."),
        QStringLiteral("exportKH_VATButton"), &QKPrintingModule::exportKH_DPH);
    grid->addWidget(m_exportKH_VATButton, row++, 3);
    addYearlyOverviewRows(grid, row);
    grid->addWidget(actionButton(overviews, Localized("Write Off Investments..."), QStringLiteral("writeOffButton"),
                        &QKPrintingModule::performInvestmentsWriteOff),
        row++, 0, 1, 4);
    // The empty row after the last one takes up spare height, which keeps the rows above together
    // at the top.
    grid->setRowStretch(row, 1);
    return overviews;
}

// Adds three rows: title, months, then year and buttons. `name` is the prefix of the object names,
// so "VATOverview" gives "VATOverviewYearField" and "VATOverviewPrintButton". The year is tied to
// the setup at once, while the months stay in the returned control until a print or export reads
// them.
QKMonthsSegmentedControl *QKPrintingModule::addPeriodOverviewRows(QGridLayout *grid, int &row, const QString &title,
    const QString &name, QKPeriodOverviewPrintSetup *setup, Action printAction, Action selectAllAction)
{
    QWidget *overviews = grid->parentWidget();
    grid->addWidget(new QLabel(title, overviews), row, 0, 1, 4);
    ++row;
    auto *months = new QKMonthsSegmentedControl(overviews);
    months->setObjectName(name + QStringLiteral("MonthsControl"));
    grid->addWidget(months, row, 0, 1, 4);
    ++row;
    QSpinBox *year = yearField(overviews, name + QStringLiteral("YearField"), setup->year());
    connect(year, &QSpinBox::valueChanged, setup, &QKPeriodOverviewPrintSetup::setYear);
    // Brings years set in code, as _preselect does, into the box. A change that came from the box
    // finds both values equal and goes no further. With the box as context the connection ends
    // when the box is deleted, although the setup lives on.
    connect(setup, &QKPeriodOverviewPrintSetup::changed, year, [year, setup] {
        if (year->value() != setup->year())
            year->setValue(setup->year());
    });
    grid->addWidget(new QLabel(Localized("Year:"), overviews), row, 0);
    grid->addWidget(year, row, 1);
    grid->addWidget(
        actionButton(overviews, Localized("All Months"), name + QStringLiteral("SelectAllButton"), selectAllAction),
        row, 2);
    grid->addWidget(
        actionButton(overviews, Localized("Print..."), name + QStringLiteral("PrintButton"), printAction), row, 3);
    ++row;
    return months;
}

// The year goes from the box to the setup, and the deduction goes both ways, because viewDidLoad
// sets the stored amount after the box has been built.
void QKPrintingModule::addYearlyOverviewRows(QGridLayout *grid, int &row)
{
    QWidget *overviews = grid->parentWidget();
    grid->addWidget(new QLabel(Localized("Yearly Overview"), overviews), row++, 0, 1, 4);
    QSpinBox *yearlyYear = yearField(overviews, QStringLiteral("yearlyOverviewYearField"), m_yearlySetup->year());
    connect(yearlyYear, &QSpinBox::valueChanged, m_yearlySetup, &QKYearlyOverviewPrintSetup::setYear);
    grid->addWidget(new QLabel(Localized("Year:"), overviews), row, 0);
    grid->addWidget(yearlyYear, row++, 1);
    auto *deduction = new QSpinBox(overviews);
    deduction->setObjectName(QStringLiteral("yearlyOverviewTaxDeductionField"));
    // Whole crowns; the upper limit stays below what a 32-bit integer holds, which the conversions
    // to int and qint32 rely on.
    deduction->setRange(0, 999'999'999);
    deduction->setSuffix(QStringLiteral(" Kč"));
    connect(deduction, &QSpinBox::valueChanged, m_yearlySetup, [this](int v) { m_yearlySetup->setTaxDeduction(v); });
    connect(m_yearlySetup, &QKYearlyOverviewPrintSetup::changed, deduction, [this, deduction] {
        if (deduction->value() != m_yearlySetup->taxDeduction())
            deduction->setValue(int(m_yearlySetup->taxDeduction()));
    });
    grid->addWidget(new QLabel(Localized("Further deductions:"), overviews), row, 0);
    grid->addWidget(deduction, row, 1);
    grid->addWidget(actionButton(overviews, Localized("Print..."), QStringLiteral("yearlyOverviewPrintButton"),
                        &QKPrintingModule::printYearlyOverview),
        row++, 3);
}

// Needs the finished view: the deduction reaches its box through the setup's changed signal, and
// the preselection writes into the month controls. documentTypeChanged is called by hand because
// the pop-up was filled before its signal was connected.
void QKPrintingModule::viewDidLoad()
{
    QKModule::viewDidLoad();
    if (QKLocalPreferences *local = account()->localPreferences())
        m_yearlySetup->setTaxDeduction(local->additionalDeductibleItems());
    documentTypeChanged(this);
    _preselect(m_incomeExpenseMonthsControl, m_incomeExpenseSetup);
    _preselect(m_cashflowMonthsControl, m_cashflowSetup);
    _preselect(m_VATMonthsControl, m_VATSetup);
    // The statement is for the Czech tax office only.
    m_exportKH_VATButton->setVisible(
        QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")));
}

void QKPrintingModule::_preselect(QKMonthsSegmentedControl *control, QKPeriodOverviewPrintSetup *setup)
{
    // The stored habit picks between one month and a quarter; with nothing stored the answer is
    // false, a quarter.
    const Preselection chosen
        = preselection(QKToday::date(), QKPreferences::shared().boolean(didOnlySelectOneMonthKey(), false));
    // The year box follows through the setup's changed signal, but the months have no such link
    // and go to the control directly.
    setup->setYear(chosen.year);
    control->setSelectedMonths(chosen.months);
}

// Reading the months also records a habit for the next preselection: one month stores true and
// three store false, whether or not the three form a quarter. Other counts, such as all twelve,
// leave the stored value alone.
QKMonth QKPrintingModule::_months(QKMonthsSegmentedControl *control) const
{
    const QKMonth months = control->selectedMonths();
    if (months.count() == 1 || months.count() == 3) {
        const bool one = months.count() == 1;
        QKPreferences::shared().perform(
            [one] { QKPreferences::shared().setValue(one, didOnlySelectOneMonthKey()); }, true);
    }
    return months;
}

// Collects the account's documents under their common base type. Without a pop-up the kind is 0,
// and an index that matches no kind gives an empty list.
QList<QKPrintableYearBasedObject *> QKPrintingModule::documentsOfSelectedKind() const
{
    QList<QKPrintableYearBasedObject *> documents;
    const int kind = m_massPrintingDocumentTypePopUpButton ? m_massPrintingDocumentTypePopUpButton->currentIndex() : 0;
    switch (kind) {
    case ReceivedInvoices:
        for (QKReceivedInvoice *invoice : account()->invoices()->receivedInvoices())
            documents.append(invoice);
        break;
    case SentInvoices:
        for (QKSentInvoice *invoice : account()->invoices()->sentInvoices())
            documents.append(invoice);
        break;
    case CashIncomeDocuments:
        for (QKCashierDocument *document : account()->cashier()->incomeDocuments())
            documents.append(document);
        break;
    case CashExpenseDocuments:
        for (QKCashierDocument *document : account()->cashier()->expenseDocuments())
            documents.append(document);
        break;
    }
    return documents;
}

// Creates new rows for the selected kind, so ticks made earlier are lost and everything starts
// unticked.
void QKPrintingModule::_reloadMassPrintingItems()
{
    QList<QKPrintableYearBasedObject *> documents = documentsOfSelectedKind();
    // The year outranks the title, so "10" of 2023 comes before "9" of 2024. The sort is stable,
    // so documents whose titles compare as equal, such as "07" and "7", keep the account's order.
    std::stable_sort(
        documents.begin(), documents.end(), [](QKPrintableYearBasedObject *a, QKPrintableYearBasedObject *b) {
            if (a->year() != b->year())
                return a->year() < b->year();
            return naturalCompare(a->title(), b->title()) < 0;
        });
    QList<QKMassPrintingObject *> items;
    items.reserve(documents.size());
    for (QKPrintableYearBasedObject *document : std::as_const(documents))
        items.append(new QKMassPrintingObject(document, this));
    setItemsForMassPrinting(items);
}

// Takes over the new rows and deletes the previous ones, so `items` must not contain a row of the
// current list.
void QKPrintingModule::setItemsForMassPrinting(const QList<QKMassPrintingObject *> &items)
{
    const QList<QKMassPrintingObject *> old = m_itemsForMassPrinting;
    m_itemsForMassPrinting = items;
    // The model lets go of the old rows before they are deleted, so the table isn't left showing
    // rows that are gone.
    if (m_tableModel)
        m_tableModel->setRows(items);
    qDeleteAll(old);
    // An empty list leaves nothing to tick, print or save.
    if (QWidget *box = m_massPrintingTableView ? m_massPrintingTableView->parentWidget() : nullptr) {
        // These names must match the ones given in createMassPrintingBox; a name that isn't found
        // is passed over silently and its button keeps its state.
        for (const char *name : {"selectAllButton", "selectNoneButton", "saveMassPrintingButton", "massPrintButton"}) {
            if (auto *button = box->findChild<QPushButton *>(QLatin1String(name)))
                button->setEnabled(!items.isEmpty());
        }
    }
}

// Rebuilds the rows first and then the template pop-up, which goes back to the default template.
// The sender isn't used, so viewDidLoad can pass the module itself.
void QKPrintingModule::documentTypeChanged(QObject *)
{
    _reloadMassPrintingItems();
    if (!m_massPrintingPrintTemplatePopUpButton)
        return;
    const QKPrintTemplateType type = templateTypeOfKind(m_massPrintingDocumentTypePopUpButton->currentIndex());
    QKPrintPreferences *preferences = account()->printPreferences();
    QComboBox *popUp = m_massPrintingPrintTemplatePopUpButton;
    popUp->clear();
    // The entry carries the template as a QObject pointer, which prepareObjectsForMassPrinting
    // casts back. It reads the entry's data and not its index, so the separator doesn't shift
    // anything.
    popUp->addItem(Localized("Default"), QVariant::fromValue<QObject *>(preferences->defaultTemplateOfType(type)));
    const QList<QKPrintTemplate *> custom = preferences->customTemplatesOfType(type);
    if (!custom.isEmpty()) {
        popUp->insertSeparator(popUp->count());
        for (QKPrintTemplate *printTemplate : custom)
            popUp->addItem(printTemplate->name(), QVariant::fromValue<QObject *>(printTemplate));
    }
    popUp->setCurrentIndex(0);
}

void QKPrintingModule::selectAllItemsForMassPrinting(QObject *)
{
    // Each row that changes signals it, and the table model redraws its tick.
    for (QKMassPrintingObject *item : std::as_const(m_itemsForMassPrinting))
        item->setIsEnabled(true);
}

void QKPrintingModule::selectNoItemsForMassPrinting(QObject *)
{
    for (QKMassPrintingObject *item : std::as_const(m_itemsForMassPrinting))
        item->setIsEnabled(false);
}

// Turns the ticked rows into print jobs with file names. Documents that can't be printed are
// reported in one alert, and the others are still returned, so the caller goes on with a shorter,
// possibly empty list.
QList<QKPrintingModule::PrintedObject> QKPrintingModule::prepareObjectsForMassPrinting()
{
    QList<PrintedObject> printed;
    QStringList failures;
    QSet<QString> usedNames;
    auto *printTemplate = m_massPrintingPrintTemplatePopUpButton
        ? qobject_cast<QKPrintTemplate *>(m_massPrintingPrintTemplatePopUpButton->currentData().value<QObject *>())
        : nullptr;
    for (QKMassPrintingObject *item : std::as_const(m_itemsForMassPrinting)) {
        if (!item->isEnabled())
            continue;
        QKPrintableYearBasedObject *document = item->representedObject();
        // The document may have been deleted since the list was built; such a row is skipped
        // without a message.
        if (!document)
            continue;
        // Received invoices are printed with the cash receipt template, so one that wasn't paid in
        // cash has nothing to print and is listed in the alert.
        if (auto *received = dynamic_cast<QKReceivedInvoice *>(document); received && !received->isPaidInCash()) {
            failures.append(QStringLiteral("Received invoice %1/%2 isn't paid in cash and hence was not printed.")
                                .arg(received->itemID())
                                .arg(received->year()));
            continue;
        }
        PrintedObject object {QKPrintSetup(document), printTemplate, QString()};
        object.printSetup.setPrintTemplate(printTemplate);
        const QVariant party = document->valueForPrintableField(QKPrintableDocumentField::CustomerName, nullptr);
        const QString partyName
            = party.isValid() && !party.toString().isEmpty() ? party.toString() : QStringLiteral("Untitled");
        // The whole base is cleaned, so a slash in the party's name can't point into another
        // folder. A document without a party gives, for example, "Untitled 2024 - 15".
        const QString base
            = safeFileName(QStringLiteral("%1 %2 - %3").arg(partyName).arg(document->year()).arg(document->itemID()));
        // Two documents of one name in one run keep both files.
        QString name = base + QStringLiteral(".pdf");
        // Numbering starts at 2: a second "Untitled 2024 - 15.pdf" becomes "Untitled 2024 - 15
        // (2).pdf" and a third gets (3). Names are compared case-folded, because on a file system
        // that ignores case "A.pdf" and "a.pdf" are one file.
        for (int n = 2; usedNames.contains(name.toCaseFolded()); ++n)
            name = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        usedNames.insert(name.toCaseFolded());
        object.suggestedFileName = name;
        printed.append(std::move(object));
    }
    if (!failures.isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("Some items failed to print."));
        alert.setInformativeText(failures.join(QLatin1Char('\n')));
        alert.addButton(Localized("OK"));
        // The alert is modal, so printing or saving starts once the user has closed it.
        alert.runModal();
    }
    return printed;
}

// The way to the printer shared by mass printing and the overviews; a print function that has been
// set takes the printer's place and gets the same arguments.
QKError QKPrintingModule::printOne(const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI)
{
    if (printFunction())
        return printFunction()(setup, printTemplate, showPrintUI, viewWindow());
    return QKPrinter::print(setup, printTemplate, showPrintUI, viewWindow());
}

void QKPrintingModule::print(QObject *)
{
    const QList<PrintedObject> printed = prepareObjectsForMassPrinting();
    for (const PrintedObject &object : printed) {
        const QKError error = printOne(object.printSetup, object.printTemplate, false);
        // Cancelling one document moves on to the next, while a real error ends the run, and the
        // documents after it aren't printed.
        if (error && error.code() != QKPrinter::CancelledError) {
            QKAlert alert(error);
            alert.runModal();
            return;
        }
    }
}

void QKPrintingModule::saveMassPrinting(QObject *)
{
    const QString folder = chooseFolder(viewWindow());
    // Nothing is prepared without a folder, so the alert about skipped documents doesn't appear
    // after a cancelled dialog.
    if (folder.isEmpty())
        return;
    const QList<PrintedObject> printed = prepareObjectsForMassPrinting();
    QStringList failures;
    const QDir dir(folder);
    for (const PrintedObject &object : printed) {
        // Saving goes straight to QKPrinter, so a function given to setPrintFunction has no part
        // in it. A file that fails doesn't stop the others; the failures are gathered with their
        // file names for one alert at the end.
        const QKError error
            = QKPrinter::saveAsPDF(dir.filePath(object.suggestedFileName), object.printSetup, object.printTemplate);
        if (error)
            failures.append(QStringLiteral("%1: %2").arg(object.suggestedFileName, error.localizedDescription()));
    }
    if (!failures.isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("Some files could not be saved."));
        alert.setInformativeText(failures.join(QLatin1Char('\n')));
        alert.addButton(Localized("OK"));
        alert.runModal();
    }
}

// Shared by the three overviews with a month control. `type` is a QKPrintTemplateType passed as an
// int, and the default template of that type is used.
void QKPrintingModule::printOverview(
    QKMonthsSegmentedControl *control, QKPeriodOverviewPrintSetup *setup, int type, bool landscape)
{
    // Editing is finished first, so a value still held by a field counts for this print.
    commitEditing();
    // The setup learns the ticked months here and not before; without this call it would print the
    // months of an earlier run.
    setup->setMonths(_months(control));
    QKPrintSetup printSetup(account());
    printSetup.setAdditionalContext(setup);
    QKPrintTemplate *printTemplate = account()->printPreferences()->defaultTemplateOfType(QKPrintTemplateType(type));
    printSetup.setPrintTemplate(printTemplate);
    printSetup.setRequiresLandscapePaperOrientation(landscape);
    const QKError error = printOne(printSetup, printTemplate, true);
    // A cancelled print dialog is the user's own decision and gets no alert.
    if (error && error.code() != QKPrinter::CancelledError)
        QKAlert(error).beginSheetModal(viewWindow());
}

void QKPrintingModule::printIncomeExpenseOverview(QObject *)
{
    printOverview(
        m_incomeExpenseMonthsControl, m_incomeExpenseSetup, int(QKPrintTemplateType::IncomeExpenseOverview), false);
}

void QKPrintingModule::printCashflowOverview(QObject *)
{
    // Of the three month-based overviews, this one asks for landscape paper.
    printOverview(m_cashflowMonthsControl, m_cashflowSetup, int(QKPrintTemplateType::CashflowOverview), true);
}

void QKPrintingModule::printVATOverview(QObject *)
{
    printOverview(m_VATMonthsControl, m_VATSetup, int(QKPrintTemplateType::VATOverview), false);
}

void QKPrintingModule::selectAllMonthsForIncomeExpenseOverview(QObject *)
{
    m_incomeExpenseMonthsControl->selectAll();
}

void QKPrintingModule::selectAllMonthsForCashflowOverview(QObject *)
{
    m_cashflowMonthsControl->selectAll();
}

void QKPrintingModule::selectAllMonthsForVATOverview(QObject *)
{
    m_VATMonthsControl->selectAll();
}

void QKPrintingModule::printYearlyOverview(QObject *)
{
    // The flag must be set before the selection sheet opens, because the sheet's answer arrives
    // later in a method shared with the write-off.
    _printingYearlyOverview = true;
    commitEditing();
    // With no investments there is nothing to choose from, so the overview is printed directly
    // with an empty list.
    if (account()->investments()->items().isEmpty()) {
        printYearlyOverviewWithItems({});
        return;
    }
    showInvestmentChoice();
}

// Reached directly or from the selection sheet. The items replace those of an earlier run, so an
// empty list clears them.
void QKPrintingModule::printYearlyOverviewWithItems(const QList<QKInvestmentItem *> &items)
{
    QKPrintSetup printSetup(account());
    m_yearlySetup->setInvestmentItems(items);
    printSetup.setAdditionalContext(m_yearlySetup);
    QKPrintTemplate *printTemplate
        = account()->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::YearlyOverview);
    printSetup.setPrintTemplate(printTemplate);
    const QKError error = printOne(printSetup, printTemplate, true);
    // The deduction is stored whatever became of the print, even after a cancel, and viewDidLoad
    // offers it again next time.
    if (QKLocalPreferences *local = account()->localPreferences())
        local->setAdditionalDeductibleItems(qint32(m_yearlySetup->taxDeduction()));
    if (error && error.code() != QKPrinter::CancelledError)
        QKAlert(error).beginSheetModal(viewWindow());
}

void QKPrintingModule::performInvestmentsWriteOff(QObject *)
{
    _printingYearlyOverview = false;
    showInvestmentChoice();
}

// Opens the sheet and returns at once. The answer comes through one of the two delegate methods
// below, so the caller must have set _printingYearlyOverview beforehand.
void QKPrintingModule::showInvestmentChoice()
{
    QList<QKMultipleValueSelectionItem> values;
    // The investment travels as a QObject pointer inside the value and is cast back when the
    // choice arrives.
    for (QKInvestmentItem *item : account()->investments()->items())
        values.append({item->title() + QStringLiteral(" - ") + item->text(), QVariant::fromValue<QObject *>(item)});
    _multipleValueSelectionWindowController
        = QKMultipleValueSelectionWindowController::selectionControllerWithAllowedValues(values, this);
    _multipleValueSelectionWindowController->setDelegate(this);
    _multipleValueSelectionWindowController->beginSheet(viewWindow());
}

void QKPrintingModule::multipleValueSelectionWindowController(
    QKWindowController *controller, const QVariantList &chosen)
{
    // deleteLater keeps the controller alive until control is back in the event loop, so a call it
    // makes to this method can still return to it.
    if (controller)
        controller->deleteLater();
    _multipleValueSelectionWindowController = nullptr;
    QList<QKInvestmentItem *> items;
    for (const QVariant &value : chosen)
        if (auto *item = qobject_cast<QKInvestmentItem *>(value.value<QObject *>()))
            items.append(item);
    // An empty choice is valid for the overview, which is then printed without investments; the
    // write-off below refuses it with an alert.
    if (_printingYearlyOverview) {
        printYearlyOverviewWithItems(items);
        return;
    }
    QKAlert alert;
    if (items.isEmpty()) {
        alert.setMessageText(Localized("No items selected!"));
        alert.setInformativeText(Localized("Some items need to be selected."));
        alert.addButton(Localized("OK"));
        alert.beginSheetModal(viewWindow());
        return;
    }
    alert.setMessageText(Localized("This will update all investment items. Do you wish to continue?"));
    alert.setInformativeText(Localized("This action cannot be undone."));
    // The order of the buttons matters: Cancel is the first and Continue the second, which is the
    // response the handler checks for.
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Continue")));
    // The investments chosen now, whatever changes while the alert is shown.
    QList<QPointer<QKInvestmentItem>> kept(items.begin(), items.end());
    alert.beginSheetModal(viewWindow(), [this, kept](int response) {
        if (response != QKAlert::SecondButtonReturn)
            return;
        // An investment deleted while the alert was open has turned null in its QPointer and is
        // left out; the others are still written off.
        QList<QKInvestmentItem *> alive;
        for (const QPointer<QKInvestmentItem> &item : kept)
            if (item)
                alive.append(item);
        _performInvestmentsWriteOffWithItems(alive);
    });
}

// Ends either job with nothing printed or written off. The flag may keep its value, since both
// starting methods set it anew.
void QKPrintingModule::multipleValueSelectionWindowControllerDidCancel(QKWindowController *controller)
{
    if (controller)
        controller->deleteLater();
    _multipleValueSelectionWindowController = nullptr;
}

void QKPrintingModule::_performInvestmentsWriteOffWithItems(const QList<QKInvestmentItem *> &items)
{
    // Each write-off takes what the investment's rules allow this time, never more than what
    // remains of its price.
    const QDateTime now = QKToday::now();
    // One moment, taken before the loop, goes to all items, so a single run can't spread over two
    // times or dates.
    for (QKInvestmentItem *item : items)
        item->writeOff(now);
}

// Asks for the e-mail address, builds the statement, then asks where to save it. The work happens
// in the sheet's callback, after this method has returned, and each step that fails or is
// cancelled ends the export.
void QKPrintingModule::exportKH_DPH(QObject *)
{
    commitEditing();
    QKAlert alert;
    alert.setMessageText(QStringLiteral("Vložte prosím emailovou adresu asociovanou s datovou schránkou:"));
    alert.addButton(Localized("OK"));
    alert.addButton(Localized("Cancel"));
    // The address entered last time is offered again.
    const QString email = QKPreferences::shared().string(emailKey());
    alert.beginSheetModal(email, false, viewWindow(), [this](std::optional<QString> text) {
        if (!text)
            return;
        // Stored before anything else is tried, so the address is kept even if generating or
        // saving fails.
        QKPreferences::shared().perform([&] { QKPreferences::shared().setValue(*text, emailKey()); }, true);
        // Months and year are read when the sheet is answered. As with printing, a choice of one
        // or three months also updates the stored habit.
        const QKMonth months = _months(m_VATMonthsControl);
        QKResult<QKKH_DPHGenerator> generator
            = QKKH_DPHGenerator::generator(account(), *text, months, m_VATSetup->year());
        if (!generator) {
            showKHError(generator.error());
            return;
        }
        QKResult<QByteArray> data = generator->generateXMLData();
        if (!data) {
            showKHError(data.error());
            return;
        }
        // Period and year come from the generator and not from the controls: period 1 of 2024
        // suggests "KH_DPH_Q1_2024.xml".
        const QString suggested
            = QStringLiteral("KH_DPH_Q%1_%2.xml").arg(generator->periodNumber()).arg(generator->year());
        const QString path = chooseSaveFile(viewWindow(), suggested);
        if (path.isEmpty())
            return;
        if (QKError error = generator->writeToFile(path))
            showKHError(error);
    });
}

// Shows the error and, when its details name the object at fault, adds a second button that leads
// there.
void QKPrintingModule::showKHError(const QKError &error)
{
    // The alert made from the error carries OK.
    QKAlert alert(error);
    QPointer<QObject> failing = error.userInfo().value(QKKH_DPHGenerator::FailingObjectKey).value<QObject *>();
    if (failing)
        alert.addButton(Localized("Show"));
    alert.beginSheetModal(viewWindow(), [this, failing](int response) {
        // The object is checked again because it may have been deleted while the alert was open.
        // Without the Show button, `failing` is null and nothing happens.
        if (response == QKAlert::SecondButtonReturn && failing)
            showFailingObject(qobject_cast<QKObject *>(failing.data()));
    });
}

// Chooses the module by the object's class and asks the delegate to switch to it with the object.
// An object of another class, or a null one left by the cast in showKHError, leaves the user where
// they are.
void QKPrintingModule::showFailingObject(QKObject *object)
{
    QKModuleDelegate *moduleDelegate = delegate();
    if (!moduleDelegate || !object)
        return;
    QString className;
    if (qobject_cast<QKReceivedInvoice *>(object))
        className = QStringLiteral("QKReceivedInvoicesModule");
    else if (qobject_cast<QKSentInvoice *>(object))
        className = QStringLiteral("QKSentInvoicesModule");
    else if (qobject_cast<QKBankStatement *>(object))
        className = QStringLiteral("QKBankStatementsModule");
    else if (qobject_cast<QKCashierDocument *>(object))
        className = QStringLiteral("QKCashierModule");
    else
        return;
    moduleDelegate->moduleNeedsToSwitchToModuleOfClass(QKModule::moduleClassNamed(className), object);
}
