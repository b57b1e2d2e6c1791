#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"
#include "QKCore/QKDecimal.h"

class QKAccount;
class QKFont;

// Printed at its place on every page of the document: a text with field tokens and, when asked,
// "page n of m".
class QKFooterElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool showsPageNumbers READ showsPageNumbers WRITE setShowsPageNumbers NOTIFY showsPageNumbersChanged)
    Q_PROPERTY(qreal bandHeight READ bandHeight WRITE setBandHeight NOTIFY bandHeightChanged)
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
    // The room kept for the band from its paper edge on every page; 0 (stored templates) keeps
    // the room the element's own frame takes.
    qreal bandHeight() const { return m_bandHeight.toDouble(); }
    void setBandHeight(qreal height);
    QKFont *font() const { return m_font; }

signals:
    void textChanged();
    void showsPageNumbersChanged();
    void bandHeightChanged();
    void fontChanged();

private:
    QString m_text;
    bool m_showsPageNumbers = true;
    QKDecimal m_bandHeight;
    QKFont *m_font = nullptr;
};
