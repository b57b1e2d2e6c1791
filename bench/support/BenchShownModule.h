#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

class QKAccount;

// A module shown in a window of the application's size, its list painted once, as a user
// first sees it. The module observes the context and owns the view's controllers, so it goes
// before its window.
template <typename Module> struct BenchShownModule
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<Module> module;

    // `painted` gives the module's widget whose first paint ends the opening.
    template <typename Painted> BenchShownModule(QKAccount *account, Painted painted)
    {
        window->resize(1200, 800);
        auto *layout = new QVBoxLayout(window.get());
        module = std::make_unique<Module>(account, nullptr);
        layout->addWidget(module->view());
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(painted(*module)->grab());
    }

    ~BenchShownModule()
    {
        module.reset();
        window.reset();
    }

    BenchShownModule(const BenchShownModule &) = delete;
    BenchShownModule &operator=(const BenchShownModule &) = delete;
};
