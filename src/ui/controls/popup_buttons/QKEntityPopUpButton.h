#pragma once

#include "QKCoreUI/QKPopUpButton.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

#include <QPointer>
#include <QString>

class QKAccount;
namespace FimboCore {
class QKPreferences;
}

class QKKeyPathObserver;
class QKObject;

// A pop-up of an account's entities that rebuilds itself when their notification arrives,
// keeping the selected entity selected while it is listed. Items carry their entity (or the
// null object for "None") in data().
//
// Bound to a stored value (bindSelection), the pop-up shows that value after every reload
// and writes the user's choice to it; its own selections never write back.
class QKEntityPopUpButton : public QKPopUpButton
{
    Q_OBJECT

public:
    explicit QKEntityPopUpButton(QWidget *parent = nullptr);
    ~QKEntityPopUpButton() override;

    QKEntityPopUpButtonOwner *owner() const;
    void setOwner(QKEntityPopUpButtonOwner *owner);
    // The owner's account and its preferences, or null while there is no owner or account.
    QKAccount *account() const;
    FimboCore::QKPreferences *accountPreferences() const;

    // Loads the items and subscribes to the reload notification, once; call it when the
    // outlets are wired.
    virtual void awakeFromNib();

    void _reloadItems();
    // Adds the subclass's items to the menu the base has just cleared.
    virtual void reloadItems() = 0;
    virtual QString reloadNotificationName() const { return QString(); }
    virtual QKObject *selectedItemRepresentedObject() const { return nullptr; }

    void bindSelection(QObject *object, const QString &keyPath);

    // The entity of an item, or null.
    static QKObject *entityOfItem(const QAction *item);

protected:
    bool event(QEvent *event) override;
    // An item titled `title` carrying `representedObject`, added to `items`; a title already
    // listed is replaced, so titles stay unique.
    static QAction *addUniqueItem(QList<QAction *> &items, const QString &title, const QVariant &representedObject);
    QAction *newItem(const QString &title, const QVariant &representedObject);
    static QAction *newSeparator();

    bool _firstAwakeFromNib = false;

private:
    QKObject *storedObject() const;
    void userDidChoose(QAction *item);

    QKEntityPopUpButtonOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerObject;
    bool m_ownerIsObject = false;
    QPointer<QWidget> m_lastWindow;
    QPointer<QObject> m_boundObject;
    QString m_boundKeyPath;
    QKKeyPathObserver *m_boundObserver = nullptr;
};
