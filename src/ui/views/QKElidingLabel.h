#pragma once

#include <QLabel>

// A one-line label that gives up width before the fields beside it do: text that does not fit
// ends in "…", and hovering it shows the whole text.
class QKElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QKElidingLabel(QWidget *parent = nullptr);

    // The text as drawn at the current width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
