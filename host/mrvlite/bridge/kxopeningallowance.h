#pragma once

#include <QtGlobal>

#include <deque>

/// How many tabs and dialogs a page may open of itself: a few a minute, as a browser lets a page
/// open few pop-ups. Pages are also driven without a user, by their own timers and by the answers
/// of their requests, so the allowance counts openings over time rather than asking for a click.
class KxOpeningAllowance
{
public:
    static constexpr int kPerMinute = 10;
    static constexpr qint64 kMinuteMs = 60 * 1000;

    /// Counts one more opening at `nowMs`, on a steady clock; false, with nothing counted, when the
    /// minute before it has had kPerMinute already.
    bool take(qint64 nowMs);

private:
    /// The times of the openings of the last minute, oldest first.
    std::deque<qint64> m_recent;
};
