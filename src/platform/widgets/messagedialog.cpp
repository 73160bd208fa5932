/*
 * Shows a modal message box with Turkish button texts and returns a modal-result code.
 * ShowMessageDialog hands calls from other threads to the application thread with a blocking
 * queued call. ShowOnThisThread asks an installed responder first, answers mrCancel without a
 * QApplication, and otherwise builds the box with BuildMessageBox and runs it. Each button carries
 * its result in a dynamic property that ResultOf reads after exec. kButtons fixes the order of the
 * buttons and the mapping from flags to results that ResultOfButton also uses.
 */
#include "platform/widgets/messagedialog.h"

#include "platform/os/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <array>

namespace {

// Written by BuildMessageBox and read back by ResultOf, so both must use this same name.
const char* const kModalResultProperty = "modalResult";

// The buttons in their classic order, with the Turkish texts the users know.
struct ButtonSpec {
    MsgDlgBtn flag;
    QMessageBox::StandardButton standard; // NoButton: no standard counterpart
    const char* text;
    ModalResult result;
};

// The order here is the order the buttons are added; mbAll has no standard button and becomes a
// custom AcceptRole button.
const std::array<ButtonSpec, 11> kButtons{{
    {mbYes, QMessageBox::Yes, "Evet", mrYes},
    {mbNo, QMessageBox::No, "Hayır", mrNo},
    {mbOK, QMessageBox::Ok, "Tamam", mrOk},
    {mbCancel, QMessageBox::Cancel, "Vazgeç", mrCancel},
    {mbAbort, QMessageBox::Abort, "İptal", mrAbort},
    {mbRetry, QMessageBox::Retry, "Tekrar", mrRetry},
    {mbIgnore, QMessageBox::Ignore, "Atla", mrIgnore},
    {mbAll, QMessageBox::NoButton, "Tümü", mrAll},
    {mbNoToAll, QMessageBox::NoToAll, "Tümüne Hayır", mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, "Tümüne Evet", mrYesToAll},
    {mbHelp, QMessageBox::Help, "Yardım", mrHelp},
}};

// Holds the responder installed by SetResponder; ShowOnThisThread consults it before building any
// box.
Seam<messagedialog::Responder> s_responder;

void ApplyKind(QMessageBox* box, MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning:
        box->setWindowTitle(QStringLiteral("Uyarı"));
        box->setIcon(QMessageBox::Warning);
        break;
    case MsgDlgType::Error:
        box->setWindowTitle(QStringLiteral("Hata"));
        box->setIcon(QMessageBox::Critical);
        break;
    case MsgDlgType::Information:
        box->setWindowTitle(QStringLiteral("Bilgi"));
        box->setIcon(QMessageBox::Information);
        break;
    case MsgDlgType::Confirmation:
        box->setWindowTitle(QStringLiteral("Soru"));
        box->setIcon(QMessageBox::Question);
        break;
    case MsgDlgType::Custom:
        // A custom box takes the application's name as its title, shows no icon and does not beep.
        box->setWindowTitle(QGuiApplication::applicationDisplayName());
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
}

int ResultOf(const QMessageBox* box)
{
    const QAbstractButton* clicked = box->clickedButton();
    if (!clicked)
        return mrCancel; // closed without a button, as a closed window reports it
    const QVariant result = clicked->property(kModalResultProperty);
    // A button without the property counts as Cancel.
    return result.isValid() ? result.toInt() : mrCancel;
}

int ShowOnThisThread(const QString& text, MsgDlgType type, MsgDlgButtons buttons,
                     MsgDlgBtn defaultButton)
{
    // When a responder is set, it answers from the request alone, and no box is built and no beep
    // sounds.
    if (const messagedialog::Responder responder = s_responder.get())
        return responder({text, type, buttons, defaultButton});
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return mrCancel; // no windowing: nobody could answer

    QMessageBox* box = messagedialog::BuildMessageBox(text, type, buttons, defaultButton,
                                                      QApplication::activeWindow());
    // The box can be destroyed while exec runs, for instance with its owner; the guard then reads
    // null, giving mrCancel, and the delete below does nothing.
    QPointer<QMessageBox> guard(box);
    if (type != MsgDlgType::Custom)
        QApplication::beep();
    box->exec();
    const int result = guard ? ResultOf(box) : int(mrCancel);
    delete guard.data();
    return result;
}

} // namespace

namespace messagedialog {

QMessageBox* BuildMessageBox(const QString& text, MsgDlgType type, MsgDlgButtons buttons,
                             MsgDlgBtn defaultButton, QWidget* owner)
{
    auto* box = new QMessageBox(owner);
    box->setObjectName(QStringLiteral("MessageDialog"));
    box->setText(text);
    // Plain text makes any markup in the message show literally.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    ApplyKind(box, type);

    if (!buttons)
        buttons = mbOK; // a box without any button could never be closed

    QList<QAbstractButton*> created;
    QAbstractButton* defaultWidget = nullptr;
    for (const ButtonSpec& spec : kButtons) {
        if (!buttons.testFlag(spec.flag))
            continue;
        QAbstractButton* button = nullptr;
        if (spec.standard != QMessageBox::NoButton) {
            // A standard button keeps the role QMessageBox gives it; only its caption is replaced.
            button = box->addButton(spec.standard);
            button->setText(QString::fromUtf8(spec.text));
        } else {
            button = box->addButton(QString::fromUtf8(spec.text), QMessageBox::AcceptRole);
        }
        button->setProperty(kModalResultProperty, int(spec.result));
        created.append(button);
        if (spec.flag == defaultButton)
            defaultWidget = button;
    }
    // Example: buttons mbYes|mbNo with default mbCancel make Yes the default, since Yes comes
    // first in kButtons.
    if (!defaultWidget)
        defaultWidget = created.first();

    // setDefaultButton accepts only a QPushButton; any other button just gets the focus and leads
    // the tab order.
    if (auto* push = qobject_cast<QPushButton*>(defaultWidget))
        box->setDefaultButton(push);
    // The default button leads the tab order, so it holds the focus when the box opens.
    QWidget* previous = defaultWidget;
    // Example: Yes, No and Cancel with default No give the tab order No, Yes, Cancel.
    for (QAbstractButton* button : created) {
        if (button == defaultWidget)
            continue;
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    defaultWidget->setFocus();
    return box;
}

int ResultOfButton(MsgDlgBtn button)
{
    for (const ButtonSpec& spec : kButtons) {
        if (spec.flag == button)
            return spec.result;
    }
    // A flag not in the table, or a combination of several flags, matches no entry.
    return mrNone;
}

void SetResponder(Responder responder)
{
    s_responder.set(std::move(responder));
}

} // namespace messagedialog

int ShowMessageDialog(const QString& text, MsgDlgType type, MsgDlgButtons buttons,
                      MsgDlgBtn defaultButton, int /*helpContext*/)
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or when already on its thread, the box is shown right here.
    if (!app || QThread::currentThread() == app->thread())
        return ShowOnThisThread(text, type, buttons, defaultButton);

    // A worker hands the box to the main thread and waits for the answer.
    int result = mrCancel;
    // The worker blocks until the application thread's event loop has run the lambda, so capturing
    // result and the arguments by reference holds.
    QMetaObject::invokeMethod(
        app, [&] { result = ShowOnThisThread(text, type, buttons, defaultButton); },
        Qt::BlockingQueuedConnection);
    return result;
}
