/*
 * Chooses the caption of a price label from its delegate's answer and keeps it current. The
 * delegate has to be set before awakeFromNib, which labels once and then connects both VAT signals
 * of the delegate's preferences to relabel, so each change asks the delegate again.
 */
#include "ui/views/QKVATInclusiveTextField.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "ui/views/QKVATInclusiveTextFieldDelegate.h"

QKVATInclusiveTextFieldDelegate *QKVATInclusiveTextField::VATDelegate() const
{
    // For a delegate that is a QObject, a null guard means it was destroyed and m_delegate
    // dangles. Any other delegate cannot be watched and has to outlive this label.
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKVATInclusiveTextField::setVATDelegate(QKVATInclusiveTextFieldDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
}

void QKVATInclusiveTextField::awakeFromNib()
{
    QKVATInclusiveTextFieldDelegate *delegate = VATDelegate();
    if (!delegate) {
        // A view built without connecting the delegate: say so, keep the text it has.
        QK_LOG(QStringLiteral("A VAT-inclusive label has no delegate"));
        return;
    }
    relabel();
    // Dropping the earlier connections first keeps a second awakeFromNib from relabelling twice
    // per change.
    for (const QMetaObject::Connection &connection : std::as_const(m_observation))
        disconnect(connection);
    m_observation.clear();
    if (FimboCore::QKPreferences *preferences = delegate->vatPreferencesForVATInclusiveTextField(this)) {
        m_observation = {
            connect(preferences, &FimboCore::QKPreferences::paysVATChanged, this, &QKVATInclusiveTextField::relabel),
            connect(
                preferences, &FimboCore::QKPreferences::vatPercentageChanged, this, &QKVATInclusiveTextField::relabel),
        };
    }
}

void QKVATInclusiveTextField::relabel()
{
    if (QKVATInclusiveTextFieldDelegate *delegate = VATDelegate())
        setText(delegate->VATInclusiveTextFieldUserPaysVAT(this) ? Localized("VAT Incl") : Localized("Total"));
}
