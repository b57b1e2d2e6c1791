#pragma once

#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"

class QKStorageItemSelectorButton;

// The storage picker's list: storage items searched by the storage item's own rule (number,
// texts, supplier; case and diacritics ignored).
class _QKStorageItemSelectorViewController : public _QKSimpleListSelectorViewController
{
    Q_OBJECT

public:
    using _QKSimpleListSelectorViewController::_QKSimpleListSelectorViewController;

    void searchFieldTextChanged(QLineEdit *searchField) override;

protected:
    QWidget *loadView() override;
};
