#pragma once

#include "frame/tabscreen.h"

#include <QUrl>

#include <functional>

class WebBrowser;

// The "Sanal Pos" tab (ss): every time it is shown, the customer's balance
// from the server and the distributor's card-payment page for it: inside the
// tab with the embedded browser (kept to the distributor's hosts, the page's
// host shown with a lock above it), else in Chrome (or Chromium) maximized,
// else a warning that payments cannot be taken here.
class VirtualPosTab : public TabScreen {
    Q_OBJECT
public:
    VirtualPosTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);

    // The balance text of the current customer; empty on any failure.
    QString FetchCustomerBalance();
    // The payment page's address: the customer's number, branch, name and
    // balance as its query, each value encoded whole.
    static QUrl PaymentPageAddress(const QString& webSite, qint32 carino, const QString& cariAdi, const QString& bakiye);

    // What this machine offers to show the page (the real answers unless a
    // test sets others).
    struct Browsers {
        std::function<int()> embeddedVersion;
        std::function<QString()> chromePath;
    };
    void setBrowsers(Browsers browsers) { m_browsers = std::move(browsers); }

    WebBrowser* sitem = nullptr;

protected:
    void shown() override; // ssShow

private:
    Browsers m_browsers;
};
