// The GUI thread's longest stall, for benchmarks of work handed to a worker.
#pragma once

#include "FullView.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace bench {

// The GUI thread's event loop with a 1 ms timer: the longest it went past a tick's due
// time, that is without answering events, while it ran.
class StallMeter {
public:
    StallMeter()
    {
        tick_.setInterval(Interval);
        tick_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            const double late = std::chrono::duration<double>(now - last_).count() - Interval * 1e-3;
            longest_ = std::max(longest_, late);
            last_ = now;
        });
    }
    void start()
    {
        last_ = Clock::now();
        tick_.start();
    }
    double longest() const { return longest_; }

private:
    static constexpr int Interval = 1; // ms
    QTimer tick_;
    Clock::time_point last_;
    double longest_ = 0;
};

// The same event loop for the same time with nothing else to do: how much the machine
// itself delays a tick.
inline double idleStall(double seconds)
{
    QEventLoop loop;
    StallMeter meter;
    QTimer::singleShot(int(seconds * 1e3) + 1, &loop, &QEventLoop::quit);
    meter.start();
    loop.exec();
    return meter.longest();
}

} // namespace bench
