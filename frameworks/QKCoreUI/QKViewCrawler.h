#pragma once

#include <QList>
#include <QWidget>

#include <functional>

// Walks a view hierarchy depth first, parents before children, windows inside it excluded.
class QKViewCrawler
{
public:
    explicit QKViewCrawler(QWidget *root);

    // Every view below the root (not the root itself).
    QList<QWidget *> allSubviews() const;
    // The views below the root that are of class T.
    template <typename T> QList<T *> subviewsOfClass() const
    {
        QList<T *> found;
        crawl([&found](QWidget *view) {
            if (auto *match = qobject_cast<T *>(view))
                found.append(match);
            return true;
        });
        return found;
    }

    // Calls `visit` for each view below the root; a false answer skips that view's subviews.
    void crawl(const std::function<bool(QWidget *)> &visit) const;

private:
    QWidget *m_root;
};
