#pragma once

#include "server/servercall.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;
class ServerMethodsClient;
class TSonucBilgisi;

// The lines of a message as one comma-separated text: a line holding a
// space, a control character, a comma or a double quote is put in double
// quotes (its double quotes doubled); an empty line is an empty item.
QString EncodeMessageLines(const QStringList& lines);

// "Mail Gönder": a subject and a message to the distributor, handed to the
// server with the customer data it holds for this machine. The send runs in
// the background on the window's own connection; meanwhile "Gönder" is
// disabled and "Kapat" does nothing. The window stays open after a send.
class MailDialog : public QDialog {
    Q_OBJECT
public:
    // Ac: the window for this session.
    explicit MailDialog(Session& session, QWidget* parent = nullptr);
    ~MailDialog() override;

    bool validateMailForm();
    void onSendClicked(); // "Gönder"
    void onCloseClicked(); // "Kapat"
    bool isSending() const;

    QLineEdit* subjectBox = nullptr;
    QPlainTextEdit* messageEdit = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    // A send has ended and its result was shown.
    void sendFinished(bool hata);

private:
    CallTarget m_connection; // the window's own clone of the main connection
    std::unique_ptr<TSonucBilgisi> m_user;
};

// The customer record of this machine, then the mail; false when no customer
// is bound to this machine and nothing was sent.
bool MailToDistributor(ServerMethodsClient& proxy, const QString& subjectBox, const QStringList& lines);
