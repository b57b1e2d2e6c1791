/*
 * Builds a small read-only view of one year's balance: a bold title, five amounts, a line and the
 * closing amount in bold. The amounts are labels bound by key to the balance object, while the
 * title is written once when the view is built.
 */
#include "ui/controllers/QKBalanceViewController.h"

#include "FimboCore/model/cash/QKBalance.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKBinding.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QKBalanceViewController::QKBalanceViewController(QKBalance *balance, QObject *parent)
    : QKViewController(QStringLiteral("QKBalanceViewController"), parent)
    , m_balance(balance)
{ }

// The view is returned without a parent, so whoever asked for it takes it over. The widgets made
// here belong to it.
QWidget *QKBalanceViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *title = new QLabel(view);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The year is read here once and not bound. Without a balance the title shows the year 0.
    title->setText(Localized("State in %i", qint32(m_balance ? m_balance->year() : 0)));
    layout->addWidget(title);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    // Shared by all six amounts, so they show the same two decimals.
    QKBindingOptions money;
    money.decimals = 2;
    // Adds one line to the form. `key` has to name a property of the balance, since the binding
    // looks it up by that text; `name` only becomes the label's object name. The lambda holds its
    // surroundings by reference and must not be kept beyond this method.
    auto row = [&](const char *name, const QString &label, const char *key) {
        auto *value = new QLabel(view);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        QKBinding::bind(value, QKBinding::Binding::Title, m_balance, QString::fromLatin1(key), money);
        form->addRow(label, value);
        return value;
    };
    row("openingBalanceLabel", Localized("Opening Balance:"), "openingBalance");
    row("incomeLabel", Localized("Income:"), "income");
    row("expenseLabel", Localized("Expense:"), "expense");
    row("cashMovementsInLabel", Localized("Cash Movements In:"), "cashMovementsIn");
    row("cashMovementsOutLabel", Localized("Cash Movements Out:"), "cashMovementsOut");
    layout->addLayout(form);
    auto *line = new QFrame(view);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    // A second form, because the separator has to stand between the rows. Its value label repeats
    // the minimum width of 110 used above.
    auto *closingForm = new QFormLayout;
    auto *closingTitle = new QLabel(Localized("Closing Balance:"), view);
    closingTitle->setFont(bold);
    auto *closing = new QLabel(view);
    closing->setObjectName(QStringLiteral("closingBalanceLabel"));
    closing->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    closing->setMinimumWidth(110);
    closing->setFont(bold);
    QKBinding::bind(closing, QKBinding::Binding::Title, m_balance, QStringLiteral("closingBalance"), money);
    closingForm->addRow(closingTitle, closing);
    layout->addLayout(closingForm);
    // Runs last, when all labels are already in the view.
    QKInterfaceLocalization::localize(view);
    return view;
}
