#pragma once

#include "ui/modules/printeditor/fields/QKFieldTextAttachment.h"

#include <QMap>
#include <QMetaType>
#include <QString>

// Displayed template text: characters in which every field placeholder is one object
// replacement character (U+FFFC), and the placeholders by their position in UTF-16 units. A
// U+FFFC without an entry stands for something that is no field (a pasted image).
struct QKAttributedText
{
    static constexpr QChar ObjectReplacementCharacter = QChar(0xFFFC);

    QString text;
    QMap<qsizetype, QKFieldTextAttachment> attachments;

    QKAttributedText() = default;
    explicit QKAttributedText(QString text)
        : text(std::move(text))
    { }

    qsizetype length() const { return text.size(); }
    bool containsAttachments() const { return !attachments.isEmpty(); }
    // Replaces `length` characters at `position` by `replacement`, moving the attachments behind.
    void replace(qsizetype position, qsizetype length, const QString &replacement);
    // Inserts one placeholder at `position`.
    void insertAttachment(qsizetype position, const QKFieldTextAttachment &attachment);

    bool operator==(const QKAttributedText &other) const = default;
};

Q_DECLARE_METATYPE(QKAttributedText)
