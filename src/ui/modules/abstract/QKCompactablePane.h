#pragma once

#include <QObject>
#include <QPointer>

#include <QList>

#include <functional>

class QBoxLayout;
class QEvent;
class QFormLayout;
class QWidget;

// Lets a detail pane fit a small account window: when the scrolling area the pane sits in is
// narrower than what holds the pane (the pane with the list beside it) needs side by side, the
// pane takes its compact arrangement (columns and rows stacked) and asks for no more width than
// that needs; with room again it goes back. Until it is shown, and outside a scrolling area, it
// asks for the side-by-side width, so a window still opens wide enough for it.
class QKCompactablePane : public QObject
{
    Q_OBJECT

public:
    // Puts the pane's layouts into the compact arrangement, or back.
    using Arrange = std::function<void(bool compact)>;

    QKCompactablePane(QWidget *pane, Arrange arrange);

    // The common arrangement: compact, the `rows` run top to bottom and the `forms` put each label
    // above its field; `more` then does what else the pane needs.
    static Arrange stacking(
        const QList<QBoxLayout *> &rows, const QList<QFormLayout *> &forms, Arrange more = Arrange());

    // The width `pane` needs side by side, whichever arrangement it has now; for a pane that
    // does not compact, its minimum.
    static int sideBySideMinimumWidth(const QWidget *pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void measure();
    void arrangeFor(int room);
    void apply(bool compact);

    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_room;
    Arrange m_arrange;
    bool m_compact = false;
    bool m_measured = false;
    int m_sideBySideMinimum = 0;
    int m_compactMinimum = 0;
    int m_paneSideBySideMinimum = 0;
};
