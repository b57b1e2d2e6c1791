#pragma once

class QKVATHidingView;

namespace FimboCore {
class QKPreferences;
}

// Tells a VAT-hiding view whether its account pays VAT.
class QKVATHidingViewDelegate
{
public:
    virtual ~QKVATHidingViewDelegate() = default;
    virtual bool VATHidingViewUserPaysVAT(QKVATHidingView *view) = 0;
    // The preferences whose changes the view follows; none: it re-evaluates only when told.
    virtual FimboCore::QKPreferences *vatPreferencesForVATHidingView(QKVATHidingView *) { return nullptr; }
};
