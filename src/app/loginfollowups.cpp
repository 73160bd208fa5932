/*
 * Fills the three hooks the login uses with modal dialogs: customer choice, update download and
 * request form. Each dialog lives on the stack only for the length of its exec call.
 */
#include "app/loginfollowups.h"

#include "requests/updatedownloaddialog.h"
#include "requests/requestformdialog.h"
#include "sales/customerchoicedialog.h"
#include "server/session.h"

LoginFollowUps StandardLoginFollowUps()
{
    LoginFollowUps followUps;
    followUps.chooseCustomer = [](Session& session, QWidget* parent) {
        CustomerChoiceDialog window(session, parent);
        window.showBasketCount();
        window.showStateCounts();
        // True only when the customer choice was accepted; a cancelled choice answers false.
        return window.exec() == QDialog::Accepted;
    };
    followUps.downloadUpdate = [](Session& session, int version, QWidget* parent) {
        UpdateDownloadDialog window(version, parent);
        // The dialog borrows the session's connection for the download.
        window.connection = &session.connection();
        window.exec();
    };
    followUps.openRequestForm = [](const QUrl& address, QWidget* parent) {
        RequestFormDialog window(parent);
        window.setWindowTitle(QStringLiteral("Velkora B2B Programı İstek Formu"));
        window.navigate(address);
        window.exec();
    };
    return followUps;
}
