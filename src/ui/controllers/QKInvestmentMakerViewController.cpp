/*
 * Lets the user tick lines of a document and turns them into one investment of the account. The
 * constructor wraps the lines that are not invested yet in row objects, loadView shows them in a
 * table and binds the form fields to this object's properties, and addInvestmentItem does the
 * work. That method commits open edits, asks for confirmation, sums the ticked rows and checks the
 * result before it creates anything, so each early return leaves the account and the lines
 * unchanged. The delegate hears of the investment last.
 */
#include "ui/controllers/QKInvestmentMakerViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/investments/QKInvestmentItemType.h"
#include "FimboCore/model/investments/QKInvestmentValue.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKInvestmentMakerViewControllerDelegate.h"
#include "ui/controllers/_QKInvoiceItemMakerItem.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

QKInvestmentMakerViewController::QKInvestmentMakerViewController(QKAccount *account,
    const QList<QKPotentialInvestmentItem *> &items, const QDate &date, const QString &suggestedText, QObject *parent)
    : QKViewController(QStringLiteral("QKInvestmentMakerViewController"), parent)
    , m_account(account)
    , m_date(date)
    , m_text(suggestedText)
{
    // Null entries and lines already marked as invested get no row, so the table may hold fewer
    // rows than `items` has entries.
    for (QKPotentialInvestmentItem *item : items) {
        if (item && !item->isInvestment_Temp())
            m_items.append(new _QKInvoiceItemMakerItem(item, this));
    }
}

QKInvestmentMakerViewController::~QKInvestmentMakerViewController() = default;

void QKInvestmentMakerViewController::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged();
}

void QKInvestmentMakerViewController::setNumberOfYears(int years)
{
    // Clamping comes before the comparison, so an out-of-range value that ends at the current one
    // emits nothing: with 1 set, 0 becomes 1 and no signal follows.
    years = std::clamp(years, minimumNumberOfYears, maximumNumberOfYears);
    if (years == m_numberOfYears)
        return;
    m_numberOfYears = years;
    emit numberOfYearsChanged();
}

void QKInvestmentMakerViewController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void QKInvestmentMakerViewController::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    emit typeChanged();
}

// Takes delegates that are QObjects as well as plain ones. For a QObject, the guarded pointer
// turns null when it is destroyed; m_delegateIsObject remembers that there was one, so a null
// pointer can be told apart from a plain delegate, whose lifetime cannot be watched and which must
// outlive its use here.
void QKInvestmentMakerViewController::setDelegate(QKInvestmentMakerViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

QWidget *QKInvestmentMakerViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);

    auto *table = new QTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setMinimumSize(420, 180);
    layout->addWidget(table);

    auto *form = new QFormLayout;
    auto *textField = new QLineEdit(view);
    textField->setObjectName(QStringLiteral("textField"));
    form->addRow(Localized("Text:"), textField);
    auto *typePopUp = new QComboBox(view);
    typePopUp->setObjectName(QStringLiteral("typePopUp"));
    // In the order of the stored values of QKInvestmentItemType.
    typePopUp->addItem(Localized("Straight-line"), int(QKInvestmentItemType::StraightLine));
    typePopUp->addItem(Localized("Accelerated"), int(QKInvestmentItemType::Accelerated));
    form->addRow(Localized("Type:"), typePopUp);
    auto *yearsField = new QSpinBox(view);
    yearsField->setObjectName(QStringLiteral("numberOfYearsField"));
    yearsField->setRange(minimumNumberOfYears, maximumNumberOfYears);
    form->addRow(Localized("Number of years:"), yearsField);
    auto *dateField = new QKDateField(view);
    dateField->setObjectName(QStringLiteral("dateField"));
    dateField->setCalendarPopup(true);
    form->addRow(Localized("Date:"), dateField);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *addButton = new QPushButton(Localized("Add to Investments"), view);
    addButton->setObjectName(QStringLiteral("addButton"));
    buttons->addWidget(addButton);
    layout->addLayout(buttons);
    QKInterfaceLocalization::localize(view);

    m_arrayController = new QKArrayController(this);
    m_arrayController->setAvoidsEmptySelection(false);
    m_model = new QKArrayControllerModel(m_arrayController, this);
    QKArrayControllerModel::Column enabled;
    enabled.keyPath = QStringLiteral("isEnabled");
    enabled.editable = true;
    enabled.checkable = true;
    QKArrayControllerModel::Column text;
    text.keyPath = QStringLiteral("item.text");
    text.title = Localized("Item");
    QKArrayControllerModel::Column price;
    price.keyPath = QStringLiteral("price");
    price.title = Localized("Price");
    price.decimals = 2;
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_model->setColumns({enabled, text, price});
    m_model->attachView(table);
    // A resize mode can be set only for a section that exists, so this follows setting the three
    // columns and attaching the view.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_arrayController->setContent(m_items);
    m_tableView = table;

    // The pop-up is bound by its position, not by the data stored with its items, so an item's
    // position must equal its stored type value. The bindings are kept because commitPendingEdits
    // asks each one to take over what is still being typed.
    m_bindings = {
        QKBinding::bind(textField, QKBinding::Binding::Value, this, QStringLiteral("text")),
        QKBinding::bind(typePopUp, QKBinding::Binding::CurrentIndex, this, QStringLiteral("type")),
        QKBinding::bind(yearsField, QKBinding::Binding::Value, this, QStringLiteral("numberOfYears")),
        QKBinding::bind(dateField, QKBinding::Binding::Value, this, QStringLiteral("date")),
    };
    connect(addButton, &QPushButton::clicked, this, [this, addButton] { addInvestmentItem(addButton); });
    return view;
}

// Goes through all bindings even after one fails, so the valid fields are committed anyway.
// Bindings that no longer exist are skipped and do not count as failures.
bool QKInvestmentMakerViewController::commitPendingEdits()
{
    bool committed = true;
    for (const QPointer<QKBinding> &binding : m_bindings) {
        if (binding && !binding->commitEditing())
            committed = false;
    }
    return committed;
}

void QKInvestmentMakerViewController::showSheet(const QString &message, const QString &informativeText)
{
    QKAlert alert;
    alert.setMessageText(message);
    if (!informativeText.isEmpty())
        alert.setInformativeText(informativeText);
    alert.addOKButton();
    alert.beginSheetModal(viewWindow());
}

// The order matters: edits are committed first so that the checks and the new investment see the
// text, years and date on screen. The minimum is tested before the text, so when both are wrong
// the user hears about the value first.
void QKInvestmentMakerViewController::addInvestmentItem(QObject *)
{
    if (!commitPendingEdits()) {
        QApplication::beep();
        return;
    }
    {
        QKAlert confirmation;
        confirmation.setMessageText(Localized("Do you really want to add these items to investments?"));
        confirmation.setInformativeText(
            Localized("These items will be marked as investment. This action cannot be undone."));
        confirmation.addButton(Localized("Add"));
        confirmation.addCancelButton();
        // Add was the first button added, so any other result counts as a refusal.
        if (confirmation.runModal() != QKAlert::FirstButtonReturn)
            return;
    }

    // The rows ticked when the user confirmed are the ones that go in.
    QList<QKPotentialInvestmentItem *> lines;
    QKDecimal price;
    for (const _QKInvoiceItemMakerItem *row : std::as_const(m_items)) {
        QKPotentialInvestmentItem *line = row->item();
        if (!row->isEnabled() || !line)
            continue;
        lines.append(line);
        // The sum is kept exact, as rounding at each step could push a total over or under the
        // minimum. Ticked rows of 120.10 and 80.20 beside an unticked one of 15.00 give 200.30;
        // with nothing ticked the price stays at its default.
        price = price.adding(row->price(), QKMoneyRounding::exact());
    }

    if (!QKInvestmentValue::reachesMinimum(price)) {
        showSheet(Localized("You need to select more items in order to add them as an investment."),
            m_account && m_account->paysVAT() ? Localized("The VAT exclusive value doesn't reach the minimum.")
                                              : Localized("The value doesn't reach the minimum."));
        return;
    }
    if (m_text.isEmpty()) {
        showSheet(Localized("You need to specify some text for this investment."), QString());
        return;
    }
    // Checked before the investment is created, since without the investments list there would be
    // nothing to add it to.
    if (!m_account || !m_account->investments()) {
        QApplication::beep();
        return;
    }

    auto *investment = new QKInvestmentItem(m_account);
    investment->setDate(m_date);
    // The narrowing loses nothing, because setNumberOfYears keeps the value between 1 and the
    // 16-bit maximum and the field starts at 2.
    investment->setNumberOfYears(qint16(m_numberOfYears));
    investment->setPrice(price);
    investment->setText(m_text);
    investment->setType(qint16(m_type));
    investment->setWrittenOff(QKDecimal());
    m_account->investments()->addItem(investment);

    // Stored before the delegate is called, so a delegate that asks selectedItems() gets the same
    // lines as in its argument.
    m_selectedItems = lines;
    // The investment remembers its lines, so removing it frees them again.
    for (QKPotentialInvestmentItem *line : std::as_const(m_selectedItems))
        investment->addSourceItem(line);

    // A plain delegate is called whenever it is set; a QObject delegate only while it still
    // exists.
    if (m_delegate && (!m_delegateIsObject || m_delegateObject))
        m_delegate->investmentMakerViewController(this, investment, m_selectedItems);
}
