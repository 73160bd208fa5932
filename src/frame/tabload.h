#pragma once

#include "server/servercall.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// What one tab's load consists of. Every control may be left out.
struct TabLoadSpec {
    QWidget* busyPicture = nullptr;     // shown (a BusyPicture also turns) while loading
    QWidget* input = nullptr;           // disabled so the same load cannot start again
    // Main thread, when the work has ended: the screen takes in what the work
    // answered, before the tab is usable again.
    std::function<void(bool hata)> beforeRestore;
    std::function<void(bool hata)> followUp; // main thread, after the tab is restored
};

// The work of one load (pool thread): fetches what the tab shows and keeps it
// for beforeRestore; its failures are handed back, the load tells the user once.
using TabLoadWork = std::function<CallResult<void>()>;

// The load of one tab: busy picture and disabled input while a pool thread
// runs the load function, then the tab is restored on the main thread, its
// follow-up runs and a failure is reported with the connection message.
// Lives as a child of the window it serves; nothing runs on a window that is gone.
class TabLoad : public QObject {
    Q_OBJECT
public:
    TabLoad(TabLoadSpec spec, QObject* window);

    // Starts a load with its work (which holds what it needs, taken on the
    // main thread); ignored (returns false) while the previous one still runs.
    bool start(TabLoadWork work);
    bool isRunning() const { return m_running; }

signals:
    // After the follow-up and the message, when the tab is usable again.
    void finished(bool hata);

private:
    void prepare();
    void restore(bool hata);

    TabLoadSpec m_spec;
    QPointer<QWidget> m_busyPicture;
    QPointer<QWidget> m_input;
    QPointer<QWidget> m_focusReturn;
    QPointer<QWidget> m_focusMovedTo;
    bool m_running = false;
};
