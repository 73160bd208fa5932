#include "platform/http/webaddress.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

// Every value comes back exactly as it went in, whatever it holds: nothing
// in a firm's name can add a parameter or end the query.
TEST(WebAddress, EveryValueIsEncodedWhole)
{
    struct Case {
        QString address;
        http::QueryItems query;
        QString encoded;
    };
    const Case cases[] = {
        {"https://www.velkora.com.tr/dervano.html",
         {{"carino", "12"}, {"sube", "MERKEZ"}, {"firmasi", "ŞAHİN OTO"}, {"bakiye", "1.250,50"}},
         "https://www.velkora.com.tr/dervano.html?carino=12&sube=MERKEZ&firmasi=%C5%9EAH%C4%B0N%20OTO&bakiye=1.250%2C50"},
        {"https://h/dervano.html",
         {{"firmasi", "A&B Oto=Yedek+Parça #1 %41"}, {"bakiye", "10"}},
         "https://h/dervano.html?firmasi=A%26B%20Oto%3DYedek%2BPar%C3%A7a%20%231%20%2541&bakiye=10"},
        {"http://127.0.0.1:9/formmailgonder.aspx",
         {{"carino", "0"}, {"kullanici", " "}, {"id", "AB 12"}},
         "http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici=%20&id=AB%2012"},
        {"https://h/resim klasörü/çiçek.jpg", {}, "https://h/resim%20klas%C3%B6r%C3%BC/%C3%A7i%C3%A7ek.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded.toStdString());
        const QUrl url = http::WebAddress(c.address, c.query);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.encoded);
        const QUrlQuery back(url);
        ASSERT_EQ(back.queryItems(QUrl::FullyDecoded).size(), c.query.size());
        for (qsizetype i = 0; i < c.query.size(); ++i) {
            EXPECT_EQ(back.queryItems(QUrl::FullyDecoded)[i].first, c.query[i].first);
            EXPECT_EQ(back.queryItems(QUrl::FullyDecoded)[i].second, c.query[i].second);
        }
    }
}

// https, or plain http on this machine only; the page itself stays on the
// distributor's hosts, a frame inside it may come from another https host.
TEST(WebAddress, EmbeddedPagesStayOnTheDistributorsHostsOverHttps)
{
    const QStringList hosts{"www.velkora.com.tr", "b2b.velkora.com.tr"};
    struct Case {
        const char* url;
        bool mainFrame;
        bool allowed;
    };
    const Case cases[] = {
        {"https://www.velkora.com.tr/dervano.html?x=1", true, true},
        {"https://WWW.VELKORA.COM.TR/a", true, true},
        {"http://www.velkora.com.tr/dervano.html", true, false},
        {"https://www.velkora.com.tr.example.net/", true, false},
        {"https://example.net/", true, false},
        {"https://3ds.bank.example/acs", false, true},
        {"http://3ds.bank.example/acs", false, false},
        {"http://127.0.0.1:8080/dervano.html", true, false}, // loopback, but not one of the hosts
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", false, false},
        {"data:text/html,<b>x</b>", true, false},
        {"about:blank", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(http::PageAllowed(QUrl(c.url), hosts, c.mainFrame), c.allowed);
    }
    // The demo's server on this machine, in the clear; loopback only.
    const QStringList demo{"127.0.0.1"};
    EXPECT_TRUE(http::PageAllowed(QUrl("http://127.0.0.1:8080/dervano.html"), demo));
    EXPECT_TRUE(http::PageAllowed(QUrl("http://localhost:8080/"), {}));
    EXPECT_TRUE(http::PageAllowed(QUrl("http://[::1]:8080/"), {}));
    EXPECT_FALSE(http::PageAllowed(QUrl("http://127.0.0.1.example.net/"), {}));
    EXPECT_FALSE(http::PageAllowed(QUrl("http://10.0.0.1/"), {}));
    EXPECT_TRUE(http::PageAllowed(QUrl("https://anywhere.example/"), {}));
}
