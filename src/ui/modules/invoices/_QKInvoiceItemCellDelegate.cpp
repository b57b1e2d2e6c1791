/*
 * Edits invoice line cells so that a refused value stays visible in its editor instead of being
 * lost. Ending keys go through the event filter, which writes the text to the model first and lets
 * the base class close the editor only if the model took it. The refusal is remembered as a
 * property on the editor itself, so the delegate keeps no state of its own between calls.
 */
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"

#include "QKCore/Localized.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const char *const InvalidProperty = "qkInvalidValue";
} // namespace

bool _QKInvoiceItemCellDelegate::isMarkedInvalid(const QWidget *editor)
{
    return editor && editor->property(InvalidProperty).toBool();
}

// Sets or clears the mark as a whole: the property that isMarkedInvalid reads, the border and the
// tooltip change together.
void _QKInvoiceItemCellDelegate::mark(QWidget *editor, bool invalid)
{
    editor->setProperty(InvalidProperty, invalid);
    editor->setStyleSheet(invalid ? QStringLiteral("border: 2px solid #d0312d;") : QString());
    editor->setToolTip(invalid ? Localized("The value is not valid.") : QString());
}

void _QKInvoiceItemCellDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Editors other than line edits take the standard path and are never marked here.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Unchanged text writes nothing: opening and leaving a cell keeps the exact stored value.
    if (line->text() == index.data(Qt::EditRole).toString() && !isMarkedInvalid(editor))
        return;
    // A marked editor gets here even with the stored text typed back in, so a successful write can
    // clear its mark.
    const bool written = model->setData(index, line->text(), Qt::EditRole);
    mark(editor, !written);
}

bool _QKInvoiceItemCellDelegate::commit(QWidget *editor) const
{
    // The delegate's parent must be the view. Without a view or a current cell there is nothing to
    // write, and true lets the key through.
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    if (!view)
        return true;
    const QModelIndex index = view->currentIndex();
    if (!index.isValid())
        return true;
    setModelData(editor, view->model(), index);
    return !isMarkedInvalid(editor);
}

bool _QKInvoiceItemCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool ends = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
        // A refused value keeps the editor open; the base class would close it regardless.
        if (ends && !commit(editor))
            return true;
    }
    if (editor && event->type() == QEvent::FocusOut && isMarkedInvalid(editor)) {
        // Leaving a refused value abandons it: the line keeps its stored value.
        return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool _QKInvoiceItemCellDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The state before and after is compared because a handled event need not have changed the
    // check box.
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && before.isValid() && index.data(Qt::CheckStateRole) != before)
        emit checkBoxToggled(index);
    return handled;
}
