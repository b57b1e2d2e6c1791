/*
 * Checks the basic view and its helpers: enabling a whole tree, searching for subviews by class,
 * fading and wobbling, and pinning a view to its container. The animation test depends on its
 * order, as each animation starts from the state the one before it left and must report its end
 * first.
 */
#include "QKCoreUI/QKView.h"
#include "FimboTest.h"
#include "QKCoreUI/QKFlippedView.h"
#include "QKCoreUI/QKViewAnimation.h"
#include "QKCoreUI/QKViewCrawler.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

TEST(QKView, DeepEnablingWakesControlsThatWereDisabledOneByOne)
{
    QKView form;
    auto *inner = new QKView(&form);
    auto *field = new QLineEdit(inner);
    auto *button = new QPushButton(&form);
    // Qt remembers a control that was disabled by itself, and enabling its parent would not wake
    // it; setDeepEnabled(true) has to.
    button->setEnabled(false);

    form.setDeepEnabled(false);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    form.setDeepEnabled(true);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

TEST(QKViewCrawler, FindsViewsOfAClassBelowTheRootButNotInOtherWindows)
{
    QWidget pane;
    auto *outer = new QKView(&pane);
    auto *nested = new QKFlippedView(outer);
    new QLineEdit(nested);
    // A window is a child of the pane as an object but not part of its surface, so the search must
    // stop there and leave out the view inside it.
    auto *window = new QWidget(&pane, Qt::Window);
    new QKView(window);

    const QList<QKView *> views = QKViewCrawler(&pane).subviewsOfClass<QKView>();
    EXPECT_EQ(views, (QList<QKView *> {outer, nested}));
    // The two views and the line edit; the separate window and its content are not counted.
    EXPECT_EQ(QKViewCrawler(&pane).allSubviews().size(), 3);
    for (QKView *view : views)
        view->setColor(QColor::fromRgbF(0, 0, 0, 0.2));
    // QColor stores alpha in 16 bits, and 0.2 x 65535 is exactly 13107, so the value comes back
    // without a rounding error.
    EXPECT_EQ(nested->color().alphaF(), 0.2f);
    EXPECT_TRUE(nested->isFlipped());
    EXPECT_FALSE(outer->isFlipped());
}

TEST(QKViewAnimation, FadeOutHidesFadeInShowsAndWobbleComesBackHome)
{
    QWidget window;
    window.resize(300, 200);
    auto *button = new QPushButton(QStringLiteral("Print"), &window);
    button->move(40, 50);
    window.show();

    QKViewAnimation *animation = QKViewAnimation::animation(button);
    // A view has one animation object, so the signal spy below sees the end of every run.
    EXPECT_EQ(QKViewAnimation::animation(button), animation);
    QSignalSpy finished(animation, &QKViewAnimation::finished);

    animation->fadeOut(30);
    ASSERT_TRUE(finished.wait(FimboTest::patience));
    EXPECT_FALSE(button->isVisible());
    // An effect left on the button would go on changing how it is drawn after the fade.
    EXPECT_EQ(button->graphicsEffect(), nullptr);

    animation->fadeIn(30);
    // The button has to be visible from the start of the fade, not only at its end.
    EXPECT_TRUE(button->isVisible());
    ASSERT_TRUE(finished.wait(FimboTest::patience));
    EXPECT_EQ(button->graphicsEffect(), nullptr);

    QList<int> xs;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { xs << button->x(); });
    // Sampling every 5 ms over a wobble of 200 ms gives up to about 40 positions. They are taken
    // while wait() below runs the event loop.
    sampler.start(5);
    animation->wobble(200);
    ASSERT_TRUE(finished.wait(FimboTest::patience));
    sampler.stop();
    EXPECT_EQ(button->pos(), QPoint(40, 50));
    EXPECT_TRUE(std::any_of(xs.cbegin(), xs.cend(), [](int x) { return x != 40; })) << "it moved while it wobbled";
}

TEST(QKView, APinnedViewFollowsItsContainer)
{
    QWidget window;
    window.resize(400, 300);
    // Shown first, because Qt holds back the resize events of a hidden widget and the cover has to
    // follow the resize below at once.
    window.show();
    auto *cover = new QKView;
    QKView::addConstraints(cover, &window, 0, 0, 0, 0);
    EXPECT_EQ(cover->parentWidget(), &window);
    EXPECT_EQ(cover->geometry(), window.rect());
    window.resize(640, 480);
    EXPECT_EQ(cover->geometry(), QRect(0, 0, 640, 480));
    // The distances are left, right, top and bottom: in 640 by 480 they leave 640 - 10 - 20 = 610
    // by 480 - 30 - 40 = 410 at (10, 30). Pinning again replaces the earlier distances.
    QKView::addConstraints(cover, &window, 10, 20, 30, 40);
    EXPECT_EQ(cover->geometry(), QRect(10, 30, 640 - 30, 480 - 70));
}
