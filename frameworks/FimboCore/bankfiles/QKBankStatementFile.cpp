/*
 * Appends movements in the order of the calls, which items() then keeps.
 */
#include "FimboCore/bankfiles/QKBankStatementFile.h"

#include <utility>

QKBankStatementFile::~QKBankStatementFile() = default;

void QKBankStatementFile::addItem(QKFileItem::Values values)
{
    m_items.append(new QKFileItem(std::move(values), this));
}
