#pragma once

#include <QStyledItemDelegate>

// Edits the cells of the invoice lines table. Text that cannot become the cell's value (a count
// or price that is not a number in the user's locale) leaves the line as it was: the editor
// stays open with the text, marked, until a valid value is typed or the edit is abandoned.
class _QKInvoiceItemCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    static bool isMarkedInvalid(const QWidget *editor);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // Writes the editor's text; false (and the editor marked) when the model refused it.
    bool commit(QWidget *editor) const;
    static void mark(QWidget *editor, bool invalid);
};
