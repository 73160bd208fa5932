#pragma once

#include "frame/tabscreen.h"

#include <QUrl>

#include <functional>

class CallsUnderWay;
class WebBrowser;

// The "Sanal Pos" tab (ss): every time it is shown, the customer's balance
// from the server (asked off the main thread, the page marked busy; a balance
// that arrives after the person went to another tab is let go) and the
// distributor's card-payment page for it: inside the
// tab with the embedded browser (kept to the distributor's hosts, the page's
// host shown with a lock above it), else in Chrome (or Chromium) maximized,
// else a warning that payments cannot be taken here.
class VirtualPosTab : public TabScreen {
    Q_OBJECT
public:
    VirtualPosTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);

    // The balance is on its way.
    bool isBusy() const;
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

    WebBrowser* browser = nullptr;

protected:
    void shown() override;

private:
    // The payment page for the balance; an empty balance is a failure.
    void showPaymentPage(const QString& bakiye);

    Browsers m_browsers;
    CallsUnderWay* m_calls = nullptr;
};
