#pragma once

#include <QString>
#include <QVariant>

// An entry of a list popover. List entries are QObjects adopting this class, so that the
// list's array controller and its columns reach "title" and "stringValue" by name.
class QKSelectorItem
{
public:
    virtual ~QKSelectorItem() = default;
    virtual QVariant representedObject() const = 0;
    virtual QString stringValue() const = 0;
    virtual QString title() const = 0;
};
