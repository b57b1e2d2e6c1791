/*
 * Finds a field by a linear scan, telling an absent one from an empty text.
 */
#include "FimboCore/contacts/QKContactListRecord.h"

std::optional<QString> QKContactListRecord::value(const QString &name) const
{
    for (const auto &[elementName, text] : m_elements)
        if (elementName == name)
            return text;
    return std::nullopt;
}
