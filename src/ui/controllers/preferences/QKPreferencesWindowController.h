#pragma once

#include "QKCoreUI/QKPreferencePanesWindowController.h"

#include <QPointer>

#include <functional>

class QKAccount;
class QKAccountBoundPreferencePaneViewController;
class QKDocument;
class QKDocumentController;

// The preferences window of the accounts: two sections of panes bound to one account. There is
// one such window at a time; while it follows the documents it edits the account of the account
// window in front (the one last active), and its panes say so and take no input when that account
// is locked or no account is open. It does not block the other windows: the account it edits is
// saved by its document as usual. The controller goes when its window closes.
class QKPreferencesWindowController : public QKPreferencePanesWindowController
{
    Q_OBJECT

public:
    // What the window needs to know of a document: its account, and whether it is still locked.
    struct DocumentAccount
    {
        QKAccount *account = nullptr;
        bool locked = false;
    };
    using DocumentAccountResolver = std::function<DocumentAccount(QKDocument *document)>;
    using PaneFactory = std::function<QKAccountBoundPreferencePaneViewController *()>;

    QKPreferencesWindowController();
    ~QKPreferencesWindowController() override;

    // The window for `account`: the open one, now bound to that account, or a new one with the
    // panes of every section bound to it.
    static QKPreferencesWindowController *controller(QKAccount *account);
    // The preferences window open now, or none.
    static QKPreferencesWindowController *openController();

    // Panes of the first section, in window order, for the interface language `localization`:
    // General, Automatization, Printing, the country's pane where one is registered for the
    // language, Advanced.
    static QList<QKPreferencePanesSection> sectionsForLocalization(const QString &localization);
    // The pane of country-specific settings for interface languages beginning with "cs"; without
    // one the first section goes from Printing straight to Advanced.
    static void setCzechLocaleSpecificPaneFactory(PaneFactory factory);

    QKAccount *account() const { return m_account; }
    // Gives every pane the account (none: the panes have no data and say why).
    void setAccount(QKAccount *account);

    // After the next change of the window in front (or of the open documents) the window edits
    // the account of the document controller's current document, as `resolver` tells it.
    void followCurrentDocument(QKDocumentController *documents, DocumentAccountResolver resolver);
    // Looks at the current document again (done by itself after every change of active window).
    void updateFromCurrentDocument();

protected:
    void willSelectPane(QKPreferencePaneViewController *pane) override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    void scheduleUpdate();
    void applyAccount(QKAccount *account, bool locked);
    QList<QKAccountBoundPreferencePaneViewController *> accountBoundPanes() const;

    QPointer<QKAccount> m_account;
    bool m_locked = false;
    bool m_applied = false;
    QPointer<QKDocumentController> m_documents;
    DocumentAccountResolver m_resolver;
    bool m_updateScheduled = false;
    QList<QMetaObject::Connection> m_followConnections;
};
