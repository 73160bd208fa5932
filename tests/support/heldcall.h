#pragma once

// The main thread never waits on the network: a screen's call is held at the
// server while the test checks that the window still paints, then let go.

#include "support/recordingserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

// Counts the paint events a widget and its children receive.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : m_window(window)
    {
        m_window->installEventFilter(this);
        for (QWidget* child : m_window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    QWidget* m_window;
    int m_count = 0;
};

// `start` begins the action (a click) and returns; the answer to `method` is
// held meanwhile. The call must be out, the action back on the event loop,
// and the window must paint a repaint it is asked for, before the answer
// comes. Returns true when all of that held.
inline bool RepaintsWhileHeld(RecordingServer& server, const std::string& method, QWidget* window,
                              const std::function<void()>& start)
{
    server.setHold(method, 60000);
    const std::size_t before = server.requests(method).size();
    start();
    bool ok = true;
    QElapsedTimer clock;
    clock.start();
    while (server.held(method) == 0 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (server.held(method) == 0 || server.requests(method).size() <= before) {
        ADD_FAILURE() << method << " was not sent, or not held";
        ok = false;
    }
    PaintCounter painted(window);
    window->update();
    clock.restart();
    while (painted.count() == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (painted.count() == 0) {
        ADD_FAILURE() << "the window did not paint while " << method << " was held";
        ok = false;
    }
    if (server.held(method) == 0) {
        ADD_FAILURE() << method << " was answered before the window painted";
        ok = false;
    }
    server.release(method);
    return ok;
}

} // namespace testsupport
