/*
 * Puts a single plain-text label into a QKPopover by way of a small content view controller. The
 * label is built with the controller's view, so text() and setText() load that view before they
 * touch it.
 */
#include "QKCoreUI/QKTextPopover.h"

#include "QKCoreUI/QKViewController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int MaximumTextWidth = 300;

class TextViewController : public QKViewController
{
public:
    explicit TextViewController(const QString &text)
        : QKViewController(QStringLiteral("QKTextPopover"))
        , m_text(text)
    { }

    // Null until loadView() has run; the view owns it.
    QLabel *label = nullptr;

protected:
    QWidget *loadView() override
    {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(4, 2, 4, 2);
        label = new QLabel(m_text, view);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMaximumWidth(MaximumTextWidth);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        return view;
    }

private:
    QString m_text;
};

} // namespace

QKTextPopover::QKTextPopover(const QString &text, QObject *parent)
    : QKPopover(parent)
{
    setBehavior(Behavior::Transient);
    setContentViewController(new TextViewController(text));
}

QKTextPopover::~QKTextPopover() = default;

QString QKTextPopover::text() const
{
    // The cast relies on the content controller still being the one installed by the constructor.
    auto *content = static_cast<TextViewController *>(contentViewController());
    content->view();
    return content->label->text();
}

void QKTextPopover::setText(const QString &text)
{
    auto *content = static_cast<TextViewController *>(contentViewController());
    content->view();
    content->label->setText(text);
    // Showing again at the same place lets the popover fit the new text.
    if (isShown())
        QKPopover::show(positioningRect(), positioningView(), shownEdge());
}

QKTextPopover *QKTextPopover::show(const QString &text, const QRect &rect, QWidget *view, QKRectEdge preferredEdge)
{
    // The view is the parent, so the popover also goes when the view is destroyed first.
    auto *popover = new QKTextPopover(text, view);
    connect(popover, &QKPopover::didClose, popover, &QObject::deleteLater);
    // Qualified because the static show() of this class hides the inherited one.
    popover->QKPopover::show(rect, view, preferredEdge);
    return popover;
}
