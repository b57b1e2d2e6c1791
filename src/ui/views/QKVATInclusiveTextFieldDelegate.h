#pragma once

class QKVATInclusiveTextField;

namespace FimboCore {
class QKPreferences;
}

// Tells a VAT-inclusive label whether its account pays VAT.
class QKVATInclusiveTextFieldDelegate
{
public:
    virtual ~QKVATInclusiveTextFieldDelegate() = default;
    virtual bool VATInclusiveTextFieldUserPaysVAT(QKVATInclusiveTextField *field) = 0;
    // The preferences whose changes the label follows; none: it is labelled once.
    virtual FimboCore::QKPreferences *vatPreferencesForVATInclusiveTextField(QKVATInclusiveTextField *)
    {
        return nullptr;
    }
};
