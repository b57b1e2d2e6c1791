#pragma once

class QKAccount;

// The object that knows the account whose data a selector button lists or edits.
class QKSelectorButtonOwner
{
public:
    virtual ~QKSelectorButtonOwner() = default;
    virtual QKAccount *account() const = 0;
};
