/*
 * Runs one animation at a time on a view, from an object that is the view's child and is found
 * again through it. fadeIn, fadeOut and wobble each call stopRunning() first and then record their
 * animation in m_running. The fades drive an opacity effect put on the view, while the wobble
 * moves the view around m_restingPosition.
 */
#include "QKCoreUI/QKViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>

QKViewAnimation *QKViewAnimation::animation(QWidget *view)
{
    if (!view)
        return nullptr;
    if (auto *existing = view->findChild<QKViewAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new QKViewAnimation(view);
}

QKViewAnimation::QKViewAnimation(QWidget *view)
    : QObject(view)
    , m_view(view)
{ }

bool QKViewAnimation::isAnimating() const
{
    return m_running && m_running->state() == QAbstractAnimation::Running;
}

// An animation stopped before its end does not emit finished(), so its handler does not run. The
// position is therefore restored here; otherwise the next wobble would take a point in mid-shake
// for the resting place.
void QKViewAnimation::stopRunning()
{
    if (m_running) {
        m_running->stop();
        delete m_running.data();
    }
    if (m_wobbling && m_view)
        m_view->move(m_restingPosition);
    m_wobbling = false;
}

void QKViewAnimation::fadeIn(int milliseconds)
{
    if (!m_view)
        return;
    stopRunning();
    auto *effect = new QGraphicsOpacityEffect(m_view);
    // Transparent before show(), so the view does not flash up at full opacity.
    effect->setOpacity(0.0);
    m_view->setGraphicsEffect(effect);
    m_view->show();
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(qMax(0, milliseconds));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        // Without the effect the view draws as usual again (and faster).
        if (m_view)
            m_view->setGraphicsEffect(nullptr);
        emit finished();
    });
    m_running = fade;
    // A duration of 0 ends inside start(), so finished() can be emitted before this method
    // returns.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QKViewAnimation::fadeOut(int milliseconds)
{
    if (!m_view)
        return;
    stopRunning();
    auto *effect = new QGraphicsOpacityEffect(m_view);
    effect->setOpacity(1.0);
    m_view->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(qMax(0, milliseconds));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        if (m_view) {
            // Hidden before the effect is taken off, which would otherwise bring the view back at
            // full opacity.
            m_view->hide();
            m_view->setGraphicsEffect(nullptr);
        }
        emit finished();
    });
    m_running = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QKViewAnimation::wobble(int milliseconds)
{
    if (!m_view)
        return;
    stopRunning();
    // Read after stopRunning(), which has put an interrupted wobble back in its place.
    m_restingPosition = m_view->pos();
    m_wobbling = true;
    auto *shake = new QVariantAnimation(this);
    shake->setDuration(qMax(1, milliseconds));
    // Left, then right and left in ever the same amplitude, then home: the offsets sum to 0.
    const int amplitude = 5;
    // Integer division makes half the amplitude 2, so the values are 0, -2, 2, -5, 5, -5, 5, -2,
    // 0. Each is a distance from the resting position, not from the previous point.
    const QList<int> offsets {
        0, -amplitude / 2, amplitude / 2, -amplitude, amplitude, -amplitude, amplitude, -amplitude / 2, 0};
    shake->setStartValue(0);
    shake->setEndValue(0);
    // Nine values make eight steps: the first -2 falls at 0.125 and the last at 0.875, about 34 ms
    // apart at the default 275 ms.
    for (int i = 1; i < offsets.size() - 1; ++i)
        shake->setKeyValueAt(qreal(i) / (offsets.size() - 1), offsets.at(i));
    connect(shake, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_view && m_wobbling)
            m_view->move(m_restingPosition + QPoint(value.toInt(), 0));
    });
    connect(shake, &QAbstractAnimation::finished, this, [this] {
        if (m_view)
            m_view->move(m_restingPosition);
        m_wobbling = false;
        emit finished();
    });
    m_running = shake;
    shake->start(QAbstractAnimation::DeleteWhenStopped);
}
