#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <QAbstractAnimation>
#include <QWidget>

// Animations of one view: fading in and out, and the wobble (a short horizontal shake that
// refuses an input without words). Reached through animation(view); one object per view.
class QKViewAnimation : public QObject
{
    Q_OBJECT

public:
    static QKViewAnimation *animation(QWidget *view);

    QWidget *view() const { return m_view; }

    // Shows the view and raises its opacity from 0 to 1.
    void fadeIn(int milliseconds = 250);
    // Lowers the opacity to 0, then hides the view.
    void fadeOut(int milliseconds = 250);
    // Moves the view left and right around where it stands and back there.
    void wobble(int milliseconds = 275);

    bool isAnimating() const;

signals:
    void finished();

private:
    explicit QKViewAnimation(QWidget *view);
    void stopRunning();

    QPointer<QWidget> m_view;
    QPointer<QAbstractAnimation> m_running;
    QPoint m_restingPosition;
    bool m_wobbling = false;
};
