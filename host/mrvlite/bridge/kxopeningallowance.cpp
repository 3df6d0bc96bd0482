#include "kxopeningallowance.h"

bool KxOpeningAllowance::take(qint64 nowMs)
{
    while (!m_recent.empty() && nowMs - m_recent.front() >= kMinuteMs)
        m_recent.pop_front();
    if (int(m_recent.size()) >= kPerMinute)
        return false;
    m_recent.push_back(nowMs);
    return true;
}
