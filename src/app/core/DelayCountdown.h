// The counting of the delayed-start countdown: one second per ten sleeps of 100 ms.
#pragma once

class DelayCountdown
{
public:
    static constexpr int SleepMs = 100;
    static constexpr int SleepsPerSecond = 10;

    explicit DelayCountdown(int seconds) : m_remaining(seconds) {}

    bool Running() const { return m_remaining > 0; }
    int Remaining() const { return m_remaining; }

    // Called after each sleep; every tenth takes a second off.
    void AfterSleep()
    {
        if (++m_sleeps == SleepsPerSecond) {
            m_sleeps = 0;
            if (m_remaining > 0)
                --m_remaining;
        }
    }

private:
    int m_remaining;
    int m_sleeps = 0;
};
