// The shown main window with every grid cell a smiley, and the reference tick that
// draws all 10,000 cells: the measure the window's budgets are ratios of.
#pragma once

#include "Unit1.h"
#include "support/WindowProbe.h"
#include "platform/CellGrid.h"
#include "view/ViewCells.h"

#include "Budget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

template <class Work>
double secondsOf(Work &&work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Answers every question with "cancel" and shows nothing, so start-up needs nobody.
class SilentPrompts : public Prompts {
public:
    std::optional<QString> saveFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> openFileName(QWidget *, const FileDialogOptions &, const QString &) override { return {}; }
    std::optional<QString> smileyCode(QWidget *, const QString &) override { return {}; }
    void showError(QWidget *, const QString &) override {}
    UnsavedAnswer askSaveChanges(QWidget *) override { return UnsavedAnswer::Cancel; }
    RecoveryAnswer askRecover(QWidget *, const QString &, const QString &) override
    {
        return RecoveryAnswer::Later;
    }
    std::optional<int> pictureScale(QWidget *) override { return {}; }
    ConfigBusyAnswer askConfigBusy(QWidget *, const QString &) override { return ConfigBusyAnswer::Skip; }
    void showNotice(QWidget *, const QString &) override {}
    bool confirm(QWidget *, const QString &, const QString &) override { return false; }
};

// The shown window with every grid cell a smiley, scrolled into the middle of the grid.
struct FullView {
    TfrmMain window{std::make_unique<SilentPrompts>()};
    WindowProbe in{window};
    std::array<QImage, SmileyCount> masked;
    // What a benchmark keeps for the whole run (widgets above all) goes with the full
    // view, before the application.
    std::vector<std::shared_ptr<void>> kept;

    FullView()
    {
        in.ui().Timer->blockSignals(true); // the benchmark ticks by itself
        TProjectGrid::Cells cells;
        for (int i = 0; i < GridCells; ++i)
            cells[i] = (i * 7 + i / GridSize) % SmileyCount;
        window.loadCells(cells);
        in.ui().sbHor->setValue(40);
        in.ui().sbVer->setValue(40);
        window.show();
        window.TimerTimer();
        settle();
        for (int i = 0; i < SmileyCount; ++i)
            masked[i] = maskedPicture(in.palette().Picture(i).corner(), in.palette().Picture(i).keyColour());
    }

    // Qt paints what was drawn, outside the measured time, as between two real ticks.
    static void settle() { QApplication::processEvents(); }

    double nothingChanged() { return secondsOf([&] { window.TimerTimer(); }); }

    // The scroll's own blank, then the tick after it.
    std::pair<double, double> scrolledByOne()
    {
        QScrollBar *bar = in.ui().sbHor;
        const double blank = secondsOf([&] { bar->setValue(bar->value() == 40 ? 41 : 40); });
        return {blank, secondsOf([&] { window.TimerTimer(); })};
    }

    // Every non-empty cell of the whole grid drawn masked, clipped to the surface.
    double reference()
    {
        return secondsOf([&] {
            drawEveryCell(in.grid(), in.origin(), [&](QPoint pixel, SmileyIndex v) {
                in.ui().StringGrid->drawPicture(pixel, masked[v], true);
            });
        });
    }
};

// The full view of the running benchmark program.
inline FullView *&currentView()
{
    static FullView *view = nullptr;
    return view;
}
inline FullView &view() { return *currentView(); }

// A benchmark program's main: the application (offscreen unless a platform is set) and
// the full view for the whole run; then answer(argc, argv) may end the run with its
// value, or else the registered benchmarks run and their budgets are judged.
template <class Answer>
int runBenchmarks(int argc, char **argv, Answer &&answer)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FullView full;
    currentView() = &full;
    if (const std::optional<int> answered = answer(argc, argv))
        return *answered;
    return Budget::runBenchmarks(argc, argv);
}

} // namespace bench
