#pragma once

#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "ui/modules/abstract/QKTypedListModule.h"

// The account's investments, as the investment maker of the expense modules makes them: looked
// at, edited and removed here, never created, duplicated or imported (those commands are not
// offered, and reaching them only beeps). No toolbar items, no printing.
class QKInvestmentsModule : public QKTypedListModule<QKInvestmentItem>
{
    Q_OBJECT

public:
    QKInvestmentsModule(QKAccount *account, QKModuleDelegate *delegate);

    static QString moduleIconName() { return QStringLiteral("Investments"); }
    static QString moduleName();

    void createListItem(QObject *sender = nullptr) override;

protected:
    QWidget *loadView() override;
    QWidget *createDetailView(QWidget *parent) override;
    void populateItemMenu(QMenu *menu) override;

    QList<QKInvestmentItem *> allEntities() const override;
    void prepareAndInsert(QKInvestmentItem *investment) override;
    void prepareAndInsertDuplicated(QKInvestmentItem *investment) override;
    void remove(QKInvestmentItem *investment) override;
};
