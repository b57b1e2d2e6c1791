/*
 * Checks drawing decisions of three controls without painting: the shape of a button's tint, the
 * colour of a cell's text, and whether a box is a line or a panel.
 */
#include "ui/cells/QKTintedButtonCell.h"
#include "ui/cells/QKHorizontallyCenteredTextFieldCell.h"
#include "ui/views/QKBox.h"

#include <QPainterPath>

#include <gtest/gtest.h>

TEST(QKTintedButtonCell, RoundsOnlyTheAskedEndAndTheLeftWins)
{
    QKTintedButtonCell button;
    const QRectF frame(0, 0, 100, 20);
    struct Case
    {
        bool left, right;
        bool leftCornerFilled, rightCornerFilled;
    };
    // When both ends are asked for, the result equals that of the left alone: left corner cut,
    // right corner filled.
    for (const Case &c : {Case {false, false, true, true}, Case {true, false, false, true},
             Case {false, true, true, false}, Case {true, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        button.setRoundLeftCorners(c.left);
        button.setRoundRightCorners(c.right);
        const QPainterPath path = button.tintPath(frame);
        // The point lies 0.3 inside the corner of the frame, so a square corner contains it and a
        // circular one leaves it out once its radius is above about 1. 99.7 mirrors it at the
        // right edge.
        EXPECT_EQ(path.contains(QPointF(0.3, 0.3)), c.leftCornerFilled);
        EXPECT_EQ(path.contains(QPointF(99.7, 0.3)), c.rightCornerFilled);
        EXPECT_TRUE(path.contains(QPointF(50, 10)));
    }
    EXPECT_EQ(QKTintedButtonCell().tintColor().alpha(), 0) << "clear by default";
}

TEST(QKHorizontallyCenteredTextFieldCell, WhiteWhenHighlightedElseItsOwnColourOrBlack)
{
    EXPECT_EQ(QKHorizontallyCenteredTextFieldCell::textColor(true, QColor(Qt::red)), QColor(Qt::white));
    EXPECT_EQ(QKHorizontallyCenteredTextFieldCell::textColor(false, QColor(Qt::red)), QColor(Qt::red));
    // An invalid QVariant means the cell has no colour of its own.
    EXPECT_EQ(QKHorizontallyCenteredTextFieldCell::textColor(false, QVariant()), QColor(Qt::black));
}

TEST(QKBox, FiveHighIsASeparatorAndAnythingTallerAPanel)
{
    QKBox box;
    // The width stays at 100, so the change from 5 to 6 in height alone decides.
    box.resize(100, 5);
    EXPECT_TRUE(box.drawsSeparator());
    box.resize(100, 6);
    EXPECT_FALSE(box.drawsSeparator());
}
