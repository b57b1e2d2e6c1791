/*
 * Opens popovers on a button in a small window and checks where they land and what closes them.
 * Placement is compared in global screen coordinates, for each edge, at the borders of the screen
 * and in a flipped view. The closing tests send clicks inside, in the same window and in another
 * window, and a recording delegate tells being asked from being told. The last tests cover an
 * alert opened from a popover, the Escape key, and who deletes the content and the text popover.
 */
#include "ModalDriver.h"

#include "FimboTest.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKFlippedView.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/QKTextPopover.h"
#include "QKCoreUI/QKViewController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

class FixedContent : public QKViewController
{
public:
    explicit FixedContent(QObject *parent = nullptr)
        : QKViewController(QStringLiteral("FixedContent"), parent)
    { }

    // Both stay null until loadView() has run, so the tests read them only after the popover was
    // shown.
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;

protected:
    QWidget *loadView() override
    {
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        layout->addWidget(new QLabel(QStringLiteral("Discount"), view));
        field = new QLineEdit(view);
        layout->addWidget(field);
        button = new QPushButton(QStringLiteral("Apply"), view);
        layout->addWidget(button);
        // A fixed size lets a test see whether the popover squeezed its content: the view must
        // still measure 160 by 100 once shown.
        view->setFixedSize(160, 100);
        return view;
    }
};

// A window with one button to point at; `buttonPosition` is relative to the screen's free area.
struct Anchor
{
    QWidget window;
    QPushButton *button;
    QPushButton *elsewhere;

    Anchor(const QPoint &windowPosition, const QPoint &buttonPosition = QPoint(150, 130))
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.setGeometry(QRect(screen.topLeft() + windowPosition, QSize(400, 300)));
        button = new QPushButton(QStringLiteral("Open"), &window);
        button->setGeometry(QRect(buttonPosition, QSize(100, 30)));
        elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &window);
        elsewhere->setGeometry(10, 10, 80, 24);
        window.show();
        // Waits because the tests go on to use the button's place on the screen. It is EXPECT and
        // not ASSERT since gtest's fatal checks return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Size and global position together, so that the result can be compared with frameOf(), which
    // is in screen coordinates too.
    QRect buttonOnScreen() const { return QRect(button->mapToGlobal(QPoint()), button->size()); }
};

// Answers the closing question with allowClose and counts the calls. Keeping asked apart from
// didClose shows whether a popover stayed open because the delegate refused or because nobody
// asked it.
struct Recorder : QObject, QKPopoverDelegate
{
    bool allowClose = true;
    int asked = 0;
    int willClose = 0;
    int didClose = 0;
    bool popoverShouldClose(QKPopover *) override
    {
        ++asked;
        return allowClose;
    }
    void popoverWillClose(QKPopover *) override { ++willClose; }
    void popoverDidClose(QKPopover *) override { ++didClose; }
};

// The geometry of the popover's own window, without any frame the window system might add.
QRect frameOf(const QKPopover &popover)
{
    return popover.window()->geometry();
}

} // namespace

TEST(QKPopover, EachEdgeKeepsItsMeaningInAnUnflippedView)
{
    struct Case
    {
        QKRectEdge edge;
        const char *name;
        std::function<bool(const QRect &frame, const QRect &anchor)> placed;
    };
    // In an unflipped view y grows upwards, so MinY is the lower edge on the screen although QRect
    // counts downwards. QRect's bottom() is top() + height() - 1, so the comparisons with equality
    // let the popover share the button's outermost row or column, but no more.
    const QList<Case> cases {
        {QKRectEdge::MinY, "min-Y below", [](const QRect &f, const QRect &a) { return f.top() >= a.bottom(); }},
        {QKRectEdge::MaxY, "max-Y above", [](const QRect &f, const QRect &a) { return f.bottom() <= a.top(); }},
        {QKRectEdge::MinX, "min-X left", [](const QRect &f, const QRect &a) { return f.right() <= a.left(); }},
        {QKRectEdge::MaxX, "max-X right", [](const QRect &f, const QRect &a) { return f.left() >= a.right(); }},
    };
    // The button lands 150 + 150 = 300 pixels from the left and 120 + 130 = 250 from the top of
    // the free area, which leaves more than the content's 160 by 100 on those two sides, so
    // nothing there forces a flip.
    Anchor anchor(QPoint(150, 120));
    for (const Case &c : cases) {
        QKPopover popover;
        auto *content = new FixedContent;
        popover.setContentViewController(content);
        popover.show(QRect(), anchor.button, c.edge);
        ASSERT_TRUE(popover.isShown()) << c.name;
        EXPECT_TRUE(popover.window()->rect().contains(content->view()->geometry())) << c.name << ": content cut off";
        EXPECT_EQ(content->view()->size(), QSize(160, 100)) << c.name;
        EXPECT_TRUE(c.placed(frameOf(popover), anchor.buttonOnScreen())) << c.name;
        EXPECT_EQ(popover.shownEdge(), c.edge) << c.name;
        // The popover's arrow side touches the rect: it is not flung somewhere far.
        const QRect grown = anchor.buttonOnScreen().adjusted(-2, -2, 2, 2);
        // For a button on rows 250 to 279 the grown rect covers 248 to 281: a popover below that
        // starts at row 281 still passes, one at 282 does not.
        EXPECT_TRUE(frameOf(popover).intersects(grown)) << c.name;
        if (c.edge == QKRectEdge::MinY)
            popover.window()->grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKPopover.png"));
    }
}

TEST(QKPopover, FlipsToTheOtherSideWhenTheScreenHasNoRoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        QPoint windowPosition;
        QPoint buttonPosition;
        QKRectEdge preferred;
        QKRectEdge shown;
    };
    // Each case leaves too little room on the preferred side for content of 160 by 100: 5 pixels
    // above, 300 - 290 = 10 below, 5 to the left, and 400 - 395 = 5 to the right. The popover then
    // has to appear on the opposite side.
    const QList<Case> cases {
        {QPoint(100, 0), QPoint(150, 5), QKRectEdge::MaxY, QKRectEdge::MinY},
        {QPoint(100, screen.height() - 300), QPoint(150, 260), QKRectEdge::MinY, QKRectEdge::MaxY},
        {QPoint(0, 100), QPoint(5, 130), QKRectEdge::MinX, QKRectEdge::MaxX},
        {QPoint(screen.width() - 400, 100), QPoint(295, 130), QKRectEdge::MaxX, QKRectEdge::MinX},
    };
    for (const Case &c : cases) {
        Anchor anchor(c.windowPosition, c.buttonPosition);
        QKPopover popover;
        popover.setContentViewController(new FixedContent);
        popover.show(QRect(), anchor.button, c.preferred);
        EXPECT_EQ(popover.shownEdge(), c.shown) << int(c.preferred);
        EXPECT_TRUE(screen.contains(frameOf(popover))) << int(c.preferred);
        // Staying on the screen is not enough: a popover pushed back over its own button would
        // pass the check above but fail here.
        EXPECT_FALSE(frameOf(popover).intersects(anchor.buttonOnScreen())) << int(c.preferred);
    }
}

TEST(QKPopover, FlippedViewsTurnTheVerticalEdges)
{
    Anchor anchor(QPoint(150, 150));
    auto *flipped = new QKFlippedView(&anchor.window);
    flipped->setGeometry(150, 200, 100, 30);
    // A child added to a window that is already shown stays hidden until it is shown itself.
    flipped->show();
    QKPopover popover;
    popover.setContentViewController(new FixedContent);
    popover.show(QRect(), flipped, QKRectEdge::MinY);
    // MinY put the popover below the button in an unflipped view; here, where y grows downwards,
    // the same edge is the upper one.
    EXPECT_LE(frameOf(popover).bottom(), QRect(flipped->mapToGlobal(QPoint()), flipped->size()).top());
}

TEST(QKPopover, TransientClosesOnAnyClickOutside)
{
    Anchor anchor(QPoint(50, 50));
    QWidget other;
    // The anchor window ends at 50 + 400 = 450 from the left of the free area, so starting at 480
    // keeps the two windows apart.
    other.setGeometry(QGuiApplication::primaryScreen()->availableGeometry().topLeft().x() + 480, 400, 200, 100);
    auto *otherButton = new QPushButton(QStringLiteral("Other"), &other);
    other.show();

    QKPopover popover;
    Recorder recorder;
    popover.setDelegate(&recorder);
    popover.setBehavior(QKPopover::Behavior::Transient);
    auto *content = new FixedContent;
    popover.setContentViewController(content);
    popover.show(QRect(), anchor.button, QKRectEdge::MinY);

    QTest::mouseClick(content->field, Qt::LeftButton);
    QTest::mouseClick(anchor.button, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown()) << "clicks inside, and on the view it points at, keep it";

    QTest::mouseClick(otherButton, Qt::LeftButton);
    EXPECT_FALSE(popover.isShown());
    // A count of one also shows that the two clicks which kept the popover open never reached the
    // delegate.
    EXPECT_EQ(recorder.asked, 1);
    EXPECT_EQ(recorder.willClose, 1);
    EXPECT_EQ(recorder.didClose, 1);
}

TEST(QKPopover, SemitransientClosesOnlyOnClicksInItsWindow)
{
    Anchor anchor(QPoint(50, 50));
    QWidget other;
    other.setGeometry(500, 400, 200, 100);
    auto *otherButton = new QPushButton(QStringLiteral("Other"), &other);
    other.show();

    QKPopover popover;
    Recorder recorder;
    popover.setDelegate(&recorder);
    popover.setBehavior(QKPopover::Behavior::Semitransient);
    popover.setContentViewController(new FixedContent);
    popover.show(QRect(), anchor.button, QKRectEdge::MaxY);

    // A click in another window is what separates this behavior from Transient, which closes on
    // it.
    QTest::mouseClick(otherButton, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(recorder.didClose, 1);
}

TEST(QKPopover, DelegateMayKeepItOpenAndApplicationDefinedIgnoresClicks)
{
    Anchor anchor(QPoint(50, 50));
    QKPopover popover;
    Recorder recorder;
    recorder.allowClose = false;
    popover.setDelegate(&recorder);
    popover.setBehavior(QKPopover::Behavior::Semitransient);
    popover.setContentViewController(new FixedContent);
    popover.show(QRect(), anchor.button, QKRectEdge::MinY);

    QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    EXPECT_EQ(recorder.asked, 1);
    EXPECT_EQ(recorder.didClose, 0);

    popover.setBehavior(QKPopover::Behavior::ApplicationDefined);
    QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown());
    // Still 1 from the click before: with ApplicationDefined the delegate is not even asked.
    EXPECT_EQ(recorder.asked, 1);

    // close() is the program's own decision and asks nobody.
    popover.close();
    EXPECT_FALSE(popover.isShown());
    // allowClose is still false here, so close() goes past the refusal, yet the delegate is told
    // of the closing.
    EXPECT_EQ(recorder.didClose, 1);
}

TEST(QKPopover, AnAlertOpenedFromInsideWorksAndLeavesItOpen)
{
    Anchor anchor(QPoint(50, 50));
    QKPopover popover;
    popover.setBehavior(QKPopover::Behavior::Transient);
    auto *content = new FixedContent;
    popover.setContentViewController(content);
    popover.show(QRect(), anchor.button, QKRectEdge::MinY);
    // The popover owns the content, so this pointer turns null if the content is deleted while the
    // alert is up.
    QPointer<FixedContent> alive(content);

    int response = 0;
    QObject::connect(content->button, &QPushButton::clicked, [&] {
        QKAlert alert;
        alert.setMessageText(QStringLiteral("Replace the discount?"));
        alert.addButton(QStringLiteral("Replace"));
        alert.addCancelButton();
        // runModal() does not return before the alert is answered, so the driver that answers it
        // has to be in place beforehand.
        ModalDriver driver([&](QWidget *modal) {
            // A stray click outside while the alert is up must not pull the popover away.
            QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
            QTest::keyClick(modal, Qt::Key_Return);
        });
        response = alert.runModal();
    });
    QTest::mouseClick(content->button, Qt::LeftButton);
    EXPECT_EQ(response, QKAlert::FirstButtonReturn);
    EXPECT_TRUE(popover.isShown());
    EXPECT_TRUE(alive);
    // The same click that had no effect during the alert closes the popover now that the alert is
    // gone.
    QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
    EXPECT_FALSE(popover.isShown());
}

TEST(QKPopover, EscapeClosesItAndReplacedContentGoes)
{
    Anchor anchor(QPoint(50, 50));
    QKPopover popover;
    popover.setBehavior(QKPopover::Behavior::Semitransient);
    auto *first = new FixedContent;
    popover.setContentViewController(first);
    // Guards the first controller, so the test can see its deletion without touching freed memory.
    QPointer<FixedContent> firstAlive(first);
    popover.show(QRect(), anchor.button, QKRectEdge::MinY);
    QTest::keyClick(first->field, Qt::Key_Escape);
    EXPECT_FALSE(popover.isShown());

    popover.setContentViewController(new FixedContent);
    EXPECT_FALSE(firstAlive) << "a content controller the popover owned goes with its replacement";
}

TEST(QKTextPopover, ShowsItsTextAndGoesAfterClosing)
{
    Anchor anchor(QPoint(50, 50));
    // No one here deletes the popover: it goes by itself after closing, and a plain pointer would
    // be left dangling.
    QPointer<QKTextPopover> popover
        = QKTextPopover::show(QStringLiteral("Automatic selects the format based on your location."), QRect(),
            anchor.button, QKRectEdge::MinY);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->behavior(), QKPopover::Behavior::Transient);
    auto *label = popover->window()->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Automatic selects the format based on your location.");
    QTest::mouseClick(anchor.elsewhere, Qt::LeftButton);
    // The deletion may come only after the click has returned, so the test lets events run until
    // the pointer is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover.isNull(); }, FimboTest::patience));
}
