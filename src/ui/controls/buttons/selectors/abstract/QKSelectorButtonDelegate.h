#pragma once

// Refined by each selector button's own delegate class; a button calls its delegate only
// when it adopts the button's class.
class QKSelectorButtonDelegate
{
public:
    virtual ~QKSelectorButtonDelegate() = default;
};
