/*
 * Carries displayed text into a QTextDocument and back. A placeholder becomes a U+FFFC whose
 * character format holds the field's kind, number and title; the layout calls the registered
 * handler to measure and draw it, and reading the document rebuilds the attachments from the same
 * properties. The handler keeps no state of its own, so one per document serves all placeholders.
 */
#include "ui/modules/printeditor/fields/QKFieldTextObject.h"

#include "ui/modules/printeditor/fields/QKFieldTextAttachmentCell.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QKFieldTextAttachmentCell cellOf(const QTextFormat &format)
{
    // A kind that is out of range is still drawn, as a preferences field, while attributedText()
    // makes no attachment for it.
    return QKFieldTextAttachmentCell(QKFieldTypeFromRawValue(format.intProperty(QKFieldTextObject::FieldTypeProperty))
                                         .value_or(QKFieldType::preferences),
        format.stringProperty(QKFieldTextObject::TitleProperty));
}

} // namespace

QKFieldTextObject::QKFieldTextObject(QObject *parent)
    : QObject(parent)
{ }

QSizeF QKFieldTextObject::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    return cellOf(format).cellSize();
}

void QKFieldTextObject::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument, const QTextFormat &format)
{
    Q_UNUSED(document);
    Q_UNUSED(positionInDocument);
    cellOf(format).draw(*painter, rect, false);
}

void QKFieldTextObject::install(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // The handler belongs to the document's layout. This check makes repeated calls harmless,
    // which insert() relies on, as it installs each time. The document is the handler's parent and
    // deletes it.
    if (layout->handlerForObject(ObjectType))
        return;
    layout->registerHandler(ObjectType, new QKFieldTextObject(document));
}

void QKFieldTextObject::insert(QTextCursor &cursor, const QKFieldTextAttachment &attachment)
{
    install(cursor.document());
    QTextCharFormat format;
    format.setObjectType(ObjectType);
    format.setProperty(FieldTypeProperty, int(attachment.fieldType));
    format.setProperty(FieldEnumValueProperty, int(attachment.fieldEnumValue));
    format.setProperty(TitleProperty, attachment.cellTitle);
    cursor.insertText(QString(QKAttributedText::ObjectReplacementCharacter), format);
}

void QKFieldTextObject::setAttributedText(QTextDocument *document, const QKAttributedText &text)
{
    install(document);
    document->clear();
    QTextCursor cursor(document);
    // The edit block joins the insertions into one undo step.
    cursor.beginEditBlock();
    qsizetype done = 0;
    // The map iterates by ascending position, so the text between placeholders is copied in order.
    // With one attachment at 1 in a text of 4 characters, character 0 goes in first, then the
    // placeholder, then the rest from 2.
    for (auto it = text.attachments.cbegin(); it != text.attachments.cend(); ++it) {
        // The empty format is passed explicitly: without it, text behind a placeholder would take
        // over the placeholder's format, object type included.
        cursor.insertText(text.text.mid(done, it.key() - done), QTextCharFormat());
        insert(cursor, it.value());
        done = it.key() + 1;
    }
    cursor.insertText(text.text.mid(done), QTextCharFormat());
    cursor.endEditBlock();
}

QKAttributedText QKFieldTextObject::attributedText(const QTextDocument *document)
{
    QKAttributedText result;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Blocks carry no line break in their text, so one is added between them but not before
        // the first.
        if (block != document->begin())
            result.text += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString fragmentText = fragment.text();
            if (format.objectType() == ObjectType) {
                const auto type = QKFieldTypeFromRawValue(format.intProperty(FieldTypeProperty));
                // Neighbouring characters with equal formats form one fragment, so the same field
                // placed twice in a row arrives as two U+FFFC together. Each gets its own
                // attachment, keyed by the length of the result before its character is appended.
                for (qsizetype i = 0; i < fragmentText.size(); ++i) {
                    if (type && fragmentText[i] == QKAttributedText::ObjectReplacementCharacter)
                        result.attachments.insert(result.text.size(),
                            QKFieldTextAttachment(*type, qint16(format.intProperty(FieldEnumValueProperty)),
                                format.stringProperty(TitleProperty)));
                    result.text += fragmentText[i];
                }
            } else {
                result.text += fragmentText;
            }
        }
    }
    // Line and paragraph separators a text edit keeps are plain line breaks in the stored text.
    result.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // The separators were replaced one character for one, so the attachment positions collected
    // above still hold.
    return result;
}
