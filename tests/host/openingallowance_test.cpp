/*
 * Hands KxOpeningAllowance made-up times: uses up the allowance at one opening a second, then
 * checks when places come free.
 */
#include "mrvlite/bridge/kxopeningallowance.h"
#include "support/testing.h"

TEST(OpeningAllowance, GivesAFewOpeningsInAnyMinute)
{
    constexpr qint64 kStart = 5000;
    constexpr qint64 kMinute = KxOpeningAllowance::kMinuteMs;
    KxOpeningAllowance allowance;
    for (int opening = 0; opening < KxOpeningAllowance::kPerMinute; ++opening)
        EXPECT_TRUE(allowance.take(kStart + opening * 1000)) << opening;
    EXPECT_FALSE(allowance.take(kStart + kMinute - 1));
    // A minute after the first, there is room for one.
    EXPECT_TRUE(allowance.take(kStart + kMinute));
    // The second opening came 1000 ms after the first, so its place is still taken at 999.
    EXPECT_FALSE(allowance.take(kStart + kMinute + 999));
    EXPECT_TRUE(allowance.take(kStart + kMinute + 1000));
}
