#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

// The one timer of the program's animations: the GIF pictures, the scrolling
// lines and the busy pictures that run are moved on by the same tick, so the
// window wakes once a frame and repaints what moved in one pass. Each
// animation keeps its own pace by the time the clock tells.
class AnimationClock : public QObject {
    Q_OBJECT
public:
    static AnimationClock& instance();

    // `tick` runs on every tick with the clock's time (ms) until remove();
    // the timer runs only while something is added.
    void add(const QObject* animation, std::function<void(qint64 nowMs)> tick);
    void remove(const QObject* animation);
    bool contains(const QObject* animation) const { return m_ticks.count(animation) != 0; }
    qint64 now() const { return m_clock.elapsed(); }

    static constexpr int kTickMs = 16;

private:
    AnimationClock();
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::map<const QObject*, std::function<void(qint64)>> m_ticks;
};
