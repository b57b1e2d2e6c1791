#pragma once

#include "QKCoreUI/bindings/QKValueTransformer.h"
#include "ui/modules/printeditor/fields/QKAttributedText.h"
#include "ui/modules/printeditor/fields/QKFieldType.h"

class QRegularExpression;

// Stored template text (a QString with field tokens, "__$$12$$__") to displayed text (a
// QKAttributedText whose placeholders show as capsules) and back.
class QKAttributedStringWithAttachmentsTransformer : public QKValueTransformer
{
public:
    QKAttributedStringWithAttachmentsTransformer() = default;

    // No value: an empty string; displayed text: unchanged; a string: its tokens as placeholders.
    QVariant transformedValue(const QVariant &value) const override;
    // No value: an empty string; a string: unchanged; displayed text: its placeholders as tokens.
    QVariant reverseTransformedValue(const QVariant &value, QKError *error = nullptr) const override;

    static QKAttributedText attributedText(const QString &storedText);
    // A U+FFFC that is no field placeholder has no stored form and is dropped.
    static QString storedText(const QKAttributedText &displayedText);

    // Under "QKAttributedStringWithAttachmentsTransformer".
    static void registerTransformer();

private:
    static void _replacePlaceholdersWithRegexString(
        const QRegularExpression &regex, const QString &prefix, QKFieldType fieldType, QKAttributedText &string);
};
