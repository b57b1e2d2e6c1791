/*
 * Gives a preferences pane its account, its field bindings and the text shown while there is no
 * account. Fields bind through an object controller whose content is the pane itself, so their key
 * paths start at the pane and lead on through its account. loadView() builds the frame and asks
 * the subclass for the controls. setAccount() commits pending edits, swaps the account, refreshes
 * the frame, then notifies the bindings and last the subclass.
 */
#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKObjectController.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

QKAccountBoundPreferencePaneViewController::QKAccountBoundPreferencePaneViewController(
    const QString &nibName, QObject *parent)
    : QKPreferencePaneViewController(nibName, parent)
    , m_paneController(new QKObjectController(this))
{
    // Fields bind through the controller ("selection.preferences...") so that it can commit them.
    m_paneController->setContent(this);
}

QKAccountBoundPreferencePaneViewController::~QKAccountBoundPreferencePaneViewController() = default;

void QKAccountBoundPreferencePaneViewController::setAccount(QKAccount *account)
{
    // What is typed belongs to the account it was typed for.
    commitEditing();
    // The account changes before the signal goes out, so a binding that reacts to it already reads
    // the new account's preferences.
    m_account = account;
    updateAvailability();
    emit preferencesChanged();
    // This can run before loadView(), so an override must cope with controls that do not exist
    // yet.
    accountDidChange();
}

FimboCore::QKPreferences *QKAccountBoundPreferencePaneViewController::preferences() const
{
    // The pointer is guarded, so a deleted account gives null just as a missing one does.
    return m_account ? m_account->preferences() : nullptr;
}

QKLocalPreferences *QKAccountBoundPreferencePaneViewController::localPreferences() const
{
    return m_account ? m_account->localPreferences() : nullptr;
}

void QKAccountBoundPreferencePaneViewController::setUnavailability(Unavailability unavailability)
{
    // The reason is kept even while an account is set, but it shows only after setAccount() is
    // given null.
    m_unavailability = unavailability;
    updateAvailability();
}

QString QKAccountBoundPreferencePaneViewController::unavailableText() const
{
    if (m_account)
        return QString();
    return m_unavailability == Unavailability::LockedAccount
        ? Localized("Unlock the account to change its preferences.")
        : Localized("Open an account to change its preferences.");
}

QList<QKSortDescriptor> QKAccountBoundPreferencePaneViewController::sortDescriptors()
{
    return {QKSortDescriptor(QStringLiteral("index"), true)};
}

bool QKAccountBoundPreferencePaneViewController::commitEditing()
{
    return m_paneController->commitEditing();
}

void QKAccountBoundPreferencePaneViewController::savePreferences()
{
    commitEditing();
}

QWidget *QKAccountBoundPreferencePaneViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(20, 16, 20, 16);
    m_unavailableLabel = new QLabel(view);
    m_unavailableLabel->setObjectName(QStringLiteral("unavailableLabel"));
    m_unavailableLabel->setWordWrap(true);
    m_unavailableLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_unavailableLabel->font();
    font.setBold(true);
    m_unavailableLabel->setFont(font);
    layout->addWidget(m_unavailableLabel);
    m_contentView = createContentView(view);
    layout->addWidget(m_contentView, 1);
    // An account set before the view existed had no effect on the controls, so its state is
    // applied now.
    updateAvailability();
    return view;
}

QKBinding *QKAccountBoundPreferencePaneViewController::bind(
    QWidget *widget, QKBinding::Binding binding, const QString &keyPath, const QKBindingOptions &options)
{
    // The key path "preferences.paysVAT" becomes "selection.preferences.paysVAT".
    return QKBinding::bind(widget, binding, m_paneController, QStringLiteral("selection.") + keyPath, options);
}

QWidget *QKAccountBoundPreferencePaneViewController::sheetWindow() const
{
    return viewWindow();
}

void QKAccountBoundPreferencePaneViewController::updateAvailability()
{
    // loadView() sets m_contentView last, so a call made while the subclass is still building its
    // controls also ends here.
    if (!m_contentView || !m_unavailableLabel)
        return;
    const bool available = m_account != nullptr;
    m_contentView->setEnabled(available);
    m_unavailableLabel->setText(unavailableText());
    m_unavailableLabel->setVisible(!available);
}
