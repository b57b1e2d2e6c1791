#pragma once

#include "FimboCore/eet/QKEETCommunicator.h"
#include "QKCore/QKResult.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QPointer>

class QKListBasedModule;
class QKObject;
class QWidget;

// "EET": sends the module's selected document (a sent invoice paid in cash or an income cash
// document) to the EET service after a confirmation, and keeps the service's confirmation with
// the document. The codes of the sale are kept with the document before its message leaves, so
// a sale once attempted goes again with the same codes. While the service is answering the
// windows keep painting and the item takes no second press. All texts are fixed Czech texts.
class QKEETSendingToolbarItem : public QKToolbarItem
{
public:
    explicit QKEETSendingToolbarItem(QKListBasedModule *module);
    ~QKEETSendingToolbarItem() override;

    QKListBasedModule *module() const { return m_module; }
    // A sending is waiting for the service's answer.
    bool isSending() const { return m_sending; }

    void performAction(QToolButton *button) override;

protected:
    // The module's selected document when it is of the item's type.
    virtual QKObject *selectedDocument() const = 0;

private:
    void handleAction(QWidget *sender);
    void sendToEET(QKObject *document, QWidget *sender);

    QPointer<QKListBasedModule> m_module;
    bool m_sending = false;
};
