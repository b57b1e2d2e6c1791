/*
 * Supplies the selected document for a concrete type T; checking, asking and sending stay in the
 * non-template base.
 */
#pragma once

#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "ui/views/toolbar/QKEETSendingToolbarItem.h"

#include <type_traits>

// The EET item of a module over documents of type T (QKSentInvoice, QKCashierDocument).
template <typename T> class QKEETToolbarItem : public QKEETSendingToolbarItem
{
    static_assert(std::is_base_of_v<QKEntityWithLocaleData, T>, "sends documents with Czech data");

public:
    explicit QKEETToolbarItem(QKListBasedModule *module)
        : QKEETSendingToolbarItem(module)
    { }

protected:
    QKObject *selectedDocument() const override
    {
        // A selection of another type gives null, as does no selection or a destroyed module, and
        // the base then says nothing is selected.
        return module() ? qobject_cast<T *>(module()->selectedItem()) : nullptr;
    }
};
