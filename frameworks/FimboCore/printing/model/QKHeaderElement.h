#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;
class QKFont;

// Printed at its place on every page of the document (a long document's later pages too): a
// text with field tokens, as QKTextElement keeps it.
class QKHeaderElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKFont *font READ font NOTIFY fontChanged)

public:
    explicit QKHeaderElement(QKManagedObjectContext *context);
    explicit QKHeaderElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    QString text() const { return m_text; }
    void setText(const QString &text) { setAttribute(m_text, text, "text"); }
    QKFont *font() const { return m_font; }

signals:
    void textChanged();
    void fontChanged();

private:
    QString m_text;
    QKFont *m_font = nullptr;
};
