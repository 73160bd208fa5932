/*
 * Shares one precise 16 ms timer among all animations: add registers a callback keyed by the
 * object's pointer and starts the timer, remove drops it and stops the timer once none remain, and
 * each timeout calls every callback with the milliseconds since the clock was made.
 */
#include "platform/widgets/animationclock.h"

#include <vector>

AnimationClock& AnimationClock::instance()
{
    // Never deleted, so widgets that remove themselves in their destructors still find it.
    static AnimationClock* clock = new AnimationClock; // lives as long as the program
    return *clock;
}

AnimationClock::AnimationClock()
{
    m_clock.start();
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::tick);
}

void AnimationClock::add(const QObject* animation, std::function<void(qint64)> tick)
{
    // A second add for the same object replaces its callback.
    m_ticks[animation] = std::move(tick);
    if (!m_timer.isActive())
        m_timer.start();
}

void AnimationClock::remove(const QObject* animation)
{
    m_ticks.erase(animation);
    if (m_ticks.empty())
        m_timer.stop();
}

void AnimationClock::tick()
{
    const qint64 time = now();
    // A tick may add or remove animations: the ones of this tick are copied first.
    std::vector<const QObject*> running;
    running.reserve(m_ticks.size());
    for (const auto& [animation, step] : m_ticks)
        running.push_back(animation);
    for (const QObject* animation : running) {
        const auto it = m_ticks.find(animation);
        // Looking up again skips animations an earlier callback removed; ones added during this
        // tick first run on the next.
        if (it != m_ticks.end())
            it->second(time);
    }
}
