/*
 * Runs one tab's background load. start marks the load as running, disables the input, shows the
 * busy picture and hands the work to a pool thread; the result comes back in restore. restore
 * undoes what prepare did, runs the screen's callbacks, reports a failure and emits finished.
 * m_running stops a second load from starting while one runs.
 */
#include "frame/tabload.h"

#include "platform/widgets/busypicture.h"
#include "server/background.h"
#include "server/reconnect.h"

#include <QApplication>

namespace {

void ShowBusy(QWidget* picture, bool busy)
{
    if (!picture)
        return;
    // A BusyPicture is animated with start and stop; any other widget is simply shown or hidden.
    if (auto* turning = qobject_cast<BusyPicture*>(picture))
        busy ? turning->start() : turning->stop();
    else
        picture->setVisible(busy);
}

} // namespace

TabLoad::TabLoad(TabLoadSpec spec, QObject* window)
    : QObject(window),
      m_spec(std::move(spec)),
      m_busyPicture(m_spec.busyPicture),
      m_input(m_spec.input)
{
}

bool TabLoad::start(TabLoadWork work)
{
    if (m_running || !work)
        return false;
    m_running = true;
    prepare();
    // Any failed result, whatever its cause, reaches restore as hata = true.
    Async(std::move(work))->Await([this](CallResult<void> result) { restore(!result.ok()); }, this);
    return true;
}

void TabLoad::prepare()
{
    ShowBusy(m_busyPicture, true);
    if (m_input) {
        QWidget* focused = QApplication::focusWidget();
        // The focus counts as the input's when it is on the input itself or on one of its
        // children, such as the editor inside a composite control.
        const bool hadFocus = focused && (focused == m_input || m_input->isAncestorOf(focused));
        m_input->setEnabled(false);
        // Qt moves the focus on; it comes back when the load ends, unless
        // the user has put it elsewhere meanwhile.
        m_focusReturn = hadFocus ? focused : nullptr;
        m_focusMovedTo = hadFocus ? QApplication::focusWidget() : nullptr;
    }
}

void TabLoad::restore(bool hata)
{
    if (m_spec.beforeRestore)
        m_spec.beforeRestore(hata);
    if (m_input)
        m_input->setEnabled(true);
    if (m_focusReturn && QApplication::focusWidget() == m_focusMovedTo)
        m_focusReturn->setFocus(Qt::OtherFocusReason);
    m_focusReturn = nullptr;
    m_focusMovedTo = nullptr;
    ShowBusy(m_busyPicture, false);
    // m_running is cleared before the callbacks, so followUp may start the next load at once.
    m_running = false;

    // The guard catches followUp or the message box deleting this object, in which case finished
    // is not emitted.
    QPointer<TabLoad> self = this;
    if (m_spec.followUp)
        m_spec.followUp(hata);
    if (hata)
        ShowConnectionFailureMessage();
    if (self)
        emit finished(hata);
}
