/*
 * Runs the single preferences window and keeps its panes on the right account. controller()
 * creates the window or reuses the open one, and applyAccount() is where each change of account or
 * lock state is stored and passed to the panes. After followCurrentDocument(), changes of focus
 * and of the open documents schedule an update, which asks the resolver for the current document's
 * account and applies it. Closing the window ends the following, forgets the instance and deletes
 * the controller later.
 */
#include "ui/controllers/preferences/QKPreferencesWindowController.h"

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKAdvancedPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKAutomatizationPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKCustomFieldsPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKDocumentTypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKGeneralPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKPrintingPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKSubtypesPreferencePaneViewController.h"
#include "ui/controllers/preferences/QKTaxTablePreferencePaneViewController.h"

#include "FimboCore/documents/QKDocument.h"
#include "FimboCore/documents/QKDocumentController.h"
#include "QKCore/QKLocalizationCenter.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The QPointer becomes null by itself if the controller is deleted in some other way than by
// closing its window.
QPointer<QKPreferencesWindowController> &openInstance()
{
    static QPointer<QKPreferencesWindowController> instance;
    return instance;
}

// Empty until setCzechLocaleSpecificPaneFactory() is called; without a factory there is no Czech
// pane.
QKPreferencesWindowController::PaneFactory &czechPaneFactory()
{
    static QKPreferencesWindowController::PaneFactory factory;
    return factory;
}

} // namespace

QKPreferencesWindowController::QKPreferencesWindowController() = default;

QKPreferencesWindowController::~QKPreferencesWindowController() = default;

QList<QKPreferencePanesSection> QKPreferencesWindowController::sectionsForLocalization(const QString &localization)
{
    QList<QKPreferencePaneViewController *> first {new QKGeneralPreferencePaneViewController,
        new QKAutomatizationPreferencePaneViewController, new QKPrintingPreferencePaneViewController};
    // Matches by prefix, so “cs” and “cs_CZ” both qualify. The pane goes between printing and
    // advanced, and a factory that returns null adds none.
    if (localization.startsWith(QStringLiteral("cs")) && czechPaneFactory()) {
        if (QKAccountBoundPreferencePaneViewController *pane = czechPaneFactory()())
            first.append(pane);
    }
    first.append(new QKAdvancedPreferencePaneViewController);
    const QList<QKPreferencePaneViewController *> second {new QKSubtypesPreferencePaneViewController,
        new QKDocumentTypesPreferencePaneViewController, new QKTaxTablePreferencePaneViewController,
        new QKCustomFieldsPreferencePaneViewController};
    return {QKPreferencePanesSection(first), QKPreferencePanesSection(second)};
}

// The factory is consulted when a window is created, so it has to be set before that; a window
// already open keeps its panes.
void QKPreferencesWindowController::setCzechLocaleSpecificPaneFactory(PaneFactory factory)
{
    czechPaneFactory() = std::move(factory);
}

QKPreferencesWindowController *QKPreferencesWindowController::controller(QKAccount *account)
{
    QKPreferencesWindowController *controller = openInstance();
    if (!controller) {
        controller = QKPreferencePanesWindowController::controller<QKPreferencesWindowController>(
            sectionsForLocalization(QKLocalizationCenter::shared().localizationIdentifier()));
        openInstance() = controller;
    }
    // Also reached for a window that is already open, which then switches to the given account.
    controller->applyAccount(account, false);
    return controller;
}

QKPreferencesWindowController *QKPreferencesWindowController::openController()
{
    return openInstance();
}

QList<QKAccountBoundPreferencePaneViewController *> QKPreferencesWindowController::accountBoundPanes() const
{
    QList<QKAccountBoundPreferencePaneViewController *> panes;
    for (QKPreferencePaneViewController *pane : allPanes()) {
        if (auto *bound = qobject_cast<QKAccountBoundPreferencePaneViewController *>(pane))
            panes.append(bound);
    }
    return panes;
}

void QKPreferencesWindowController::setAccount(QKAccount *account)
{
    applyAccount(account, false);
}

void QKPreferencesWindowController::applyAccount(QKAccount *account, bool locked)
{
    // A locked account gives no pane its data.
    QKAccount *shown = locked ? nullptr : account;
    // The first call goes through even for a null account, so that the panes learn why they have
    // no data. Later calls pass only on a difference: going from one locked account to another
    // changes nothing, because both are shown as null.
    const bool changed = !m_applied || shown != m_account || locked != m_locked;
    m_applied = true;
    m_account = shown;
    m_locked = locked;
    if (!changed)
        return;
    for (QKAccountBoundPreferencePaneViewController *pane : accountBoundPanes()) {
        // The reason is set before the account, so that a pane told of a null account already
        // knows which explanation applies.
        pane->setUnavailability(locked ? QKAccountBoundPreferencePaneViewController::Unavailability::LockedAccount
                                       : QKAccountBoundPreferencePaneViewController::Unavailability::NoAccount);
        pane->setAccount(shown);
    }
}

void QKPreferencesWindowController::followCurrentDocument(
    QKDocumentController *documents, DocumentAccountResolver resolver)
{
    // Calling this again replaces what was followed before; otherwise the former document
    // controller would go on scheduling updates. A null controller just ends the following and
    // leaves the shown account in place.
    for (const QMetaObject::Connection &connection : std::as_const(m_followConnections))
        disconnect(connection);
    m_followConnections.clear();
    m_documents = documents;
    m_resolver = std::move(resolver);
    if (!documents)
        return;
    // The document controller learns of a new window in front from the window's activation,
    // which comes around the same change of focus: look once that has settled.
    m_followConnections << connect(
        qApp, &QGuiApplication::focusWindowChanged, this, &QKPreferencesWindowController::scheduleUpdate);
    m_followConnections << connect(
        documents, &QKDocumentController::documentAdded, this, &QKPreferencesWindowController::scheduleUpdate);
    m_followConnections << connect(
        documents, &QKDocumentController::documentRemoved, this, &QKPreferencesWindowController::scheduleUpdate);
}

void QKPreferencesWindowController::scheduleUpdate()
{
    // Several signals in one pass of the event loop, such as a new document and the focus change
    // it brings, lead to a single update.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // The zero timer fires once control is back in the event loop. Having this object as its
    // context, it is dropped if the controller is deleted first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a change arriving while it runs can schedule another
        // one.
        m_updateScheduled = false;
        updateFromCurrentDocument();
    });
}

void QKPreferencesWindowController::updateFromCurrentDocument()
{
    if (!m_documents || !m_resolver)
        return;
    QKDocument *document = m_documents->currentDocument();
    // The resolver is never asked about a null document; a default state stands in when no
    // document is current.
    const DocumentAccount state = document ? m_resolver(document) : DocumentAccount();
    applyAccount(state.account, state.locked);
}

void QKPreferencesWindowController::willSelectPane(QKPreferencePaneViewController *pane)
{
    // Selecting a pane gives it the window's account again, so that its fields show it afresh.
    if (auto *bound = qobject_cast<QKAccountBoundPreferencePaneViewController *>(pane))
        bound->setAccount(m_account);
}

void QKPreferencesWindowController::windowDidLoad()
{
    QKPreferencePanesWindowController::windowDidLoad();
    // Wide enough for every pane's name under its icon.
    const QWidget *strip = window()->findChild<QWidget *>(QStringLiteral("QKPreferencePaneStrip"));
    // At least 680 pixels: a strip asking for 900 gives 900, a narrower or absent one gives 680.
    const int width = qMax(680, strip ? strip->sizeHint().width() : 0);
    window()->setMinimumSize(width, 480);
    window()->resize(width, 540);
}

void QKPreferencesWindowController::windowWillClose()
{
    QKPreferencePanesWindowController::windowWillClose();
    // Forgotten at once, because deleteLater() leaves the object alive for a while and
    // controller() would otherwise hand out the closing window. The comparison keeps a different
    // registered instance untouched.
    if (openInstance() == this)
        openInstance() = nullptr;
    for (const QMetaObject::Connection &connection : std::as_const(m_followConnections))
        disconnect(connection);
    m_followConnections.clear();
    deleteLater();
}
