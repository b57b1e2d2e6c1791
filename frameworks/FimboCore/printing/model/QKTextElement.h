/*
 * Declares the text element of a print template, whose text, alignment, colour and font are stored
 * fields read through plain getters. Changes go through the setters, which hand the field and its
 * attribute name to setAttribute. The font has no public setter: it is set when the element is
 * inserted.
 */
#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintFieldToken.h"
#include "FimboCore/printing/model/QKPrintTextAlignment.h"

#include <QColor>

class QKAccount;
class QKFont;

// A text, in which fields of the document, the print and the preferences are written as tokens
// (QKPrintFieldToken: "__$$12$$__" is document field 12) that printing fills in.
class QKTextElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QKFont *font READ font NOTIFY fontChanged)

public:
    explicit QKTextElement(QKManagedObjectContext *context);
    explicit QKTextElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    // Gives callers that hold only a QKPrintElement the same description as the static method.
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    QString text() const { return m_text; }
    void setText(const QString &text) { setAttribute(m_text, text, "text"); }
    // Parsed from the text on each call, so there is no token list to keep in step with setText.
    QList<QKPrintFieldToken> fieldTokens() const { return QKPrintFieldToken::tokensIn(m_text); }
    // A QKPrintTextAlignment raw value.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // Stored as "#aarrggbb".
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QKFont *font() const { return m_font; }

signals:
    void textChanged();
    void alignmentChanged();
    void textColorChanged();
    void fontChanged();

private:
    QString m_text;
    qint16 m_alignment = qint16(QKPrintTextAlignment::Left);
    QString m_textColor;
    // Null until awakeFromInsert has run, so readers must allow for an element without a font.
    QKFont *m_font = nullptr;
};
