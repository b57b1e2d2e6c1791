#pragma once

#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <limits>

class QKAccount;
class QKArrayControllerModel;
class QKBinding;
class QKInvestmentMakerViewControllerDelegate;
class QKPotentialInvestmentItem;
class _QKInvoiceItemMakerItem;

Q_MOC_INCLUDE("FimboCore/model/account/QKAccount.h")

// Turns ticked lines of an expense document into one investment of the account: the user
// ticks the lines, sets the text, kind, years and date, and adds it. The investment costs
// what the ticked lines are worth (without VAT for a VAT payer) and must reach the minimum.
class QKInvestmentMakerViewController : public QKViewController
{
    Q_OBJECT
    Q_PROPERTY(QKAccount *account READ account CONSTANT)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(int numberOfYears READ numberOfYears WRITE setNumberOfYears NOTIFY numberOfYearsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)

public:
    // The stored years are 16-bit; an investment is written off over one year at least.
    static constexpr int minimumNumberOfYears = 1;
    static constexpr int maximumNumberOfYears = std::numeric_limits<qint16>::max();

    // One row for each of `items` not invested yet, in their order, none ticked.
    QKInvestmentMakerViewController(QKAccount *account, const QList<QKPotentialInvestmentItem *> &items,
        const QDate &date, const QString &suggestedText, QObject *parent = nullptr);
    ~QKInvestmentMakerViewController() override;

    QKAccount *account() const { return m_account; }
    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    int numberOfYears() const { return m_numberOfYears; }
    // Kept within the 16-bit range of the stored value.
    void setNumberOfYears(int years);
    QString text() const { return m_text; }
    void setText(const QString &text);
    // The stored value of QKInvestmentItemType.
    int type() const { return m_type; }
    void setType(int type);

    QKInvestmentMakerViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(QKInvestmentMakerViewControllerDelegate *delegate);

    QList<_QKInvoiceItemMakerItem *> items() const { return m_items; }
    // The lines that went into the investment, set when it is made.
    QList<QKPotentialInvestmentItem *> selectedItems() const { return m_selectedItems; }
    QKArrayController *arrayController() const { return m_arrayController; }
    QTableView *tableView() const { return m_tableView; }

    // Asks for confirmation, checks the ticked lines' value and the text, then adds the
    // investment to the account and marks the lines.
    void addInvestmentItem(QObject *sender = nullptr);

signals:
    void dateChanged();
    void numberOfYearsChanged();
    void textChanged();
    void typeChanged();

protected:
    QWidget *loadView() override;

private:
    void showSheet(const QString &message, const QString &informativeText);
    // What the user is still typing reaches the maker; false when a field holds text that
    // cannot be a value.
    bool commitPendingEdits();

    QKAccount *m_account;
    QDate m_date;
    int m_numberOfYears = 2;
    QString m_text;
    int m_type = 0;
    QKInvestmentMakerViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QList<_QKInvoiceItemMakerItem *> m_items;
    QList<QKPotentialInvestmentItem *> m_selectedItems;
    QPointer<QKArrayController> m_arrayController;
    QKArrayControllerModel *m_model = nullptr;
    QPointer<QTableView> m_tableView;
    QList<QPointer<QKBinding>> m_bindings;
};
