#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Calls `seen` once for every modal window that becomes active, checking the
// active modal widget every few milliseconds; `seen` answers or closes it.
class ModalWatcher {
public:
    using Seen = std::function<void(QWidget* modal)>;
    explicit ModalWatcher(Seen seen) : m_seen(std::move(seen))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // A pointer that went null was another window, even at the same address.
            for (const QPointer<QWidget>& seen : m_handled)
                if (seen.data() == modal)
                    return;
            m_handled.append(modal);
            m_seen(modal);
        });
        m_timer.start();
    }

private:
    Seen m_seen;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_handled;
};

} // namespace testsupport
