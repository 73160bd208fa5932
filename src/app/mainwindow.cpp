/*
 * Builds the main window from top to bottom: header, search bar, an empty top banner strip, the
 * tab control whose screens come from the kTabs table, the legend strip and the bottom panel, then
 * the general menu, the links between screens and the HomeContent that fills the shell's labels
 * and banners. The order of these steps matters. The search bar creates the search controls and
 * busy pictures that buildTabs looks up by name, and the header creates the menu button that
 * buildGeneralMenu fills. Screens are later reached by class through tabScreen, and closing the
 * window always goes through an exit confirmation.
 */
#include "app/mainwindow.h"

#include "app/headerlogo.h"
#include "app/shellicons.h"
#include "app/tabnavigator.h"
#include "app/visualstyle.h"
#include "basket/basketlines.h"
#include "basket/baskettab.h"
#include "catalogue/productlisttab.h"
#include "catalogue/stocklisttab.h"
#include "content/announcementstab.h"
#include "content/homecontent.h"
#include "content/virtualpostab.h"
#include "frame/legendstrip.h"
#include "frame/tabscreen.h"
#include "frame/usertyperules.h"
#include "history/orderbalanceswindow.h"
#include "history/balancestab.h"
#include "history/previousorderstab.h"
#include "history/statementtab.h"
#include "history/allorderswindow.h"
#include "platform/dsclient/callbackchannel.h"
#include "platform/os/processend.h"
#include "platform/os/shellopen.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/gifpicture.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/pagecontrol.h"
#include "platform/widgets/uppercasevalidator.h"
#include "platform/widgets/windowplacement.h"
#include "requests/passwordrequestdialog.h"
#include "requests/maildialog.h"
#include "sales/reportswindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using CreateScreen = TabScreen* (*)(const ScreenContext&, const TabInfo&, QObject* parent);

// There is one instantiation per screen class, so each table row can hold a plain function
// pointer; every call constructs a new screen from the given context, tab info and parent.
template <class Screen>
TabScreen* Create(const ScreenContext& context, const TabInfo& info, QObject* parent)
{
    return new Screen(context, info, parent);
}

// The tabs of the main window, in their order: page name, caption, the busy
// picture in the search bar that turns while the tab loads, and the screen.
struct TabEntry {
    // The key the navigator registers this screen under.
    ScreenId id;
    // Object name of the tab page, passed on in TabInfo.
    const char* objectName;
    // The tab caption; buildTabs reads it with fromUtf8 because it holds Turkish letters.
    const char* layoutCaption;
    // Object name of this tab's busy picture in the search bar; nullptr means the tab has none,
    // and buildSearchBar creates nothing for it.
    const char* busyPicture;
    CreateScreen create;
};

// Row order is both the tab order and the left-to-right order of the busy pictures; the first row,
// the stock list, is the page buildTabs makes current. Six of the nine rows name a busy picture.
const TabEntry kTabs[] = {
    {ScreenId::StockList, "stockListTab", "Stok Listesi", "stockListBusy", Create<StockListTab>},
    {ScreenId::Basket, "basketTab", "Sepet", nullptr, Create<BasketTab>},
    {ScreenId::PreviousOrders, "previousOrdersTab", "Önceki Siparişler", "previousOrdersBusy", Create<PreviousOrdersTab>},
    {ScreenId::Statement, "statementTab", "Cari Ekstre", "statementBusy", Create<StatementTab>},
    {ScreenId::NewProducts, "newProductsTab", "Yeni Stoklar", "newProductsBusy", Create<NewProductsTab>},
    {ScreenId::CampaignProducts, "campaignProductsTab", "Kampanyalı Stoklar", "campaignProductsBusy", Create<CampaignProductsTab>},
    {ScreenId::Announcements, "announcementsTab", "Duyurular", "announcementsBusy", Create<AnnouncementsTab>},
    {ScreenId::Balances, "balancesTab", "Bakiyeler", nullptr, Create<BalancesTab>},
    {ScreenId::VirtualPos, "virtualPosTab", "Sanal Pos", nullptr, Create<VirtualPosTab>},
};

// Each control gets an object name because controls are found by name; the text defaults to empty.
QLabel* NamedLabel(const QString& name, QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A frame with a fixed height: 100 for the header, 35 for the search bar and 40 for the bottom
// panel.
QFrame* Panel(const QString& name, int height, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(height);
    return panel;
}

// The text doubles as the tooltip and is drawn beside the icon.
QToolButton* SearchButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// Both bottom lines share this setup: a 24-pixel Arial font and 5 pixels between items.
Marquee* NewMarquee(const QString& name, QWidget* parent)
{
    auto* marquee = new Marquee(parent);
    marquee->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    marquee->setFont(font);
    marquee->setItemSpacing(5);
    return marquee;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    // Set on the window so that child widgets without a font of their own inherit it.
    setFont(VelkoraFont());

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Widgets are added top to bottom. The search bar must exist before buildTabs runs, because
    // buildTabs needs searchBox, the search buttons and the busy pictures.
    column->addWidget(buildHeader());
    column->addWidget(buildSearchBar());
    // The top banner strip: no height until the server sends a banner.
    topBanner = new GifPicture(central);
    topBanner->setObjectName(QStringLiteral("topBanner"));
    topBanner->setFixedHeight(0);
    column->addWidget(topBanner);
    // With stretch factor 1, the tab control takes all the height the fixed-height strips leave.
    column->addWidget(buildTabs(), 1);
    column->addWidget(CreateLegendStrip(central));
    column->addWidget(buildBottomPanel());
    setCentralWidget(central);
    // Needs generalMenuButton from buildHeader.
    buildGeneralMenu();
    // Needs the screens created in buildTabs.
    connectScreens();
    // HomeContent receives the labels, banners and bottom-panel parts it fills, so it must come
    // after every build step that creates them.
    m_home = new HomeContent(screenContext(),
                             {userCaption, customerCaption, salespersonCaption, headerBanner, topBanner, bottomPanel, scrollingText,
                              bottomBannerLine, bottomBannerPicture},
                             this);
    // Each finished home-content load is re-emitted as the window's own homeContentLoaded signal.
    connect(m_home, &HomeContent::loadFinished, this, &MainWindow::homeContentLoaded);

    MaximizeWindow(this);
}

MainWindow::~MainWindow()
{
    // The last words spoke of this window's session.
    processend::SetLastWords({});
}

QWidget* MainWindow::buildHeader()
{
    // A fixed 100-pixel row holding the logo, the three caption/value rows, the header banner and
    // the general-menu button.
    QFrame* header = Panel(QStringLiteral("headerPanel"), 100, this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(16);

    row->addWidget(new HeaderLogo(header));

    auto* labels = new QGridLayout;
    labels->setHorizontalSpacing(4);
    labels->setVerticalSpacing(4);
    const QString captions[] = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "),
                                QStringLiteral("Temsilci: ")};
    userCaption = NamedLabel(QStringLiteral("userCaption"), header);
    customerCaption = NamedLabel(QStringLiteral("customerCaption"), header);
    salespersonCaption = NamedLabel(QStringLiteral("salespersonCaption"), header);
    QLabel* values[] = {userCaption, customerCaption, salespersonCaption};
    // captions[i] pairs with values[i]. The caption labels are named caption1 to caption3, carry
    // the role property "caption", and sit right-aligned in column 0 against their values in
    // column 1.
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = NamedLabel(QStringLiteral("caption%1").arg(i + 1), header, captions[i]);
        caption->setProperty("role", QStringLiteral("caption"));
        labels->addWidget(caption, i, 0, Qt::AlignRight | Qt::AlignVCenter);
        labels->addWidget(values[i], i, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Only the value column stretches, so long names widen it rather than the captions.
    labels->setColumnStretch(1, 1);
    row->addLayout(labels, 1);

    // The header banner: our own animation until the server sends one.
    headerBanner = new GifPicture(header);
    headerBanner->setObjectName(QStringLiteral("headerBanner"));
    headerBanner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // If the bundled resource cannot be opened, the banner starts without a picture.
    if (QFile banner(QStringLiteral(":/pictures/banner.gif")); banner.open(QIODevice::ReadOnly))
        headerBanner->loadGif(banner.readAll());
    headerBanner->setAnimate(true);
    // As large as its picture (its size hint); smaller pictures are not blown up.
    row->addWidget(headerBanner);

    // A picture-only split button: its arrow opens the general menu, the
    // button itself does nothing.
    generalMenuButton = new QToolButton(header);
    generalMenuButton->setObjectName(QStringLiteral("generalMenuButton"));
    generalMenuButton->setAccessibleName(QStringLiteral("Genel Menü"));
    generalMenuButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    generalMenuButton->setPopupMode(QToolButton::MenuButtonPopup);
    generalMenuButton->setIcon(MenuButtonIcon());
    generalMenuButton->setIconSize(QSize(40, 40));
    row->addWidget(generalMenuButton, 0, Qt::AlignVCenter);
    return header;
}

QWidget* MainWindow::buildSearchBar()
{
    // A fixed 35-pixel row: the search box and its two buttons, the busy pictures, a stretch, then
    // the warning and the customer button.
    QFrame* bar = Panel(QStringLiteral("searchBar"), 35, this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);

    searchBox = new QLineEdit(bar);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setAccessibleName(QStringLiteral("Stok Arama"));
    searchBox->setAccessibleDescription(QStringLiteral("Parça kodu, barkod, OEM numarası veya parça adı; Enter arar"));
    searchBox->setValidator(new UpperCaseValidator(searchBox));
    searchBox->setFixedWidth(340);
    row->addWidget(searchBox);
    searchButton = SearchButton(QStringLiteral("searchButton"), QStringLiteral("Ara"), SearchIcon(), bar);
    row->addWidget(searchButton);
    clearButton = SearchButton(QStringLiteral("clearButton"), QStringLiteral("Temizle"), ClearIcon(), bar);
    row->addWidget(clearButton);

    // The busy pictures of the tabs that load in the background.
    for (const TabEntry& tab : kTabs) {
        if (!tab.busyPicture)
            continue;
        auto* picture = new BusyPicture(bar);
        picture->setObjectName(QString::fromLatin1(tab.busyPicture));
        m_busyPictures.append(picture);
        row->addWidget(picture);
    }
    // Pushes the warning and the customer button to the right end.
    row->addStretch(1);

    // Shown only when the server was written out as plain http://.
    unencryptedWarning = NamedLabel(QStringLiteral("unencryptedWarning"), bar,
                                    QStringLiteral("⚠ Bağlantı şifrelenmiyor"));
    unencryptedWarning->setStyleSheet(QStringLiteral("color:#b00020; font-weight:bold;"));
    unencryptedWarning->setToolTip(QStringLiteral("Sunucuyla bağlantı şifresiz (http): şifreniz, siparişleriniz ve "
                                                  "hesap bilgileriniz ağda açıkça geçer."));
    unencryptedWarning->setAccessibleName(unencryptedWarning->text());
    unencryptedWarning->hide();
    row->addWidget(unencryptedWarning);

    changeCustomerButton = new QPushButton(QStringLiteral("Başka Cari Seç"), bar);
    changeCustomerButton->setObjectName(QStringLiteral("changeCustomerButton"));
    // Stays hidden until applyUserTypeRules shows it for user types whose rules allow it.
    changeCustomerButton->hide();
    connect(changeCustomerButton, &QPushButton::clicked, this, &MainWindow::onChangeCustomerClicked);
    row->addWidget(changeCustomerButton);
    return bar;
}

QWidget* MainWindow::buildTabs()
{
    pageControl = new PageControl(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));

    // The navigator is created before screenContext is read, so the context carries a valid
    // navigator pointer.
    m_navigator = std::make_unique<TabNavigator>(pageControl, searchBox, searchButton);
    const ScreenContext context = screenContext();
    for (const TabEntry& tab : kTabs) {
        // findChild searches recursively, so it reaches the picture inside the search bar; rows
        // without a busy picture pass null.
        QWidget* busy = tab.busyPicture ? findChild<QWidget*>(QString::fromLatin1(tab.busyPicture)) : nullptr;
        TabScreen* screen = tab.create(
            context, {QString::fromLatin1(tab.objectName), QString::fromUtf8(tab.layoutCaption), busy}, this);
        // Each screen adds its own page to the tab control. It is then kept for tabScreen and
        // applyUserTypeRules, and registered with the navigator under its id.
        screen->addToTabs();
        m_screens.push_back(screen);
        m_navigator->add(tab.id, screen);
    }
    pageControl->setCurrentIndex(0);
    return pageControl;
}

ScreenContext MainWindow::screenContext()
{
    // Read only after buildTabs has set pageControl and m_navigator; read earlier, those entries
    // are null.
    return {m_session, this, pageControl, searchBox, clearButton, searchButton, m_navigator.get()};
}

// The bottom area: the banner line (no room until the server sends a banner)
// above the scrolling text line.
QWidget* MainWindow::buildBottomPanel()
{
    // At first the scrolling text has all 40 pixels: the banner line above it has zero height and
    // stays hidden.
    QFrame* bottom = Panel(QStringLiteral("bottomPanel"), 40, this);
    bottomPanel = bottom;
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bottomBannerLine = NewMarquee(QStringLiteral("bottomBannerLine"), bottom);
    // A single empty owner-drawn item gives the banner line one slot to scroll.
    bottomBannerLine->addItem(QString(), Marquee::ItemStyle::OwnerDrawn);
    bottomBannerLine->setFixedHeight(0);
    bottomBannerLine->hide();
    column->addWidget(bottomBannerLine, 1);
    scrollingText = NewMarquee(QStringLiteral("scrollingText"), bottom);
    scrollingText->setFixedHeight(40);
    column->addWidget(scrollingText);
    // Holds the banner bitmap the banner line scrolls; never shown itself.
    bottomBannerPicture = NamedLabel(QStringLiteral("bottomBannerPicture"), bottom);
    bottomBannerPicture->setPixmap(QPixmap(QStringLiteral(":/pictures/altbanner.bmp")));
    bottomBannerPicture->hide();
    return bottom;
}

void MainWindow::buildGeneralMenu()
{
    generalMenu = new NamedMenu(QStringLiteral("generalMenu"), this);
    // Looks up the basket screen on each trigger instead of keeping a pointer to it.
    generalMenu->addEntry(QStringLiteral("quickOrderEntry"), QStringLiteral("Hızlı Sipariş"), [this] {
        tabScreen<BasketTab>()->onQuickOrderClicked();
    });
    generalMenu->addSeparator();
    generalMenu->addEntry(QStringLiteral("mailEntry"), QStringLiteral("Mail Gönder"), [this] { onMailTriggered(); });
    generalMenu->addSeparator();
    generalMenu->addEntry(QStringLiteral("passwordRequestEntry"), QStringLiteral("Şifre Değiştirme İsteği"), [this] { onPasswordRequestTriggered(); });
    generalMenu->addSeparator();
    // Its caption becomes the host name of the distributor's web site at start-up.
    webSiteEntry = generalMenu->addEntry(QStringLiteral("webSiteEntry"), QString(),
                                          [this] { onWebSiteTriggered(); });
    generalMenu->addSeparator();
    generalMenu->addEntry(QStringLiteral("exitEntry"), QStringLiteral("Çıkış"), [this] { onExitTriggered(); });
    generalMenu->addSeparator();
    reportsEntry = generalMenu->addEntry(QStringLiteral("reportsEntry"), QStringLiteral("Raporlar"), [this] { onReportsTriggered(); });
    // Hidden for every user until applyUserTypeRules turns it on.
    reportsEntry->setVisible(false);
    // Attached to the split button, whose arrow opens this menu.
    generalMenuButton->setMenu(generalMenu);
}

// What the screens ask of each other goes through the shell.
void MainWindow::connectScreens()
{
    auto* stock = tabScreen<StockListTab>();
    auto* basket = tabScreen<BasketTab>();
    // Items from the stock list reach the basket tagged with their source list. The new-products
    // and campaign connections below do the same with their own List value.
    connect(stock, &StockListTab::addToBasketRequested, this, [basket](const StockItem& item) {
        basket->openFromList(item, BasketTab::List::StockList);
    });
    // Both history windows open over the stock grid with the session; the all-orders window also
    // receives the stock number.
    connect(stock, &StockListTab::showAllOrdersRequested, this,
            [this, stock](int stokNo) { ShowAllOrders(m_session, stock->grid(), stokNo); });
    connect(stock, &StockListTab::orderBalancesRequested, this,
            [this, stock] { ShowOrderBalances(m_session, stock->grid()); });
    auto* newProducts = tabScreen<NewProductsTab>();
    connect(newProducts, &ProductListTab::addToBasketRequested, this, [basket](const StockItem& item) {
        basket->openFromList(item, BasketTab::List::NewProducts);
    });
    // Hands the lines of a previous order to the basket's reorder.
    connect(tabScreen<PreviousOrdersTab>(), &PreviousOrdersTab::reorderRequested, this,
            [basket](const std::vector<OrderedLine>& orderLines) { basket->reorder(orderLines); });
    auto* campaign = tabScreen<CampaignProductsTab>();
    connect(campaign, &ProductListTab::addToBasketRequested, this, [basket](const StockItem& item) {
        basket->openFromList(item, BasketTab::List::Campaign);
    });
}

void MainWindow::notificationReceived()
{
    // Delegates to HomeContent; the window keeps no notification state of its own.
    m_home->notificationReceived();
}

void MainWindow::applyUserTypeRules(int musteriTipi)
{
    // The rules for this customer type decide the shell's own controls; each screen then applies
    // the same type itself.
    const UserTypeRules rules = RulesForUserType(musteriTipi);
    changeCustomerButton->setVisible(rules.customerButtonVisible);
    reportsEntry->setVisible(rules.reportsVisible);
    // The campaign tab is hidden by its page's index, not removed, so its screen stays in
    // m_screens.
    if (auto* campaign = tabScreen<CampaignProductsTab>())
        pageControl->setTabVisible(pageControl->indexOf(campaign->page()), rules.campaignTabVisible);
    for (TabScreen* each : m_screens)
        each->applyUserType(musteriTipi);
}

bool MainWindow::confirmClose()
{
    // Asks Yes/No with Yes as the default button; any answer other than Yes keeps the window open.
    const int answer = ShowMessageDialog(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"),
                                         MsgDlgType::Confirmation, mbYes | mbNo, mbYes);
    if (answer != mrYes)
        return false;
    // Ends at once: the connection stays open and the callback registered.
    processend::EndProcessNow(0);
    return true;
}

void MainWindow::onExitTriggered()
{
    // close() raises closeEvent, so this menu entry goes through the same confirmation as the
    // window's close button.
    close();
}

void MainWindow::onMailTriggered()
{
    // exec is modal and blocks until the dialog closes; the stack object is destroyed on return,
    // as with the dialogs below.
    MailDialog window(m_session, this);
    window.exec();
}

void MainWindow::onPasswordRequestTriggered()
{
    openPasswordChangeRequest();
}

void MainWindow::openPasswordChangeRequest()
{
    PasswordRequestDialog window(m_session, this);
    window.exec();
}

void MainWindow::onReportsTriggered()
{
    ReportsWindow window(m_session, this);
    window.exec();
}

void MainWindow::onWebSiteTriggered()
{
    // Opens the deployment's distributor site, then returns focus to the search box with its text
    // selected, so typing replaces the search.
    shellopen::OpenUrl(QUrl(m_session.deployment().distributorSite));
    searchBox->selectAll();
    searchBox->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // ignore() keeps the window open when the user declines.
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}
