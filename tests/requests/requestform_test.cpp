/*
 * Checks the request-form dialog: the navigated address comes back with its space percent-encoded,
 * and the page is shown inside the embedded browser when there is one, otherwise handed once to
 * the shell handler as an OpenUrl request. The close button hides the dialog with a rejected
 * result. The shell handler is swapped for a recorder during the test and reset at the end.
 */
#include "platform/os/shellopen.h"
#include "platform/widgets/webbrowser.h"
#include "requests/requestformdialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <vector>

// The page shows inside the window with the embedded browser; without it the
// system browser gets the address, encoded where it must be.
TEST(RequestFormTest, ShowsTheRequestPageAndKapatCloses)
{
    std::vector<shellopen::ShellRequest> opened;
    shellopen::SetHandler([&](const shellopen::ShellRequest& r) {
        opened.push_back(r);
        return true;
    });
    // Port 9 on loopback; the space after "kullanici=" is what must become %20.
    const QString address = "http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici= &id=ABC123";
    {
        RequestFormDialog window;
        window.setWindowTitle("Velkora B2B Programı İstek Formu");
        window.navigate(address);
        window.show();
        EXPECT_EQ(window.address(), "http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici=%20&id=ABC123");
        if (WebBrowser::isEmbedded()) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].kind, shellopen::ShellRequest::Kind::OpenUrl);
            EXPECT_EQ(opened[0].target, "http://127.0.0.1:9/formmailgonder.aspx?carino=0&kullanici=%20&id=ABC123");
        }
        QTest::mouseClick(window.findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    // Resetting the handler keeps later tests from writing into this test's vector after it is
    // gone.
    shellopen::SetHandler({});
}
