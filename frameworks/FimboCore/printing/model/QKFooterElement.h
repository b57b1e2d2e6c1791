#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;
class QKFont;

// Printed at its place on every page of the document: a text with field tokens and, when asked,
// "page n of m".
class QKFooterElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool showsPageNumbers READ showsPageNumbers WRITE setShowsPageNumbers NOTIFY showsPageNumbersChanged)
    Q_PROPERTY(QKFont *font READ font NOTIFY fontChanged)

public:
    explicit QKFooterElement(QKManagedObjectContext *context);
    explicit QKFooterElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    QString text() const { return m_text; }
    void setText(const QString &text) { setAttribute(m_text, text, "text"); }
    bool showsPageNumbers() const { return m_showsPageNumbers; }
    void setShowsPageNumbers(bool shows) { setAttribute(m_showsPageNumbers, shows, "showsPageNumbers"); }
    QKFont *font() const { return m_font; }

signals:
    void textChanged();
    void showsPageNumbersChanged();
    void fontChanged();

private:
    QString m_text;
    bool m_showsPageNumbers = true;
    QKFont *m_font = nullptr;
};
