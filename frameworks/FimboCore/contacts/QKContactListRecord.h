#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One record of an XML contact list: its child elements' names and texts, in document order.
class QKContactListRecord
{
public:
    void append(const QString &name, const QString &text) { m_elements.append({name, text}); }
    const QList<QPair<QString, QString>> &elements() const { return m_elements; }
    // The text of the first element called exactly `name` (case and diacritics count), or none.
    std::optional<QString> value(const QString &name) const;

private:
    QList<QPair<QString, QString>> m_elements;
};
