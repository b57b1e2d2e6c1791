#pragma once

#include <QList>
#include <QString>

class QKPreferencePaneViewController;

// A group of panes in the pane strip; the window separates sections with a line.
class QKPreferencePanesSection
{
public:
    QKPreferencePanesSection() = default;
    explicit QKPreferencePanesSection(
        const QList<QKPreferencePaneViewController *> &panes, const QString &name = QString())
        : m_name(name)
        , m_panes(panes)
    { }

    QString name() const { return m_name; }
    QList<QKPreferencePaneViewController *> panes() const { return m_panes; }

private:
    QString m_name;
    QList<QKPreferencePaneViewController *> m_panes;
};
