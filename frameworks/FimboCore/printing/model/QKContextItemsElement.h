#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"

class QKAccount;
class QKFont;

// The table of the printed document's lines (QKPrintedObjectItem rows) with its header row,
// and below it the VAT summary per rate when asked.
class QKContextItemsElement : public QKPrintElement
{
    Q_OBJECT
    Q_PROPERTY(bool showsVATColumns READ showsVATColumns WRITE setShowsVATColumns NOTIFY showsVATColumnsChanged)
    Q_PROPERTY(bool showsVATSummary READ showsVATSummary WRITE setShowsVATSummary NOTIFY showsVATSummaryChanged)
    Q_PROPERTY(QKFont *headerFont READ headerFont NOTIFY headerFontChanged)
    Q_PROPERTY(QKFont *itemFont READ itemFont NOTIFY itemFontChanged)

public:
    explicit QKContextItemsElement(QKManagedObjectContext *context);
    explicit QKContextItemsElement(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    void awakeFromInsert() override;
    static const QKPrintElementClass &staticElementClass();
    const QKPrintElementClass &elementClass() const override { return staticElementClass(); }
    QList<QKFont *> fonts() const override;

    // VAT rate and VAT columns; a non-payer's documents never show them whatever this says.
    bool showsVATColumns() const { return m_showsVATColumns; }
    void setShowsVATColumns(bool shows) { setAttribute(m_showsVATColumns, shows, "showsVATColumns"); }
    bool showsVATSummary() const { return m_showsVATSummary; }
    void setShowsVATSummary(bool shows) { setAttribute(m_showsVATSummary, shows, "showsVATSummary"); }
    QKFont *headerFont() const { return m_headerFont; }
    QKFont *itemFont() const { return m_itemFont; }

signals:
    void showsVATColumnsChanged();
    void showsVATSummaryChanged();
    void headerFontChanged();
    void itemFontChanged();

private:
    bool m_showsVATColumns = true;
    bool m_showsVATSummary = true;
    QKFont *m_headerFont = nullptr;
    QKFont *m_itemFont = nullptr;
};
