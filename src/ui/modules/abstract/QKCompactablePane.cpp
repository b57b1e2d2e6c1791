#include "ui/modules/abstract/QKCompactablePane.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

// A layout keeps the sizes it measured until it is told they changed, and a child layout's
// change does not tell its parents.
void invalidateAll(QLayout *layout)
{
    for (int index = 0; index < layout->count(); ++index) {
        if (QLayout *child = layout->itemAt(index)->layout())
            invalidateAll(child);
    }
    layout->invalidate();
}

} // namespace

QKCompactablePane::QKCompactablePane(QWidget *pane, Arrange arrange)
    : QObject(pane)
    , m_pane(pane)
    , m_arrange(std::move(arrange))
{
    pane->installEventFilter(this);
}

QKCompactablePane::Arrange QKCompactablePane::stacking(
    const QList<QBoxLayout *> &rows, const QList<QFormLayout *> &forms, Arrange more)
{
    QList<QFormLayout::RowWrapPolicy> wide;
    for (QFormLayout *form : forms)
        wide.append(form->rowWrapPolicy());
    return [=](bool compact) {
        for (QBoxLayout *row : rows) {
            if (row)
                row->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        }
        for (qsizetype index = 0; index < forms.size(); ++index)
            forms.at(index)->setRowWrapPolicy(compact ? QFormLayout::WrapAllRows : wide.at(index));
        if (more)
            more(compact);
    };
}

int QKCompactablePane::sideBySideMinimumWidth(const QWidget *pane)
{
    const int minimum = std::max(pane->minimumWidth(), pane->minimumSizeHint().width());
    const auto *compactable = pane->findChild<QKCompactablePane *>(QString(), Qt::FindDirectChildrenOnly);
    if (!compactable || !compactable->m_compact)
        return minimum;
    return std::max(minimum, compactable->m_paneSideBySideMinimum);
}

bool QKCompactablePane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pane && event->type() == QEvent::Show && !m_measured)
        measure();
    else if (watched == m_room && event->type() == QEvent::Resize)
        arrangeFor(m_room->width());
    return QObject::eventFilter(watched, event);
}

void QKCompactablePane::measure()
{
    QLayout *layout = m_pane->layout();
    QWidget *holder = m_pane->parentWidget();
    QScrollArea *area = nullptr;
    for (QWidget *ancestor = holder; ancestor && !area; ancestor = ancestor->parentWidget())
        area = qobject_cast<QScrollArea *>(ancestor);
    if (!layout || !holder || !area)
        return;
    m_measured = true;
    // What holds the pane gives each of its parts at least its minimum once it has this width.
    m_sideBySideMinimum = holder->minimumSizeHint().width();
    m_paneSideBySideMinimum = layout->totalMinimumSize().width();
    apply(true);
    m_compactMinimum = layout->totalMinimumSize().width();
    apply(false);
    m_room = area->viewport();
    m_room->installEventFilter(this);
    arrangeFor(m_room->width());
}

void QKCompactablePane::arrangeFor(int room)
{
    const bool compact = room < m_sideBySideMinimum;
    if (compact == m_compact)
        return;
    m_compact = compact;
    apply(compact);
}

void QKCompactablePane::apply(bool compact)
{
    m_arrange(compact);
    invalidateAll(m_pane->layout());
    // Side by side the pane's own layout says how narrow it can be.
    m_pane->setMinimumWidth(compact ? m_compactMinimum : 0);
    m_pane->updateGeometry();
    // What holds the pane without a layout (a splitter) takes the pane's new size but does not
    // tell the layout it sits in, which would keep the stacked height once the pane is back.
    if (QWidget *holder = m_pane->parentWidget(); holder && !holder->layout())
        holder->updateGeometry();
}
