#pragma once

#include "ui/modules/printeditor/fields/QKAttributedText.h"

#include <QObject>
#include <QTextFormat>
#include <QTextObjectInterface>

class QTextCursor;
class QTextDocument;

// Shows field placeholders in a QTextDocument: each is one object replacement character whose
// format carries the field and is drawn as a capsule that cannot be split.
class QKFieldTextObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int ObjectType = QTextFormat::UserObject + 1;
    enum Property {
        FieldTypeProperty = QTextFormat::UserProperty + 1,
        FieldEnumValueProperty,
        TitleProperty,
    };

    explicit QKFieldTextObject(QObject *parent = nullptr);

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
        const QTextFormat &format) override;

    // Makes `document` draw placeholders (once per document).
    static void install(QTextDocument *document);
    // Inserts the placeholder in place of the cursor's selection.
    static void insert(QTextCursor &cursor, const QKFieldTextAttachment &attachment);
    static void setAttributedText(QTextDocument *document, const QKAttributedText &text);
    static QKAttributedText attributedText(const QTextDocument *document);
};
