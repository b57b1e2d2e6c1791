#pragma once

#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

#include <QList>
#include <QObject>

class _QKSimpleListSelectorViewController;
class QKAccount;

// A selector button whose popover lists entries to pick from, searchable; a double click
// hands the entry to the delegate. Entries are QObjects adopting QKSelectorItem, made anew
// at each opening.
class QKSimpleListSelectorButton : public QKSelectorButton
{
    Q_OBJECT

public:
    explicit QKSimpleListSelectorButton(QWidget *parent = nullptr);

    virtual void customizeViewController(_QKSimpleListSelectorViewController *controller);
    // New entries; those without a parent become the popover's.
    virtual QList<QObject *> items() = 0;
    virtual bool requiresModuleConnection() const { return false; }
    // The value column's width; 0 keeps the list's own widths.
    virtual double suggestedValueColumnWidth() const { return 0.0; }

    QKViewController *createViewController() override;

    // The entries of a list resource (":/lists/<name>.plist": an array of dictionaries with
    // "value" and "title"), in the file's order. A missing or malformed list gives none;
    // entries without both strings are skipped.
    static QList<QObject *> itemsFromResourceList(const QString &name);
    // Every subtype of every expense (or income) type of the account, grouped by type in the
    // enumeration's order, each titled with its type's title.
    static QList<QObject *> subtypeItems(QKAccount *account, bool expense);

protected:
    // The owner's account, or null.
    QKAccount *ownerAccount() const;
};
