/*
 * Takes over the values of one movement at construction; afterwards they are reached through
 * getters only.
 */
#include "FimboCore/bankfiles/QKFileItem.h"

#include <utility>

QKFileItem::QKFileItem(Values values, QObject *parent)
    : QObject(parent)
    , m_values(std::move(values))
{ }
