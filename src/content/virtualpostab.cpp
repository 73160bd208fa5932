/*
 * Shows the virtual payment page. When the tab is shown, it asks the server for the customer's
 * balance on a cloned connection. If the tab is still active when the answer comes, it builds the
 * payment address and opens it in the embedded browser or an external browser, or else shows a
 * warning. An empty balance stands for any failure and sends the user back to the stock list.
 */
#include "content/virtualpostab.h"

#include "frame/callsunderway.h"
#include "frame/navigator.h"
#include "login/machineinfo.h"
#include "platform/http/webaddress.h"
#include "platform/os/shellopen.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/webbrowser.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QVBoxLayout>

namespace {

const QString kConnectionError = QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !");
const QString kNotSafe = QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz");

} // namespace

VirtualPosTab::VirtualPosTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : TabScreen(context, info, parent), m_browsers{GetInternetExplorerVersion, FindChromePath}
{
    browser = new WebBrowser(page());
    browser->setObjectName(QStringLiteral("browser"));
    browser->setShowsAddress(true);
    auto* layout = new QVBoxLayout(page());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    m_calls = new CallsUnderWay(this);
}

QUrl VirtualPosTab::PaymentPageAddress(const QString& webSite, qint32 carino, const QString& cariAdi,
                                      const QString& bakiye)
{
    // The balance goes in as the string the server returned; sube is always MERKEZ.
    return http::WebAddress(webSite + QStringLiteral("dervano.html"), {{QStringLiteral("carino"), QString::number(carino)},
                                                                      {QStringLiteral("sube"), QStringLiteral("MERKEZ")},
                                                                      {QStringLiteral("firmasi"), cariAdi},
                                                                      {QStringLiteral("bakiye"), bakiye}});
}

void VirtualPosTab::shown()
{
    // Whatever fails, the balance is empty: the tab tells it in its own words.
    m_calls->startFrom(page(), CallTarget::CloneOf(session()), CallOptions::Quiet(),
                       [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                           return proxy.CariDurumVer(bilgi.CARINO());
                       },
                       [this](const CallResult<QString>& bakiye) {
                           // The person may have gone on to another tab meanwhile; one
                           // who came back while it was on its way gets this answer.
                           if (!isActive())
                               return;
                           // A failed call becomes an empty balance, which showPaymentPage treats
                           // as a connection error.
                           showPaymentPage(bakiye ? *bakiye : QString());
                       });
}

bool VirtualPosTab::isBusy() const
{
    return m_calls->isBusy();
}

void VirtualPosTab::showPaymentPage(const QString& bakiye)
{
    if (bakiye.isEmpty()) {
        ShowMessageDialog(kConnectionError, MsgDlgType::Error, mbOK, mbOK);
        if (Navigator* navigator = context().navigator)
            navigator->show(ScreenId::StockList);
        return;
    }
    const TSonucBilgisi& loginRecord = session().loginRecord();
    const QUrl address =
        PaymentPageAddress(session().deployment().webSite, loginRecord.CARINO(), loginRecord.CariAdi(), bakiye);
    // The embedded browser is used only when its version is 11 or above, and it is limited to the
    // deployment's distributor hosts before it navigates.
    if (m_browsers.embeddedVersion && m_browsers.embeddedVersion() >= 11) {
        browser->setAllowedHosts(session().deployment().distributorHosts());
        browser->navigate(address);
        return;
    }
    const QString chrome = m_browsers.chromePath ? m_browsers.chromePath().trimmed() : QString();
    if (!chrome.isEmpty()) {
        // The fully encoded address keeps the query values, spaces included, inside a single
        // command-line argument.
        shellopen::StartProgram(chrome, {QStringLiteral("--start-maximized"), address.toString(QUrl::FullyEncoded)});
        return;
    }
    // Reached when the embedded browser is too old or its lookup is missing, and no external
    // browser path is found.
    ShowMessageDialog(kNotSafe, MsgDlgType::Warning, mbOK, mbOK);
}
