#include "ui/views/QKVATHidingView.h"

#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKSoftAssert.h"
#include "ui/views/QKVATHidingViewDelegate.h"

QKVATHidingView::QKVATHidingView(QWidget *parent)
    : QWidget(parent)
{ }

QKVATHidingView::~QKVATHidingView() = default;

QKVATHidingViewDelegate *QKVATHidingView::delegate() const
{
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKVATHidingView::setDelegate(QKVATHidingViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
    for (const QMetaObject::Connection &connection : std::as_const(m_observation))
        disconnect(connection);
    m_observation.clear();
    takeHeightLimit();
    if (FimboCore::QKPreferences *preferences = delegate ? delegate->vatPreferencesForVATHidingView(this) : nullptr) {
        m_observation = {
            connect(preferences, &FimboCore::QKPreferences::paysVATChanged, this, &QKVATHidingView::evaluate),
            connect(preferences, &FimboCore::QKPreferences::vatPercentageChanged, this, &QKVATHidingView::evaluate),
        };
    }
    evaluate();
}

void QKVATHidingView::awakeFromNib()
{
    takeHeightLimit();
    evaluate();
}

void QKVATHidingView::takeHeightLimit()
{
    if (m_configured)
        return;
    m_configured = true;
    // A widget is not laid out yet when it wakes: its height then says nothing. The limit it
    // was given (a fixed or maximum height) is what a payer gets back; none: any height.
    m_originalHeight = maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight() : 0;
}

void QKVATHidingView::setVisible(bool visible)
{
    // Without its delegate (a wiring error, logged) the view shows and hides as asked, so the
    // form around it stays usable.
    if (!m_configured || !QK_SOFT_ASSERT(delegate())) {
        QWidget::setVisible(visible);
        return;
    }
    evaluate();
}

void QKVATHidingView::evaluate()
{
    QKVATHidingViewDelegate *d = delegate();
    // No delegate to ask (never connected, cleared or gone): the view stays as it is.
    if (!QK_SOFT_ASSERT(d))
        return;
    const bool paysVAT = d->VATHidingViewUserPaysVAT(this);
    setMaximumHeight(paysVAT ? (m_originalHeight > 0 ? qRound(m_originalHeight) : QWIDGETSIZE_MAX) : 0);
    QWidget::setVisible(paysVAT);
    if (parentWidget())
        parentWidget()->updateGeometry();
}
