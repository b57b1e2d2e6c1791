/*
 * Visits a widget tree by recursion over direct children, passing over nested windows with all
 * they contain.
 */
#include "QKCoreUI/QKViewCrawler.h"

namespace {

void walk(QWidget *view, const std::function<bool(QWidget *)> &visit)
{
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        // A false answer prunes this branch alone; the siblings are still visited.
        if (visit(child))
            walk(child, visit);
    }
}

} // namespace

QKViewCrawler::QKViewCrawler(QWidget *root)
    : m_root(root)
{ }

QList<QWidget *> QKViewCrawler::allSubviews() const
{
    QList<QWidget *> all;
    crawl([&all](QWidget *view) {
        all.append(view);
        return true;
    });
    return all;
}

void QKViewCrawler::crawl(const std::function<bool(QWidget *)> &visit) const
{
    // A null root means no visits.
    if (m_root)
        walk(m_root, visit);
}
