/*
 * Edits the characters and the attachments keyed by position together, so that each key keeps
 * pointing at its U+FFFC.
 */
#include "ui/modules/printeditor/fields/QKAttributedText.h"

void QKAttributedText::replace(qsizetype position, qsizetype length, const QString &replacement)
{
    QMap<qsizetype, QKFieldTextAttachment> moved;
    const qsizetype shift = replacement.size() - length;
    for (auto it = attachments.cbegin(); it != attachments.cend(); ++it) {
        // Attachments inside the replaced range are dropped. Replacing 10 characters by none gives
        // a shift of -10, so a key of 15 behind the range becomes 5.
        if (it.key() < position)
            moved.insert(it.key(), it.value());
        else if (it.key() >= position + length)
            moved.insert(it.key() + shift, it.value());
    }
    attachments = std::move(moved);
    text.replace(position, length, replacement);
}

void QKAttributedText::insertAttachment(qsizetype position, const QKFieldTextAttachment &attachment)
{
    // The new entry is added after the replacement; added before, it would be shifted by one
    // itself.
    replace(position, 0, QString(ObjectReplacementCharacter));
    attachments.insert(position, attachment);
}
