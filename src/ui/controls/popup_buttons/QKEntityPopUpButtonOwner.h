#pragma once

class QKAccount;

// The object that knows the account whose entities an entity pop-up lists.
class QKEntityPopUpButtonOwner
{
public:
    virtual ~QKEntityPopUpButtonOwner() = default;
    virtual QKAccount *account() const = 0;
};
