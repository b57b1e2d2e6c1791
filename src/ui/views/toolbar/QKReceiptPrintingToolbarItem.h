/*
 * Opens the printer sheet for the module's selected document. performAction casts the selection to
 * T, turns away an invoice with the wrong payment type, and passes the document to a
 * QKMobilePrinterController shown on the module's window.
 */
#pragma once

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/receipts/QKDocumentWithMobileReceipt.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "ui/controllers/QKMobilePrinterController.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

#include <type_traits>

// "Print Receipt": the module's selected document as a cash receipt on a Bluetooth receipt
// printer, through the printer sheet. An invoice prints as a receipt only when paid in cash.
template <typename T> class QKReceiptPrintingToolbarItem : public QKToolbarItem
{
    static_assert(std::is_base_of_v<QKDocumentWithMobileReceipt, T>, "prints documents that give a receipt");

public:
    // The handler is empty because performAction is overridden below.
    explicit QKReceiptPrintingToolbarItem(QKListBasedModule *module)
        : QKToolbarItem(Localized("Print Receipt"), QKImage::named(QStringLiteral("PrintReceipt")), ActionHandler())
        , m_module(module)
    { }

    QKListBasedModule *module() const { return m_module; }

    void performAction(QToolButton *button) override
    {
        T *document = m_module ? qobject_cast<T *>(m_module->selectedItem()) : nullptr;
        // A null document also covers a destroyed module, so the lines after this test may use
        // m_module unchecked.
        if (!document) {
            QApplication::beep();
            return;
        }
        // Compiled only when T is an invoice type, as other documents need not have a paymentType.
        // A value other than 1 ends with the message.
        if constexpr (std::is_base_of_v<QKInvoice, T>) {
            if (static_cast<const QKInvoice *>(document)->paymentType() != 1) {
                QKAlert alert;
                alert.setMessageText(QStringLiteral("Faktura musí být hrazena v hotovosti."));
                alert.addOKButton();
                alert.beginSheetModal(button ? button->window() : m_module->view()->window());
                return;
            }
        }
        auto *controller = new QKMobilePrinterController(document);
        controller->presentAsSheet(m_module->view()->window());
    }

private:
    QPointer<QKListBasedModule> m_module;
};
