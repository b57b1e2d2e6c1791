#pragma once

#include <QList>

#include <memory>

class QKToolbarItem;
class QKToolbarView;

// Where a toolbar strip takes its items from: the account document, which asks its module.
class QKToolbarViewDelegate
{
public:
    virtual ~QKToolbarViewDelegate() = default;
    virtual QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) = 0;
};
