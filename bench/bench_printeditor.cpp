// The print-template editor: dragging one element of a 200-element template (target: at most
// 8 ms a frame, 120 frames a second), printed beside painting the same page once through the
// printing renderer; and opening the editor module on 50 templates (target: at most 150 ms to
// the first painted paper).

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/model/QKBoxElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/printing/render/QKPrintRenderer.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboPrintUI/QKPrintTemplateView.h"
#include "ui/modules/printeditor/QKPrintEditorModule.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int Elements = 200;
constexpr int Templates = 50;
using Clock = std::chrono::steady_clock;

// One account with 50 invoice templates, the first of which is emptied and refilled with 200
// elements for the drag. The other 49 keep what was loaded, and opening the module selects one of
// those.
struct Books
{
    std::unique_ptr<QKManagedObjectContext> context
        = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(context.get(), QStringLiteral("cs"));
    QKPrintTemplate *crowded = nullptr;

    Books()
    {
        // Comes first because the loop below asks for the default templates. This program
        // registers the provider here and not in main.
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        QKPrintPreferences *preferences = account->printPreferences();
        for (int t = 0; t < Templates; ++t) {
            auto *printTemplate = new QKPrintTemplate(account);
            printTemplate->setItemID(QStringLiteral("Šablona %1").arg(t + 1));
            (void)printTemplate->loadFromDictionary(
                QKPrintTemplate::dictionaryRepresentationOfDefaultPrintTemplateOfType(
                    QKPrintTemplateType::Invoice, QKBuiltInTemplateStyle(t % 3), preferences->paperSizeType()));
            // Named after loading, so that a name brought in by the dictionary does not replace
            // the numbered one.
            printTemplate->setName(printTemplate->itemID());
            preferences->addTemplate(printTemplate);
        }
        // A template of texts, fields, boxes and lines in a grid over the page.
        crowded = preferences->templates().first();
        // Drops the loaded invoice elements, so the page holds exactly the 200 added below.
        crowded->removeAllElements();
        for (int i = 0; i < Elements; ++i) {
            // Four columns and, by integer division, 50 rows. Element 199 sits in column 3 and row
            // 49, at x 435 and y 789.5. Columns are 10 points apart and rows 2.5, so no frames
            // overlap and a press at the centre of one cannot land on its neighbour.
            const QRectF frame(30 + (i % 4) * 135, 30 + (i / 4) * 15.5, 125, 13);
            QKPrintElement *element = nullptr;
            // The kind follows the column, which gives 50 elements of each. Each branch must set
            // the element, because it is used right after the switch.
            switch (i % 4) {
            case 0: {
                auto *text = new QKTextElement(account);
                text->setText(QStringLiteral("Položka %1: __$$7$$__").arg(i));
                element = text;
                break;
            }
            case 1: {
                auto *field = new QKContextFieldElement(account);
                field->setDocumentField(i % 35);
                element = field;
                break;
            }
            case 2:
                element = new QKBoxElement(account);
                break;
            default:
                element = new QKLineElement(account);
                break;
            }
            element->setFrame(frame);
            crowded->addElement(element);
        }
        context->processPendingChanges();
    }
};

// A function-local static is built on the first call and shared by both benchmarks, so the
// building falls outside their timed loops as long as they call this first.
Books &books()
{
    static Books shared;
    return shared;
}

void BM_DragOneElement(benchmark::State &state)
{
    QKPrintTemplate *printTemplate = books().crowded;
    QKPrintTemplateView view(printTemplate);
    // The view is shown and its events handled before positions are converted to pixels and the
    // mouse is pressed.
    view.show();
    QCoreApplication::processEvents();
    // Element 100 is a text in the first column of row 25, with its centre at 92.5 by 424 points.
    QKPrintElement *dragged = printTemplate->elements().at(Elements / 2);
    const QPointF start = view.pixelsFromPoints(dragged->frame().center());
    // Sends the event straight to the view and returns when it has been handled, so the work of
    // the handler falls inside the measured time instead of waiting in the queue.
    auto send = [&](QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    // The press and the repaint after it happen before the loop, so only the moves of a drag
    // already under way are measured.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    view.repaint();
    double total = 0;
    int step = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        // One frame: the mouse moves, the view repaints what changed.
        send(QEvent::MouseMove, start + QPointF(step % 40, step % 25), Qt::LeftButton);
        // repaint() paints before it returns, while update() would only schedule the painting and
        // leave it out of the frame's time.
        view.repaint();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // Offsets are counted from the start point, 0 to 39 across and 0 to 24 down. The pair
        // repeats only after 200 steps, so no two frames of this run share a position.
        ++step;
    }
    // Released where the press was made, with no button left held, so the drag ends at its
    // starting point.
    send(QEvent::MouseButtonRelease, start, Qt::NoButton);

    // The same page once through the printing renderer, for comparison.
    const QKPrintContext context(QKPrintSetup(nullptr), QKPrintTemplateType::Invoice);
    // The layout is made before the clock starts, so the comparison covers painting alone.
    const QKPrintLayout layout = QKPrintLayout::make(*printTemplate, context, view.paperSize());
    QImage page(view.size(), QImage::Format_ARGB32_Premultiplied);
    const auto begin = Clock::now();
    {
        // The inner block destroys the painter before the clock is read, so finishing the painting
        // is counted too.
        QPainter painter(&page);
        QKPrintRenderer(layout, context).paintPage(painter, 0);
    }
    const double pageMs = std::chrono::duration<double>(Clock::now() - begin).count() * 1000;

    const double milliseconds = total * 1000 / double(state.iterations());
    std::printf("dragging one of %d elements: %.2f ms a frame, %.0f frames a second (target: at most 8 ms, 120 fps); "
                "the whole page once through the renderer: %.2f ms\n",
        Elements, milliseconds, 1000 / milliseconds, pageMs);
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = 8;
    state.counters["page_ms"] = pageMs;
}
// Manual time makes the library report the seconds handed to SetIterationTime instead of its own
// clock.
BENCHMARK(BM_DragOneElement)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_OpenModule(benchmark::State &state)
{
    QKAccount *account = books().account;
    double total = 0;
    for (auto _ : state) {
        // A new window for each iteration, made before the clock starts, so every opening begins
        // from nothing but the shared account.
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        const auto start = Clock::now();
        auto module = std::make_unique<QKPrintEditorModule>(account, nullptr);
        layout->addWidget(module->view());
        window->show();
        // The items are loaded before one is selected, so that the selection can be found among
        // them.
        module->reloadItems();
        module->selectItem(account->printPreferences()->templates().at(1));
        QCoreApplication::processEvents();
        // Grabbing the paper renders it into a pixmap, so the measured time includes one full
        // painting even on a platform without a screen.
        benchmark::DoNotOptimize(module->paperView()->grab());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // Checked after the time is taken, so a module that lists too few templates or shows no
        // paper ends as an error and not as a fast result.
        if (module->allItems().size() != Templates || !module->paperView()->templateView()) {
            state.SkipWithError("the module does not show its templates");
            break;
        }
        // The module goes before the window whose layout holds its view. Both are torn down after
        // the time was read, so closing does not count.
        module.reset();
        window.reset();
    }
    const double milliseconds = total * 1000 / double(state.iterations());
    std::printf("print editor opened on %d templates: %.1f ms to the first painted paper (target: at most 150 ms)\n",
        Templates, milliseconds);
    state.counters["ms"] = milliseconds;
    state.counters["target_ms"] = 150;
}
BENCHMARK(BM_OpenModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the application object, which reads the variable when it is built. The
    // offscreen platform lets the widgets run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Flags known to the library have been removed by now; whatever is left is reported and ends
    // the program with code 1 before the templates are built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
