#pragma once

#include "server/servercall.h"

#include <QDialog>

#include <memory>

class CallsUnderWay;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;
class TSonucBilgisi;

// "Şifre Değiştirme İsteği": the machine identifier, the company data the
// server holds for this machine (every box editable), the user's part of the
// form; "Gönder" checks the required boxes in order and sends the request to
// the distributor, the window staying open. The window has its own clone of
// the main connection, reopened with retries for each call; its calls run off
// the main thread one at a time, "Gönder" marked busy meanwhile.
class PasswordRequestDialog : public QDialog {
    Q_OBJECT
public:
    // Ac: the window for this session, its company boxes filled.
    explicit PasswordRequestDialog(Session& session, QWidget* parent = nullptr);
    ~PasswordRequestDialog() override;

    // The company data into the boxes the person has not filled yet.
    void loadCustomerDetails();
    // A call under way.
    bool isBusy() const;
    // The first required box that is blank gets the focus and its message;
    // false then.
    bool validateRequestForm();
    // "İsteğiniz Gönderildi!" once the request has reached the server.
    void sendPasswordChangeRequest();
    void onSendClicked(); // "Gönder"
    void onCloseClicked(); // "Kapat"

    QLabel* machineIdLabel = nullptr;
    QLineEdit* companyBox = nullptr;
    QLineEdit* address1Box = nullptr;
    QLineEdit* address2Box = nullptr;
    QLineEdit* districtBox = nullptr;
    QLineEdit* cityBox = nullptr;
    QLineEdit* phoneBox = nullptr;
    QLineEdit* faxBox = nullptr;
    QLineEdit* taxOfficeBox = nullptr;
    QLineEdit* taxNumberBox = nullptr;
    QLineEdit* contactBox = nullptr;
    QLineEdit* userNameBox = nullptr;
    QLineEdit* passwordBox = nullptr;
    QLineEdit* mailBox = nullptr;
    QLineEdit* cargoDepotBox = nullptr;
    QPushButton* sendButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    QString m_machineId;
    CallTarget m_connection; // the window's own clone of the main connection
    std::unique_ptr<TSonucBilgisi> m_user;
    CallsUnderWay* m_calls = nullptr;
};
