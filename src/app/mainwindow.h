#pragma once

#include "server/session.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class HomeContent;
class Marquee;
class NamedMenu;
class TabNavigator;
class TabScreen;
class GifPicture;
struct ScreenContext;
namespace dsclient {
class CallbackChannel;
}

// The main window: a shell hosting every screen of the dealer and the
// salesperson. It owns the session, the header, the search bar, the banner
// strips, the tab control with its screens (one table lists them), the legend
// strip, the bottom panel and the general menu; what happens inside each tab
// belongs to its screen class. Controls are found by their object names.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Session& session() { return m_session; }

    // The screen of that class among the tabs, or none.
    template <class Screen>
    Screen* tabScreen() const
    {
        for (TabScreen* candidate : m_screens)
            if (auto* found = dynamic_cast<Screen*>(candidate))
                return found;
        return nullptr;
    }

    // Exit confirmation: asks the user; on Yes the process ends at once.
    // Answers whether the window may close.
    bool confirmClose();
    // "Çıkış" in the general menu: asks the window to close.
    void onExitTriggered();
    // The other entries of the general menu: "Mail Gönder", "Şifre Değiştirme
    // İsteği", "Raporlar" (salespersons) and the distributor's web site.
    void onMailTriggered();
    void onPasswordRequestTriggered();
    void openPasswordChangeRequest();
    void onReportsTriggered();
    void onWebSiteTriggered();

    // The start-up sequence (startup.cpp): login, user-type rules, home content,
    // server notifications. Runs once, before the window is first shown; when
    // the login does not succeed the process has ended inside it.
    void startUp();
    // Runs the login window and applies the user-type rules; false when the
    // process was ended.
    bool runLoginAndApplyUserType();
    // The server ended the session and it could not be renewed without the
    // person: the login window again; cancelled, the program ends.
    void logInAgain();
    // What the kind of user (MusteriTipi) shows and hides in the shell and in
    // every screen.
    void applyUserTypeRules(int musteriTipi);

    // Contact line, scrolling text, banners, badges and opening advertisements.
    HomeContent* homeContent() const { return m_home; }
    // A server notification (any thread): queues a full reload of the home
    // content for the main thread and returns at once.
    void notificationReceived();
    // "Başka Cari Seç" (changecustomer.cpp): a salesperson picks another customer.
    void onChangeCustomerClicked();
    void changeCustomer();

    // The server-notification channel, registered at the end of start-up.
    dsclient::CallbackChannel* callbackChannel() const { return m_channel.get(); }

signals:
    // A load of the home content has ended, at start-up or after a
    // notification, its advertisement window closed.
    void homeContentLoaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearchBar();
    QWidget* buildTabs();
    QWidget* buildBottomPanel();
    ScreenContext screenContext();
    void buildGeneralMenu();
    void connectScreens();

    Session m_session;
    bool m_loggingInAgain = false;
    std::unique_ptr<dsclient::CallbackChannel> m_channel;
    std::vector<TabScreen*> m_screens;
    std::unique_ptr<TabNavigator> m_navigator;
    HomeContent* m_home = nullptr;

    // Controls the shell itself works with.
    QLabel* userCaption = nullptr;
    QLabel* customerCaption = nullptr;
    QLabel* salespersonCaption = nullptr;
    QLabel* unencryptedWarning = nullptr;
    GifPicture* headerBanner = nullptr;
    QToolButton* generalMenuButton = nullptr;
    NamedMenu* generalMenu = nullptr;
    QAction* webSiteEntry = nullptr;
    QAction* reportsEntry = nullptr;
    QLineEdit* searchBox = nullptr;
    QToolButton* clearButton = nullptr;
    QToolButton* searchButton = nullptr;
    QList<QWidget*> m_busyPictures;
    QPushButton* changeCustomerButton = nullptr;
    GifPicture* topBanner = nullptr;
    QWidget* bottomPanel = nullptr;
    Marquee* scrollingText = nullptr;
    Marquee* bottomBannerLine = nullptr;
    QLabel* bottomBannerPicture = nullptr;
    QTabWidget* pageControl = nullptr;
};
