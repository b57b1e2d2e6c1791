/*
 * Drives the template view with simulated mouse, key and drop events and checks the resulting
 * frames, stacking order and selection. The fixture builds a template with one text element of
 * known position and shows a view on it; tests give places in template points and convert them to
 * pixels before sending events. The fixture is also the view's delegate, so reported selections
 * collect in a list. Later tests look at the painted pixels and at undo, where queued work has to
 * run between the steps.
 */
#include "PrintEngineFixture.h"

#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKUndoManager.h"
#include "FimboPrintUI/QKPrintTemplateView.h"
#include "FimboPrintUI/QKPrintTemplateViewDelegate.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

class QKPrintTemplateViewTest : public PrintEngineTest, public QKPrintTemplateViewDelegate
{
protected:
    // The order matters: the template has to exist before an element is added, and the view is
    // created on the finished template. The text is added last and so lies on top, which the
    // stacking test relies on.
    QKPrintTemplateViewTest()
        : PrintEngineTest(3)
    {
        makeTemplate();
        text = add<QKTextElement>(QRectF(100, 600, 200, 20));
        text->setText(QStringLiteral("Děkujeme __$$7$$__"));
        view = std::make_unique<QKPrintTemplateView>(printTemplate);
        view->setDelegate(this);
        view->show();
    }

    // Records null too, which is how a test sees that a deselection was reported.
    void printTemplateViewDidSelectElement(QKPrintTemplateView *, QKPrintElement *element) override
    {
        reported << element;
    }

    // Mouse events need whole pixels, so the converted point is rounded.
    QPoint pixels(const QPointF &points) const { return view->pixelsFromPoints(points).toPoint(); }

    // Goes through the midpoint first, so the view gets two moves before the release. Without
    // that, a test could not tell a change made once at release from one made on each move.
    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view.get(), (from + to) / 2);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, to);
    }

    QKTextElement *text = nullptr;
    std::unique_ptr<QKPrintTemplateView> view;
    QList<QKPrintElement *> reported;
};

TEST_F(QKPrintTemplateViewTest, DraggingMovesTheElementOnceAtReleaseAndKeepsItOnThePaper)
{
    QSignalSpy moves(text, &QKPrintElement::xChanged);
    // The press lands 10 points inside the element and the pointer travels by (50, 40), so the
    // frame goes from (100, 600) to (150, 640) with its size unchanged.
    drag(pixels(QPointF(110, 610)), pixels(QPointF(160, 650)));
    ASSERT_EQ(reported, QList<QKPrintElement *>({text}));
    EXPECT_EQ(view->selectedElement(), text);
    EXPECT_EQ(text->frame(), QRectF(150, 640, 200, 20));
    EXPECT_EQ(moves.count(), 1);

    // Dragged past the paper's corner: kept inside, whole.
    const QSizeF paper = view->paperSize();
    drag(pixels(QPointF(160, 650)), QPoint(view->width() + 300, view->height() + 300));
    // The right edge is expected at the paper width rounded to two decimals.
    EXPECT_DOUBLE_EQ(text->x() + text->width(), qRound(paper.width() * 100) / 100.0);
    EXPECT_LE(text->y() + text->height(), paper.height());
    // Together with the line above this pins the bottom edge to within 0.02 points of the paper's
    // edge.
    EXPECT_GT(text->y() + text->height(), paper.height() - 0.02);
}

TEST_F(QKPrintTemplateViewTest, TheCornerHandleResizesAndAClickOnPaperDeselects)
{
    view->selectElement(text);
    const QPoint corner = view->handleRect(QKPrintTemplateView::BottomRight).center().toPoint();
    // A converted position serves as a distance here, which works because point (0, 0) lies at
    // pixel (0, 0). The size grows from 200 x 20 to 240 x 50.
    drag(corner, corner + pixels(QPointF(40, 30)));
    EXPECT_EQ(text->frame(), QRectF(100, 600, 240, 50));
    // Not below the smallest size, whichever way the handle goes.
    drag(view->handleRect(QKPrintTemplateView::BottomRight).center().toPoint(), QPoint(1, 1));
    // The handle went far above and left of the element, yet the top left corner stays at (100,
    // 600) and the size stops at the minimum instead of turning negative.
    EXPECT_EQ(text->frame(),
        QRectF(100, 600, QKPrintTemplateView::MinimumElementSize, QKPrintTemplateView::MinimumElementSize));

    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, pixels(QPointF(300, 780)));
    EXPECT_EQ(view->selectedElement(), nullptr);
    EXPECT_EQ(reported.last(), nullptr);
}

TEST_F(QKPrintTemplateViewTest, KeysNudgeByOneOrTenAndDeleteRemoves)
{
    view->selectElement(text);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Up);
    // Right gives x 101 and Shift+Left takes it to 91; Shift+Down gives y 610 and Up takes it to
    // 609.
    EXPECT_EQ(text->frame().topLeft(), QPointF(91, 609));
    // Twenty steps of 10 would go 200 points left from x 91, so the element must stop at the
    // paper's edge.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text->x(), 0);

    const auto count = printTemplate->elements().size();
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(printTemplate->elements().size(), count - 1);
    EXPECT_EQ(view->selectedElement(), nullptr);
    EXPECT_EQ(reported.last(), nullptr);
}

TEST_F(QKPrintTemplateViewTest, ZOrderAndDuplicate)
{
    view->selectElement(text);
    const int last = int(printTemplate->elements().size()) - 1;
    // The steps below count down from the top, so the test is pointless unless the text starts
    // there.
    ASSERT_EQ(text->zOrder(), last);
    view->sendBackward();
    EXPECT_EQ(text->zOrder(), last - 1);
    view->sendBack();
    EXPECT_EQ(text->zOrder(), 0);
    // Already at the bottom, so another step back must leave it at 0.
    view->sendBackward();
    EXPECT_EQ(text->zOrder(), 0);
    view->sendForward();
    EXPECT_EQ(text->zOrder(), 1);
    view->sendFront();
    EXPECT_EQ(text->zOrder(), last);

    view->duplicate();
    auto *copy = qobject_cast<QKTextElement *>(view->selectedElement());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->text(), text->text());
    // The copy is shifted by 10 points both ways so that it does not hide the original, and it
    // becomes the selected element.
    EXPECT_EQ(copy->frame(), text->frame().translated(10, 10));
    EXPECT_EQ(copy->zOrder(), last + 1);
    // The topmost of two overlapping elements is the one a click finds.
    EXPECT_EQ(view->elementAt(QPointF(120, 615)), copy);
}

TEST_F(QKPrintTemplateViewTest, DropsMakeRegisteredElementsOnlyAndKeepThemOnThePaper)
{
    const auto count = printTemplate->elements().size();
    // Sends the enter event before the drop, as a real drag would. Both are delivered
    // synchronously, so the mime data on the stack outlives them.
    auto dropAt = [&](const QString &className, const QPointF &points) {
        QMimeData data;
        data.setData(QKPrintElementPasteboardType, className.toUtf8());
        const QPoint at = view->pixelsFromPoints(points).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &drop);
        return drop.isAccepted();
    };
    // Neither name is a print element: one is a plain Qt class, the other a class of the model
    // that is no element. The count must not change.
    EXPECT_FALSE(dropAt(QStringLiteral("QObject"), QPointF(300, 300)));
    EXPECT_FALSE(dropAt(QStringLiteral("QKPrintTemplate"), QPointF(300, 300)));
    EXPECT_EQ(printTemplate->elements().size(), count);

    ASSERT_TRUE(dropAt(QStringLiteral("QKImageElement"), QPointF(2, 2)));
    ASSERT_EQ(printTemplate->elements().size(), count + 1);
    auto *image = qobject_cast<QKImageElement *>(printTemplate->elements().last());
    ASSERT_TRUE(image);
    EXPECT_EQ(view->selectedElement(), image);
    // Dropped 2 points from the corner, the image is placed at the corner itself, with its full
    // preview size.
    EXPECT_EQ(image->frame().topLeft(), QPointF(0, 0));
    EXPECT_EQ(image->frame().size(), QKImageElement::staticElementClass().previewSize);
}

TEST_F(QKPrintTemplateViewTest, PaintsTheTemplateAsItPrints)
{
    text->setText(QStringLiteral("ZAPLAŤTE VČAS"));
    text->font()->setPointSize(14);
    view->setMagnification(1.5);
    EXPECT_EQ(view->size(), (view->paperSize() * 1.5).toSize());
    view->selectElement(text);
    const QImage image = view->grab().toImage();
    auto inkIn = [&](const QRectF &points) {
        // Shrinks the area by 3 pixels on each side, so that marks along the element's edge, such
        // as the selection, do not count as text.
        const QRect r = QRectF(view->pixelsFromPoints(points.topLeft()), view->pixelsFromPoints(points.bottomRight()))
                            .toRect()
                            .adjusted(3, 3, -3, -3);
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    EXPECT_GT(inkIn(text->frame()), 20);
    // This area starts to the right of the text, which ends at x 300, and must stay blank.
    EXPECT_EQ(inkIn(QRectF(350, 600, 100, 40)), 0);
    FimboTest::saveScreenshot(view.get(), QStringLiteral("QKPrintTemplateView-selected.png"));
}

} // namespace

namespace {

TEST_F(QKPrintTemplateViewTest, UndoTakesBackAMoveAResizeAndADeletionOneStepEach)
{
    QKUndoManager *undo = printTemplate->managedObjectContext()->undoManager();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    // Drops the steps recorded while the fixture was set up, after queued work has run, so that
    // the undos below meet only the three actions of this test.
    undo->removeAllActions();
    const QRectF original = text->frame();

    drag(pixels(QPointF(110, 610)), pixels(QPointF(160, 650)));
    // Queued work runs before the next gesture starts, which keeps the move, the resize and the
    // deletion apart as separate steps.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    const QRectF moved = text->frame();
    // Asked for after the move, because the handle travels with the element.
    const QPoint corner = view->handleRect(QKPrintTemplateView::BottomRight).center().toPoint();
    drag(corner, corner + pixels(QPointF(20, 20)));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    const QRectF resized = text->frame();
    // If the resize had done nothing, the undo checks below could not tell its step from the move.
    ASSERT_NE(resized, moved);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Delete);
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_FALSE(printTemplate->elements().contains(text));

    // Steps come back in reverse order: deletion, resize, move. The same pointer is compared
    // throughout, so undo must bring back the same object and not a copy.
    undo->undo();
    ASSERT_TRUE(printTemplate->elements().contains(text));
    EXPECT_EQ(text->frame(), resized);
    undo->undo();
    EXPECT_EQ(text->frame(), moved);
    undo->undo();
    EXPECT_EQ(text->frame(), original);
    undo->redo();
    EXPECT_EQ(text->frame(), moved);
    // After the first redo restored the move, these two repeat the resize and the deletion.
    undo->redo();
    undo->redo();
    EXPECT_FALSE(printTemplate->elements().contains(text));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(view->selectedElement(), nullptr);
}

} // namespace
