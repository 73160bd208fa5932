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
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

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

bool MailToDistributor(ServerMethodsClient& proxy, const QString& baslik, const QStringList& lines)
{
    const std::optional<TMobilCariBilgisi> cari = proxy.MobilCariBilgisiGetir(0, GetMachineId());
    if (!cari)
        return false; // no customer for this machine: nothing to send for
    proxy.MailGonserCariNormal(GetMachineId(), baslik, cari->CARIADI(), cari->ADRES1(), cari->ADRES2(), cari->ILCE(),
                               cari->SEHIR(), cari->TEL1(), cari->FAX1(), cari->VERGIDAIRESI(), cari->VERGINO(),
                               cari->YETKILI(), cari->KULLANICIADI(), cari->SIFRE(), cari->MAIL(), QString(),
                               EncodeMessageLines(lines));
    return true;
}

MailDialog::MailDialog(Session& session, QWidget* parent)
    : QDialog(parent), con(CallTarget::CloneOf(session)), Bilgim(std::make_unique<TSonucBilgisi>())
{
    setObjectName(QStringLiteral("mailform"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    Bilgim->Kopyala(session.sbilgi());
    resize(671, 451);

    baslik = new QLineEdit(this);
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setAccessibleName(QStringLiteral("Konu"));
    baslik->setFixedWidth(560);
    konu = new QPlainTextEdit(this);
    konu->setObjectName(QStringLiteral("konu"));
    konu->setAccessibleName(QStringLiteral("Mesaj"));
    konu->setTabChangesFocus(true); // Tab goes on to the next control
    konu->setFixedSize(560, 324);
    konu->setLineWrapMode(QPlainTextEdit::NoWrap);
    konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Konu:"), this), 0, 0, Qt::AlignRight);
    form->addWidget(baslik, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Mail:"), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(konu, 1, 1);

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
    baslik->setFocus();
    CentreOverOwner(this, parent);
}

MailDialog::~MailDialog() = default;

bool MailDialog::isSending() const
{
    return !sendButton->isEnabled();
}

bool MailDialog::ValidateMailForm()
{
    if (baslik->text().trimmed().isEmpty()) {
        baslik->selectAll();
        baslik->setFocus();
        ShowMessageDialog(QStringLiteral("Lütfen Başlık Giriniz !"), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    if (konu->toPlainText().trimmed().isEmpty()) {
        konu->selectAll();
        konu->setFocus();
        ShowMessageDialog(QStringLiteral("Lütfen Konu Giriniz !"), MsgDlgType::Warning, mbOK, mbOK);
        return false;
    }
    return true;
}

void MailDialog::onSendClicked()
{
    if (isSending() || !ValidateMailForm())
        return;
    sendButton->setEnabled(false);
    // A connection that cannot be opened is told; any other failure is the
    // window's own message.
    const CallOptions options{CallOptions::Open::Reconnect, CallOptions::Failure::Report,
                              CallOptions::Failure::HandBack};
    // Taken here: the worker reads nothing of the window.
    CallServerFrom(
        sendButton, con, options,
        [subject = baslik->text(), lines = MessageLines(konu->toPlainText())](ServerMethodsClient& proxy) {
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
            sendButton->setEnabled(true);
            emit sendFinished(hata);
        });
}

void MailDialog::onCloseClicked()
{
    if (!isSending())
        reject();
}
