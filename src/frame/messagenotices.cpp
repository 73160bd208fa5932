#include "frame/messagenotices.h"

#include "platform/widgets/messagedialog.h"
#include "server/failurenotice.h"

void ShowFailuresInMessageBoxes()
{
    // The box hands itself to the main thread when a worker reports.
    failurenotice::SetNotifier(
        [](const QString& text) { ShowMessageDialog(text, MsgDlgType::Error, mbOK, mbOK); });
}
