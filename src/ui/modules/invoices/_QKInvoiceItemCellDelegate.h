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

signals:
    // The user ticked or unticked a check box cell (mouse or keyboard), after the model took it.
    void checkBoxToggled(const QModelIndex &index);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    // Writes the editor's text; false (and the editor marked) when the model refused it.
    bool commit(QWidget *editor) const;
    static void mark(QWidget *editor, bool invalid);
};
