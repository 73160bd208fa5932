#include "app/loginfollowups.h"

#include "requests/dosyaindiru.h"
#include "requests/formistekyeniu.h"
#include "sales/seccariu.h"
#include "server/session.h"

LoginFollowUps StandardLoginFollowUps()
{
    LoginFollowUps followUps;
    followUps.chooseCustomer = [](Session& session, QWidget* parent) {
        Tseccari window(session, parent);
        window.SepetSayisiYaz();
        window.TusSonuclari();
        return window.exec() == QDialog::Accepted;
    };
    followUps.downloadUpdate = [](Session& session, int version, QWidget* parent) {
        Tdosyaindir window(version, parent);
        window.bag = &session.bagc();
        window.exec();
    };
    followUps.openRequestForm = [](const QUrl& address, QWidget* parent) {
        Tformistekyeni window(parent);
        window.setWindowTitle(QStringLiteral("Velkora B2B Programı İstek Formu"));
        window.Navigate(address);
        window.exec();
    };
    return followUps;
}
