// SIGTERM, SIGHUP and SIGINT reach the event loop as a Qt signal, and nothing else.
#include "platform/ShutdownSignals.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

volatile sig_atomic_t lastSeen = 0;

void remember(int signalNumber)
{
    lastSeen = signalNumber;
}

} // namespace

TEST(ShutdownSignals, EachSignalArrivesInTheEventLoopAndTheOldHandlersComeBack)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signalNumber, remember);
    {
        ShutdownSignals shutdown;
        QSignalSpy spy(&shutdown, &ShutdownSignals::received);
        for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(signalNumber);
            spy.clear();
            ASSERT_EQ(std::raise(signalNumber), 0);
            // Delivered by the loop, not inside the handler.
            EXPECT_EQ(spy.count(), 0);
            EXPECT_TRUE(spy.wait(5000));
            ASSERT_EQ(spy.count(), 1);
            EXPECT_EQ(spy.at(0).at(0).toInt(), signalNumber);
            EXPECT_EQ(lastSeen, 0);
        }
        // Two at once are both told.
        spy.clear();
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 5000));
    }
    std::raise(SIGHUP);
    EXPECT_EQ(lastSeen, SIGHUP);
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signalNumber, SIG_DFL);
}
