// The GUI thread's longest stall, for benchmarks of work handed to a worker.
#pragma once

#include "FullView.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace bench {

// The GUI thread's event loop with a 1 ms timer: the longest it went past a tick's due
// time, that is without answering events, while it ran, the stretch from the last tick
// to the loop's end included (a loop blocked until it ends has no tick after the block).
class StallMeter {
public:
    StallMeter()
    {
        tick_.setInterval(Interval);
        tick_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        last_ = Clock::now();
        tick_.start();
    }
    // The loop has ended.
    void stop()
    {
        tick();
        tick_.stop();
    }
    double longest() const { return longest_; }

private:
    void tick()
    {
        const auto now = Clock::now();
        const double late = std::chrono::duration<double>(now - last_).count() - Interval * 1e-3;
        longest_ = std::max(longest_, late);
        last_ = now;
    }

    static constexpr int Interval = 1; // ms
    QTimer tick_;
    Clock::time_point last_;
    double longest_ = 0;
};

// The same event loop for the same time with nothing else to do, while a thread of this
// process keeps a core as busy as a worker's does: how much the machine itself, and the
// process's share of it, delay a tick.
inline double idleStall(double seconds)
{
    std::atomic<bool> busy{true};
    std::thread burner([&busy] {
        volatile unsigned sum = 0;
        while (busy.load(std::memory_order_relaxed))
            for (unsigned i = 0; i < 10000; ++i)
                sum = sum + i;
    });
    QEventLoop loop;
    StallMeter meter;
    QTimer::singleShot(int(seconds * 1e3) + 1, &loop, &QEventLoop::quit);
    meter.start();
    loop.exec();
    meter.stop();
    busy = false;
    burner.join();
    return meter.longest();
}

} // namespace bench
