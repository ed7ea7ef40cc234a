/*
 * Drives the virtual clock, periodic timers and events without real waiting. The clock tests need
 * the headless backend and a clock at zero, which their fixture sets up each time; a sleep then
 * moves that clock and timers fall due on the way. The event tests wait with a zero timeout, so a
 * missing signal shows at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/Sync.h"
#include "platform/Time.h"
#include "platform/headless/Clock.h"

namespace {

class HeadlessClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::ResetClock(0);
    }
};

TEST_F(HeadlessClock, SleepMovesOnlyTheVirtualClock) {
    EXPECT_EQ(platform::NowMs(), 0u);
    platform::SleepMs(8);
    EXPECT_EQ(platform::NowMs(), 8u);
    platform::headless::AdvanceClock(1000);
    EXPECT_EQ(platform::NowMs(), 1008u);
}

TEST_F(HeadlessClock, ClockWrapsAt32Bits) {
    // ResetClock takes 64 bits but NowMs gives 32: 0xFFFFFFFF + 2 is 0x100000001, whose low half
    // is 1.
    platform::headless::ResetClock(0xFFFFFFFFull);
    EXPECT_EQ(platform::NowMs(), 0xFFFFFFFFu);
    platform::SleepMs(2);
    EXPECT_EQ(platform::NowMs(), 1u);
}

TEST_F(HeadlessClock, TimersFireInTimeOrderAtTheirDueTimes) {
    std::vector<std::pair<char, uint32_t>> log;
    // The first argument is the period. In 65 ms a falls due at 30 and 60, b at 20, 40 and 60; at
    // the shared 60 a must come first. Each callback must read its own due time from NowMs, not
    // the 65 at which the sleep ends.
    auto a = platform::SetPeriodicTimer(30, 20, [&](platform::TimerId) { log.push_back({'a', platform::NowMs()}); });
    auto b = platform::SetPeriodicTimer(20, 20, [&](platform::TimerId) { log.push_back({'b', platform::NowMs()}); });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    platform::SleepMs(65);
    std::vector<std::pair<char, uint32_t>> want{{'b', 20}, {'a', 30}, {'b', 40}, {'a', 60}, {'b', 60}};
    EXPECT_EQ(log, want);
    platform::KillTimer(a);
    platform::KillTimer(b);
    // Long enough for either timer to fire again if its kill had not worked.
    platform::SleepMs(100);
    EXPECT_EQ(log.size(), want.size());
}

TEST_F(HeadlessClock, TimerSeesItsOwnIdAndCanKillItself) {
    platform::TimerId seen = 0;
    int ticks = 0;
    platform::TimerId id = platform::SetPeriodicTimer(5, 1, [&](platform::TimerId self) {
        seen = self;
        // The timer ends itself from inside its own callback, at 15 ms; the other 85 ms of the
        // sleep must bring no fourth tick.
        if (++ticks == 3) platform::KillTimer(self);
    });
    platform::SleepMs(100);
    EXPECT_EQ(seen, id);
    EXPECT_EQ(ticks, 3);
}

TEST(Events, CountingEventsKeepEverySignal) {
    platform::Event e(platform::Event::Kind::Counting);
    e.Set();
    e.Set();
    EXPECT_TRUE(e.Wait(0));
    EXPECT_TRUE(e.Wait(0));
    EXPECT_FALSE(e.Wait(0));
}

TEST(Events, AutoResetMergesAndManualResetStays) {
    platform::Event autoEv(platform::Event::Kind::AutoReset);
    autoEv.Set();
    // The second Set finds the event already signaled and adds nothing, so one wait uses up both.
    autoEv.Set();
    EXPECT_TRUE(autoEv.Wait(0));
    EXPECT_FALSE(autoEv.Wait(0));
    platform::Event manual(platform::Event::Kind::ManualReset);
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));
}

TEST(Events, WaitForEitherPrefersTheFirstAndTimesOut) {
    platform::Event a, b;
    EXPECT_EQ(platform::WaitForEither(a, b, 0), -1);
    b.Set();
    EXPECT_EQ(platform::WaitForEither(a, b, 0), 1);
    // With both set, the wait takes only the first signal; that of b is left for the next call.
    a.Set();
    b.Set();
    EXPECT_EQ(platform::WaitForEither(a, b, 0), 0);
    EXPECT_EQ(platform::WaitForEither(a, b, 0), 1);
}

}  // namespace
