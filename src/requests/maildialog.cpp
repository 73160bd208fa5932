/*
 * Lets the user write a subject and a message and mails them to the distributor through the
 * server, together with this machine's customer record. onSendClicked checks the form, disables
 * "Gönder" and runs MailToDistributor through CallServerFrom on the window's cloned connection,
 * passing it copies of the texts. The result handler shows the outcome, enables the button again
 * and emits sendFinished. The disabled button is the only in-progress marker: isSending reads it,
 * and both buttons check it.
 */
#include "requests/maildialog.h"

#include "frame/busycall.h"
#include "login/machineinfo.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/widgets/windowplacement.h"
#include "requests/requestbuttons.h"
#include "server/customerrecords.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


// E.g. "a b", "x,y" or a line with a tab need quotes, while "abc" does not.
bool NeedsQuotes(const QString& line)
{
    for (const QChar c : line)
        if (c == u' ' || c == u',' || c == u'"' || c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The lines of the message box; a final line break starts no line of its own.
QStringList MessageLines(const QString& text)
{
    // E.g. "a\nb\n" gives ["a","b"], and "" gives an empty list.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// E.g. the lines `a b`, `x` and `say "hi"` give `"a b",x,"say ""hi"""`.
QString EncodeMessageLines(const QStringList& lines)
{
    QStringList items;
    for (const QString& line : lines) {
        if (NeedsQuotes(line))
            items << u'"' + QString(line).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            items << line;
    }
    return items.join(u',');
}

// Both server calls run on the proxy's thread. The customer lookup uses 0 and the machine id, and
// the empty QString fills the slot between the mail address and the message.
bool MailToDistributor(ServerMethodsClient& proxy, const QString& subjectBox, const QStringList& lines)
{
    const std::optional<TMobilCariBilgisi> cari = proxy.MobilCariBilgisiGetir(0, GetMachineId());
    if (!cari)
        return false; // no customer for this machine: nothing to send for
    proxy.MailGonserCariNormal(GetMachineId(), subjectBox, cari->CARIADI(), cari->ADRES1(), cari->ADRES2(), cari->ILCE(),
                               cari->SEHIR(), cari->TEL1(), cari->FAX1(), cari->VERGIDAIRESI(), cari->VERGINO(),
                               cari->YETKILI(), cari->KULLANICIADI(), cari->SIFRE(), cari->MAIL(), QString(),
                               EncodeMessageLines(lines));
    return true;
}

// The window works on its own clone of the session's connection, and m_user is a copy of the login
// record taken at construction.
MailDialog::MailDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_connection(CallTarget::CloneOf(session)), m_user(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("mailDialog"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    m_user->copyFrom(session.loginRecord());
    resize(671, 451);

    subjectBox = new QLineEdit(this);
    subjectBox->setObjectName(QStringLiteral("subjectBox"));
    subjectBox->setAccessibleName(QStringLiteral("Konu"));
    subjectBox->setFixedWidth(560);
    messageEdit = new QPlainTextEdit(this);
    messageEdit->setObjectName(QStringLiteral("messageEdit"));
    messageEdit->setAccessibleName(QStringLiteral("Mesaj"));
    messageEdit->setTabChangesFocus(true); // Tab goes on to the next control
    messageEdit->setFixedSize(560, 324);
    // Without wrapping, each line the user types stays one line of the sent message.
    messageEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    messageEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messageEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Konu:"), this), 0, 0, Qt::AlignRight);
    form->addWidget(subjectBox, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Mail:"), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(messageEdit, 1, 1);

    const RequestButtons buttons = MakeRequestButtons(this);
    sendButton = buttons.send;
    closeButton = buttons.close;
    // Enter belongs to the message box, not to a button.
    for (QPushButton* button : {sendButton, closeButton})
        button->setAutoDefault(false);
    connect(sendButton, &QPushButton::clicked, this, &MailDialog::onSendClicked);
    connect(closeButton, &QPushButton::clicked, this, &MailDialog::onCloseClicked);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addStretch(1);
    column->addWidget(buttons.strip);
    subjectBox->setFocus();
    CentreOverOwner(this, parent);
}

MailDialog::~MailDialog() = default;

// The send button is disabled for exactly as long as a send is running.
bool MailDialog::isSending() const
{
    return !sendButton->isEnabled();
}

// The subject is checked first, then the message, both after trimming; the first blank field gets
// the focus and a warning.
bool MailDialog::validateMailForm()
{
    if (subjectBox->text().trimmed().isEmpty()) {
        subjectBox->selectAll();
        subjectBox->setFocus();
        ShowMessageDialog(QStringLiteral("Lütfen Başlık Giriniz !"), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    if (messageEdit->toPlainText().trimmed().isEmpty()) {
        messageEdit->selectAll();
        messageEdit->setFocus();
        ShowMessageDialog(QStringLiteral("Lütfen Konu Giriniz !"), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    return true;
}

void MailDialog::onSendClicked()
{
    // The isSending check stops a second send while the first is still running.
    if (isSending() || !validateMailForm())
        return;
    sendButton->setEnabled(false);
    // A connection that cannot be opened is told; any other failure is the
    // window's own message.
    const CallOptions options{CallOptions::Open::Reconnect, CallOptions::Failure::Report,
                              CallOptions::Failure::HandBack};
    // Taken here: the worker reads nothing of the window.
    CallServerFrom(
        sendButton, m_connection, options,
        [subject = subjectBox->text(), lines = MessageLines(messageEdit->toPlainText())](ServerMethodsClient& proxy) {
            // Runs off the GUI thread and sees only the copied texts.
            return MailToDistributor(proxy, subject, lines);
        },
        [this](const CallResult<bool>& sent) {
            // A window closed meanwhile hears nothing of it.
            const bool hata = !sent || !*sent;
            if (hata)
                ShowMessageDialog(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), MsgDlgType::Error,
                                  mbOK, mbOK);
            else
                ShowMessageDialog(QStringLiteral("Mail Gönderildi !"), MsgDlgType::Information, mbOK, mbOK);
            // The button is enabled before the signal, so listeners see the window idle again.
            sendButton->setEnabled(true);
            emit sendFinished(hata);
        });
}

void MailDialog::onCloseClicked()
{
    if (!isSending())
        reject();
}
