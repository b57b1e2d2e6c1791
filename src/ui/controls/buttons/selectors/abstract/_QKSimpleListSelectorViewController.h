#pragma once

#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/abstract/QKSimpleListSelectorButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>

class QKArrayControllerModel;

// The content of a list popover: a search field over a table whose first column shows the
// entries' titles and whose last column shows their values. A double click on a row hands
// that (arranged) entry to the button.
class _QKSimpleListSelectorViewController : public QKViewController
{
    Q_OBJECT

public:
    // Answers whether an entry matches the search text; replaces the title-and-value match.
    using SearchPredicate = std::function<bool(QObject *item, const QString &text)>;

    // Entries without a parent become the controller's.
    _QKSimpleListSelectorViewController(
        const QList<QObject *> &items, QKSimpleListSelectorButton *button, const QString &nibName);
    ~_QKSimpleListSelectorViewController() override;

    QKArrayController *arrayController() const { return m_arrayController; }
    QList<QObject *> items() const { return m_items; }
    QKSimpleListSelectorButton *selectorButton() const { return m_selectorButton; }
    SearchPredicate customSearchPredicate() const { return m_customSearchPredicate; }
    void setCustomSearchPredicate(SearchPredicate predicate) { m_customSearchPredicate = std::move(predicate); }
    QTableView *tableView() const { return m_tableView; }

    // The table's double action; -1 is a click outside the rows.
    virtual void _chooseItem(int clickedRow);
    virtual void searchFieldTextChanged(QLineEdit *searchField);

    // The entry matches `text` in its title or value, ignoring case only.
    static bool itemMatchesText(const QObject *item, const QString &text);

protected:
    QWidget *loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QKArrayController> m_arrayController;
    QList<QObject *> m_items;
    QPointer<QKSimpleListSelectorButton> m_selectorButton;
    SearchPredicate m_customSearchPredicate;
    QPointer<QTableView> m_tableView;
    QPointer<QLabel> m_emptyLabel;
    QKArrayControllerModel *m_model = nullptr;
};
