#pragma once

// The longest gap between ticks of a 1 ms timer on the main thread: the
// longest time a window could not react while something ran.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

class StallProbe {
public:
    StallProbe()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        m_longest = std::max(m_longest, m_clock.elapsed());
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};
