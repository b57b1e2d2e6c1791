#pragma once

#include "FimboCore/printing/model/QKPrintSetup.h"
#include "QKCore/QKError.h"
#include "QKCore/QKMonth.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/printing/QKMonthsSegmentedControl.h"
#include "ui/util/QKMultipleValueSelectionWindowController.h"

#include <QComboBox>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include <functional>

class QGridLayout;
class QGroupBox;
class QKCashflowOverviewPrintSetup;
class QKIncomeExpenseOverviewPrintSetup;
class QKInvestmentItem;
class QKMassPrintingObject;
class QKMassPrintingTableModel;
class QKObject;
class QKPeriodOverviewPrintSetup;
class QKPrintTemplate;
class QKPrintableYearBasedObject;
class QKVATOverviewPrintSetup;
class QKYearlyOverviewPrintSetup;

// "Printing": a month's documents printed or saved as PDF files at once, the four overviews of
// the account (income and expense, cash flow, VAT, yearly), the yearly write-off of investments
// and, in a Czech interface, the export of the VAT control statement (KH DPH).
class QKPrintingModule : public QKModule,
                         public QKPrintableModule,
                         public QKMultipleValueSelectionWindowControllerDelegate
{
    Q_OBJECT

public:
    // What one print or save of mass printing does.
    struct PrintedObject
    {
        QKPrintSetup printSetup;
        QPointer<QKPrintTemplate> printTemplate;
        QString suggestedFileName;
    };

    // The rows of the document-kind pop-up.
    enum DocumentKind { ReceivedInvoices, SentInvoices, CashIncomeDocuments, CashExpenseDocuments };

    // The months and year a picker starts with.
    struct Preselection
    {
        QKMonth months;
        int year = 0;
    };

    // Chooses a folder; empty when the user cancels.
    using FolderChooser = std::function<QString(QWidget *parent)>;
    // Chooses where to save a file, proposing `suggestedName`; empty when the user cancels.
    using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggestedName)>;
    // Prints one setup with its template (QKPrinter::print unless a test replaces it).
    using PrintFunction = std::function<QKError(
        const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI, QWidget *parent)>;

    QKPrintingModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKPrintingModule() override;

    static QString moduleName();
    static QString moduleIconName() { return QStringLiteral("Printing"); }

    // The dialogues and the printer of every printing module (tests replace them); none restores
    // the real ones.
    static void setFolderChooser(FolderChooser chooser);
    static void setSaveFileChooser(SaveFileChooser chooser);
    static void setPrintFunction(PrintFunction function);

    // The user default that says the user last chose a single month.
    static QString didOnlySelectOneMonthKey() { return QStringLiteral("QKDidOnlySelectOneMonthLastTime"); }
    static QString emailKey() { return QStringLiteral("KHEmail"); }
    // The last completed quarter, or with `oneMonth` the previous month, as of `today`; the
    // previous month carries its own year.
    static Preselection preselection(const QDate &today, bool oneMonth);
    // Case-insensitive comparison with runs of digits compared by value ("INV-2" < "inv-10").
    static int naturalCompare(const QString &a, const QString &b);
    // `name` made a plain file name: "/" and NUL replaced, so that it stays in its folder.
    static QString safeFileName(const QString &name);

    QKIncomeExpenseOverviewPrintSetup *incomeExpenseOverviewAdditionalPrintSetup() const;
    QKCashflowOverviewPrintSetup *cashflowOverviewAdditionalPrintSetup() const;
    QKVATOverviewPrintSetup *VATOverviewAdditionalPrintSetup() const;
    QKYearlyOverviewPrintSetup *yearlyOverviewAdditionalPrintSetup() const;
    QList<QKMassPrintingObject *> itemsForMassPrinting() const { return m_itemsForMassPrinting; }

    // Mass printing.
    void documentTypeChanged(QObject *sender = nullptr);
    void print(QObject *sender) override;
    void saveMassPrinting(QObject *sender = nullptr);
    void selectAllItemsForMassPrinting(QObject *sender = nullptr);
    void selectNoItemsForMassPrinting(QObject *sender = nullptr);
    // The ticked documents ready to print, with the one alert naming those that cannot be.
    QList<PrintedObject> prepareObjectsForMassPrinting();

    // The overviews, the statement and the write-off.
    void printIncomeExpenseOverview(QObject *sender = nullptr);
    void printCashflowOverview(QObject *sender = nullptr);
    void printVATOverview(QObject *sender = nullptr);
    void printYearlyOverview(QObject *sender = nullptr);
    void selectAllMonthsForIncomeExpenseOverview(QObject *sender = nullptr);
    void selectAllMonthsForCashflowOverview(QObject *sender = nullptr);
    void selectAllMonthsForVATOverview(QObject *sender = nullptr);
    void exportKH_DPH(QObject *sender = nullptr);
    void performInvestmentsWriteOff(QObject *sender = nullptr);

    void multipleValueSelectionWindowController(QKWindowController *controller, const QVariantList &items) override;
    void multipleValueSelectionWindowControllerDidCancel(QKWindowController *controller) override;
    QKMultipleValueSelectionWindowController *multipleValueSelectionWindowController() const
    {
        return _multipleValueSelectionWindowController;
    }

    QComboBox *massPrintingDocumentTypePopUpButton() const { return m_massPrintingDocumentTypePopUpButton; }
    QComboBox *massPrintingPrintTemplatePopUpButton() const { return m_massPrintingPrintTemplatePopUpButton; }
    QTableView *massPrintingTableView() const { return m_massPrintingTableView; }
    QKMonthsSegmentedControl *incomeExpenseOverviewMonthsControl() const { return m_incomeExpenseMonthsControl; }
    QKMonthsSegmentedControl *cashflowOverviewMonthsControl() const { return m_cashflowMonthsControl; }
    QKMonthsSegmentedControl *VATOverviewMonthsControl() const { return m_VATMonthsControl; }
    QPushButton *exportKH_VATButton() const { return m_exportKH_VATButton; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    // What a button of the pane runs when pressed, given the button.
    using Action = void (QKPrintingModule::*)(QObject *);
    QPushButton *actionButton(QWidget *parent, const QString &title, const QString &name, Action action);
    // The pane's two halves: the mass printing of one kind of document, and the overviews.
    QGroupBox *createMassPrintingBox(QWidget *view);
    QGroupBox *createOverviewsBox(QWidget *view);
    // A period overview's title, months, year and buttons from grid row `row` on, which is left
    // after them; returns the months.
    QKMonthsSegmentedControl *addPeriodOverviewRows(QGridLayout *grid, int &row, const QString &title,
        const QString &name, QKPeriodOverviewPrintSetup *setup, Action printAction, Action selectAllAction);
    void addYearlyOverviewRows(QGridLayout *grid, int &row);
    void _reloadMassPrintingItems();
    void setItemsForMassPrinting(const QList<QKMassPrintingObject *> &items);
    QList<QKPrintableYearBasedObject *> documentsOfSelectedKind() const;
    QKMonth _months(QKMonthsSegmentedControl *control) const;
    void _preselect(QKMonthsSegmentedControl *control, QKPeriodOverviewPrintSetup *setup);
    void printOverview(QKMonthsSegmentedControl *control, QKPeriodOverviewPrintSetup *setup, int type, bool landscape);
    void printYearlyOverviewWithItems(const QList<QKInvestmentItem *> &items);
    void showInvestmentChoice();
    void _performInvestmentsWriteOffWithItems(const QList<QKInvestmentItem *> &items);
    void showKHError(const QKError &error);
    void showFailingObject(QKObject *object);
    QKError printOne(const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI);

    QPointer<QKMultipleValueSelectionWindowController> _multipleValueSelectionWindowController;
    QKCashflowOverviewPrintSetup *m_cashflowSetup;
    QKIncomeExpenseOverviewPrintSetup *m_incomeExpenseSetup;
    QKVATOverviewPrintSetup *m_VATSetup;
    QKYearlyOverviewPrintSetup *m_yearlySetup;
    bool _printingYearlyOverview = false;
    QList<QKMassPrintingObject *> m_itemsForMassPrinting;

    QPointer<QComboBox> m_massPrintingDocumentTypePopUpButton;
    QPointer<QComboBox> m_massPrintingPrintTemplatePopUpButton;
    QPointer<QTableView> m_massPrintingTableView;
    QKMassPrintingTableModel *m_tableModel = nullptr;
    QPointer<QKMonthsSegmentedControl> m_incomeExpenseMonthsControl;
    QPointer<QKMonthsSegmentedControl> m_cashflowMonthsControl;
    QPointer<QKMonthsSegmentedControl> m_VATMonthsControl;
    QPointer<QPushButton> m_exportKH_VATButton;
};
