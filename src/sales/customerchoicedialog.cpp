/*
 * Lets the user pick a customer: a row of state buttons and a search box each start a server call,
 * on a clone of the session, through CallsUnderWay. The returned table fills m_customers, which
 * customerGrid shows, and the focused row fills the hidden-until-needed "Cari Bilgileri" group.
 * Choosing writes CARINO, CARIKOD and CARIADI into the session and accepts, while "Vazgeç" ends
 * the process. m_listRequest makes sure only the newest list answer is shown, and report and
 * balance entries on the grid's context menu work from the focused row or the login record.
 */
#include "sales/customerchoicedialog.h"

#include "frame/callsunderway.h"
#include "frame/datasetutils.h"
#include "frame/gridlayouts.h"
#include "history/orderbalanceswindow.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "platform/widgets/uppercasevalidator.h"
#include "sales/customergrid.h"
#include "sales/customerreports.h"
#include "server/servermethodsclient.h"
#include "server/session.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The window opens the main connection with one attempt; every failure is told once.
const CallOptions kPlainOpen{CallOptions::Open::Plain};

// Captions and value labels of the details group, top to bottom.
struct DetailRow {
    // Stored as UTF-8 and converted with fromUtf8 when the form row is added.
    const char* caption;
    // Object names of the value labels; setDetail finds them by these names, so they must match
    // the names used in onGridFocusedRowChanged.
    std::initializer_list<const char*> labels;
};

// Each entry becomes one form row with its labels stacked vertically; "Adres:", for example, gets
// three labels: adres1, adres2 and ilce.
const DetailRow kDetailRows[] = {
    {"CariKod:", {"carikod"}},      {"Cari Adı:", {"cariadi"}},   {"Yetkili:", {"yetkili"}},
    {"Özel Kod:", {"ozelkod"}},     {"Ana Grup:", {"anagrup"}},   {"Alt Grup:", {"altgrup"}},
    {"Adres:", {"adres1", "adres2", "ilce"}}, {"Telefon:", {"telefon1", "telefon2"}},
    {"Fax:", {"fax1", "fax2"}},     {"Gsm:", {"gsm"}},            {"Vergi D.:", {"vergi"}},
    {"E-mail:", {"email"}},         {"Bakiye:", {"bakiye"}},      {"İndirim %:", {"indirim"}},
    {"Vade (Gün):", {"vade"}},
};


} // namespace

CustomerChoiceDialog::CustomerChoiceDialog(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName("customerChoiceDialog");
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    m_customers = new ClientDataSet(this);
    m_customers->setObjectName("customers");
    m_calls = new CallsUnderWay(this);
    connect(m_calls, &CallsUnderWay::settled, this, &CustomerChoiceDialog::settled);
    // Must run after m_customers exists, because the grid is bound to it inside buildLayout.
    buildLayout();
}

CustomerChoiceDialog::~CustomerChoiceDialog() = default;

// Text sits under the icon so the counts written later by showBasketCount and showStateCounts
// appear below each symbol.
QToolButton* CustomerChoiceDialog::makeStateButton(const char* name, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(64, 60);
    b->setAutoRaise(true);
    return b;
}

void CustomerChoiceDialog::buildLayout()
{
    QStyle* st = style();
    listAllButton = makeStateButton("listAllButton", QStringLiteral("Tüm Carileri Listeler"));
    listAllButton->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Icon only, since no count is ever written to this button.
    listAllButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    inBasketButton = makeStateButton("inBasketButton", QStringLiteral("Sipariş sepetinde \r\nstok olan carileri listeler."));
    inBasketButton->setIcon(st->standardIcon(QStyle::SP_DriveHDIcon));
    receivedButton = makeStateButton("receivedButton", QStringLiteral("Yeni Alınan \r\nSiparişleri Listeler"));
    receivedButton->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
    approvedButton = makeStateButton("approvedButton", QStringLiteral("Onaylanan Siparişler"));
    approvedButton->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));
    seenButton = makeStateButton("seenButton", QStringLiteral("Görülen Siparişler"));
    seenButton->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    partlyPreparedButton = makeStateButton("partlyPreparedButton", QStringLiteral("Eksik Hazırlanan siparişler"));
    partlyPreparedButton->setIcon(st->standardIcon(QStyle::SP_MessageBoxWarning));
    preparedButton = makeStateButton("preparedButton", QStringLiteral("Hazırlanan Siparişler"));
    preparedButton->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    shippedButton = makeStateButton("shippedButton", QStringLiteral("Sevk Edilen Siparişler"));
    shippedButton->setIcon(st->standardIcon(QStyle::SP_ArrowForward));

    connect(listAllButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onListAllClicked);
    connect(inBasketButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onBasketsClicked);
    connect(receivedButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onReceivedClicked);
    connect(approvedButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onApprovedClicked);
    connect(seenButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onSeenClicked);
    connect(partlyPreparedButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onPartlyPreparedClicked);
    connect(preparedButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onPreparedClicked);
    connect(shippedButton, &QToolButton::clicked, this, &CustomerChoiceDialog::onShippedClicked);

    auto* picture = new QLabel(this);
    picture->setPixmap(st->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));

    searchBox = new QLineEdit(this);
    searchBox->setObjectName("searchBox");
    searchBox->setMinimumWidth(260);
    // Lets eventFilter take Return and Enter before the dialog sees them.
    searchBox->installEventFilter(this);
    searchBox->setValidator(new UpperCaseValidator(searchBox));

    auto* top = new QHBoxLayout;
    top->addWidget(listAllButton);
    for (QToolButton* b : {inBasketButton, receivedButton, approvedButton, seenButton, partlyPreparedButton, preparedButton, shippedButton})
        top->addWidget(b);
    top->addStretch();
    top->addWidget(picture);
    top->addWidget(searchBox);

    customerGrid = CreateCustomerGrid(this);
    customerGrid->setObjectName("customerGrid");
    customerGrid->setDataSet(m_customers);
    // The login record's ADI is fetched through a lambda each time it is invoked, instead of being
    // fixed at construction.
    RememberGridLayout(customerGrid, QStringLiteral("customerChoiceDialog/customerGrid"),
                       [this] { return m_session.loginRecord().ADI(); });
    connect(customerGrid, &DataGrid::focusedRowChanged, this,
            &CustomerChoiceDialog::onGridFocusedRowChanged);
    connect(customerGrid, &DataGrid::rowDoubleClicked, this, &CustomerChoiceDialog::onGridDoubleClicked);

    gridMenu = new NamedMenu(QStringLiteral("gridMenu"), this);
    gridMenu->addEntry(QStringLiteral("showBalancesEntry"), QStringLiteral("Bakiyelerini Göster"), [this] { onShowBalancesTriggered(); });
    gridMenu->addSeparator();
    gridMenu->addEntry(QStringLiteral("customerSummaryEntry"), QStringLiteral("Cari Özeti Göster"), [this] { onCustomerSummaryTriggered(); });
    gridMenu->addEntry(QStringLiteral("purchasesAndSalesEntry"), QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"),
                       [this] { onPurchasesAndSalesTriggered(); });
    gridMenu->addEntry(QStringLiteral("receivablesDueEntry"), QStringLiteral("Cari Toplu Alacak Vadeleri"),
                       [this] { onReceivablesDueTriggered(); });
    gridMenu->attachAsContextMenu(customerGrid->view());

    customerInfo = new QGroupBox(QStringLiteral("Cari Bilgileri"), this);
    customerInfo->setObjectName("customerInfo");
    auto* form = new QFormLayout(customerInfo);
    for (const DetailRow& row : kDetailRows) {
        auto* values = new QVBoxLayout;
        for (const char* name : row.labels) {
            auto* value = new QLabel(customerInfo);
            value->setObjectName(name);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setWordWrap(true);
            values->addWidget(value);
        }
        form->addRow(QString::fromUtf8(row.caption), values);
    }
    // Stays hidden until onGridFocusedRowChanged finds a focused customer.
    customerInfo->hide();

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splitter");
    splitter->addWidget(customerGrid);
    splitter->addWidget(customerInfo);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    chooseButton = new QPushButton(QStringLiteral("Seç"), this);
    chooseButton->setObjectName("chooseButton");
    cancelButton = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancelButton->setObjectName("cancelButton");
    for (QPushButton* b : {chooseButton, cancelButton}) {
        // Without auto-default, Enter cannot fire these buttons as the dialog default; this
        // matters because "Vazgeç" ends the process.
        b->setAutoDefault(false);
        b->setMinimumWidth(131);
    }
    connect(chooseButton, &QPushButton::clicked, this, &CustomerChoiceDialog::onChooseClicked);
    connect(cancelButton, &QPushButton::clicked, this, &CustomerChoiceDialog::onCancelClicked);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chooseButton);
    bottom->addStretch();
    bottom->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
}

void CustomerChoiceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placement runs after the base show, so this->screen() refers to the screen the window is
    // actually on.
    placeOnScreen();
    searchBox->setFocus();
}

// Insets the window by 50 pixels on every side of the screen's available area, but keeps it at
// least 200 pixels each way. Example: an area of 1920×1040 at (0,0) gives (50, 50, 1820, 940).
// Without any screen, the geometry is left alone.
void CustomerChoiceDialog::placeOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    setGeometry(area.left() + 50, area.top() + 50, qMax(area.width() - 100, 200), qMax(area.height() - 100, 200));
}

bool CustomerChoiceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            onSearchBoxKeyPressed(key);
            // Returning true consumes the key, so only Return and Enter are taken; every other key
            // reaches the line edit as usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A failed call leaves the previous text; a count below 1 clears the text, so an empty basket
// shows no number.
void CustomerChoiceDialog::showBasketCount()
{
    m_calls->startFrom(inBasketButton, CallTarget::CloneOf(m_session), kPlainOpen, [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.SepetSayisi(CopyLoginRecord(bilgi));
    }, [this](const CallResult<qint32>& count) {
        if (count)
            inBasketButton->setText(*count < 1 ? QString() : QString::number(*count));
    });
}

// One call fetches all six counters. An empty TusSonuclariVer answer still yields a
// default-constructed TTusSonuclari, and that is shown, because only a failed call returns early.
void CustomerChoiceDialog::showStateCounts()
{
    m_calls->startFrom(receivedButton, CallTarget::CloneOf(m_session), kPlainOpen, [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        TTusSonuclari counters;
        if (const auto answer = proxy.TusSonuclariVer(CopyLoginRecord(bilgi)))
            counters.copyFrom(*answer);
        return counters;
    }, [this](const CallResult<TTusSonuclari>& counters) {
        if (!counters)
            return;
        receivedButton->setText(QString::number(counters->Alindi()));
        approvedButton->setText(QString::number(counters->Onaylandi()));
        seenButton->setText(QString::number(counters->Goruldu()));
        partlyPreparedButton->setText(QString::number(counters->ParcaliHazirlandi()));
        preparedButton->setText(QString::number(counters->Hazirlandi()));
        shippedButton->setText(QString::number(counters->SevkEdildi()));
    });
}

// True while any list, count or report call tracked by m_calls is still running.
bool CustomerChoiceDialog::isBusy() const
{
    return m_calls->isBusy();
}

// Only U+0131 (dotless ı) is replaced, for example "kapı" becomes "kapi"; every other character,
// including the dotted capital İ, is kept.
QString CustomerChoiceDialog::replaceDotlessI(const QString& text)
{
    QString out = text;
    return out.replace(QChar(0x0131), QLatin1Char('i'));
}

void CustomerChoiceDialog::onSearchBoxKeyPressed(QKeyEvent* event)
{
    // A null event also runs the search, so the method can be called without a key.
    if (event && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    searchCustomers(searchBox);
    focusSearchBox();
}

void CustomerChoiceDialog::focusSearchBox()
{
    // Selecting all lets the next typing replace the previous search text.
    searchBox->selectAll();
    searchBox->setFocus();
}

void CustomerChoiceDialog::searchCustomers(QWidget* starter)
{
    // The text is trimmed after the replacement and captured by value, so the search uses what the
    // box held at the moment of the press.
    const QString aranan = replaceDotlessI(searchBox->text()).trimmed();
    showCustomers(starter, [aranan](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.CariAra(CopyLoginRecord(bilgi), aranan);
    });
}

void CustomerChoiceDialog::listCustomersByState(QWidget* starter, int code)
{
    showCustomers(starter, [code](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        // `code` is passed to CariSepetVer unchanged; the button handlers below supply 1 to 7.
        return proxy.CariSepetVer(CopyLoginRecord(bilgi), code);
    });
}

void CustomerChoiceDialog::showCustomers(QWidget* starter, CustomerFetch fetch)
{
    // The list asked for last is the one shown; a list that cannot be had, or
    // taken, leaves the previous one. A press on a control whose list is still
    // on its way asks nothing, and that list stays the one awaited.
    const quint64 request = m_listRequest + 1;
    const bool started = m_calls->startFrom(starter, CallTarget::CloneOf(m_session), kPlainOpen, std::move(fetch),
                                            [this, request](CallResult<DataTable> customers) {
        if (!customers || request != m_listRequest)
            return;
        FillDataSet(*m_customers, std::move(*customers));
        customerGrid->bestFit();
        if (customerGrid->rowCount() > 0)
            customerGrid->focusRow(customerGrid->dataSetRow(0));
        // Called directly, so the details follow the new list even when it is empty and no row was
        // focused.
        onGridFocusedRowChanged();
    });
    if (started)
        m_listRequest = request;
}

void CustomerChoiceDialog::onListAllClicked()
{
    // An empty search text is sent to CariAra to get the full list.
    searchBox->clear();
    searchCustomers(listAllButton);
    focusSearchBox();
}

void CustomerChoiceDialog::onBasketsClicked()
{
    listCustomersByState(inBasketButton, 1);
    // Only the basket handler returns focus to the search box; the handlers below do not.
    focusSearchBox();
}

void CustomerChoiceDialog::onReceivedClicked() { listCustomersByState(receivedButton, 2); }
void CustomerChoiceDialog::onApprovedClicked() { listCustomersByState(approvedButton, 3); }
void CustomerChoiceDialog::onSeenClicked() { listCustomersByState(seenButton, 4); }
void CustomerChoiceDialog::onPartlyPreparedClicked() { listCustomersByState(partlyPreparedButton, 5); }
void CustomerChoiceDialog::onPreparedClicked() { listCustomersByState(preparedButton, 6); }
void CustomerChoiceDialog::onShippedClicked() { listCustomersByState(shippedButton, 7); }

bool CustomerChoiceDialog::hasFocusedCustomer() const
{
    // The dataset's cursor follows the focused row; a list just replaced may
    // not have one yet.
    const int row = customerGrid->focusedRow();
    // A row of -1 (nothing focused) always counts as no customer.
    return row >= 0 && row == m_customers->currentRow();
}

std::optional<QVariant> CustomerChoiceDialog::focusedValue(const char* field) const
{
    if (!hasFocusedCustomer())
        return std::nullopt;
    // The value can still be an invalid QVariant, which is why callers check isValid().
    return customerGrid->focusedValue(QString::fromLatin1(field));
}

QString CustomerChoiceDialog::focusedText(const char* field) const
{
    const std::optional<QVariant> value = focusedValue(field);
    // Empty both when no customer is focused and when the field holds no value.
    return value && value->isValid() ? value->toString() : QString();
}

void CustomerChoiceDialog::setDetail(const char* label, const QString& text)
{
    // An unknown label name is silently ignored, so a misspelt name leaves a label stale instead
    // of failing.
    if (auto* l = customerInfo->findChild<QLabel*>(QString::fromLatin1(label)))
        l->setText(text);
}

void CustomerChoiceDialog::onGridFocusedRowChanged()
{
    if (!hasFocusedCustomer()) {
        customerInfo->hide();
        return;
    }
    customerInfo->show();
    // The slash is always present, for example an empty ILCE with IL "X" gives "/X".
    const auto joined = [this](const char* a, const char* b) { return focusedText(a) + '/' + focusedText(b); };
    setDetail("carikod", focusedText("CARIKOD"));
    setDetail("cariadi", focusedText("CARIADI"));
    setDetail("yetkili", focusedText("YETKILI"));
    setDetail("ozelkod", focusedText("OZELKOD"));
    setDetail("anagrup", focusedText("ANAGRUP"));
    setDetail("altgrup", focusedText("ALTGRUP"));
    setDetail("adres1", focusedText("ADRES1"));
    setDetail("adres2", focusedText("ADRES2"));
    setDetail("ilce", joined("ILCE", "IL"));
    setDetail("telefon1", focusedText("TEL1"));
    setDetail("telefon2", focusedText("TEL2"));
    setDetail("fax1", focusedText("FAX1"));
    setDetail("fax2", focusedText("FAX2"));
    setDetail("gsm", focusedText("GSM"));
    setDetail("vergi", joined("VERGIDAIRESI", "VERGINO"));
    setDetail("email", focusedText("EMAIL"));
    const std::optional<QVariant> balance = focusedValue("TLBAKIYE");
    // Without a valid balance, the label shows just a space followed by DURUM.
    const QString amount = balance && balance->isValid() ? FormatFloat(kMoneyFormat, balance->toDouble()) : QString();
    setDetail("bakiye", amount + ' ' + focusedText("DURUM"));
    setDetail("indirim", focusedText("INDIRIM"));
    setDetail("vade", focusedText("VADE"));
}

void CustomerChoiceDialog::chooseCustomer()
{
    const std::optional<QVariant> no = focusedValue("CARINO");
    if (!no || !no->isValid())
        return;
    bool ok = false;
    // CARINO must convert to an integer in 1..INT32_MAX; 0, negative numbers, text or 3000000000
    // are refused, and the dialog stays open with nothing chosen.
    const qlonglong carino = no->toLongLong(&ok);
    if (!ok || carino <= 0 || carino > std::numeric_limits<qint32>::max())
        return;
    m_session.chooseCustomer(qint32(carino), focusedText("CARIKOD"), focusedText("CARIADI"));
    done(QDialog::Accepted);
}

void CustomerChoiceDialog::onChooseClicked() { chooseCustomer(); }
void CustomerChoiceDialog::onGridDoubleClicked() { chooseCustomer(); }

void CustomerChoiceDialog::onCancelClicked()
{
    // "Vazgeç" does not reject the dialog; it hands over to processend::EndProcessNow(0).
    processend::EndProcessNow(0);
}

int CustomerChoiceDialog::focusedCustomerNumber() const
{
    const std::optional<QVariant> carino = focusedValue("CARINO");
    // toInt() also yields 0 on a failed conversion, so callers treat any value ≤ 0 as no customer.
    return carino && carino->isValid() ? carino->toInt() : 0;
}

void CustomerChoiceDialog::onCustomerSummaryTriggered()
{
    const int carino = focusedCustomerNumber();
    if (carino <= 0)
        return;
    // Uses report code 6 with the focused row's CARINO and SATICISI; cancelling the date prompt
    // starts nothing.
    if (const auto dates = AskReportDates(this, true))
        startReport({6, carino, focusedText("SATICISI"), dates->first, dates->second});
}

void CustomerChoiceDialog::onPurchasesAndSalesTriggered()
{
    // The focused row only gates the report and supplies SATICISI.
    if (focusedCustomerNumber() <= 0)
        return;
    // The login record's customer, not the row's.
    if (const auto dates = AskReportDates(this, false))
        startReport({7, m_session.loginRecord().CARINO(), focusedText("SATICISI"), dates->first, dates->second});
}

void CustomerChoiceDialog::onReceivablesDueTriggered()
{
    const TSonucBilgisi& loginRecord = m_session.loginRecord();
    // A login record with MusteriTipi() 1 passes its own ADI; any other type passes ".", and no
    // focused row is needed for this report.
    const QString saticiadi = loginRecord.MusteriTipi() == 1 ? loginRecord.ADI() : QStringLiteral(".");
    if (const auto dates = AskReportDates(this, true))
        startReport({6, 0, saticiadi, dates->first, dates->second});
}
void CustomerChoiceDialog::startReport(const PdfReportRequest& request)
{
    // begin() is counted only when FetchPdfReport accepts the request, and the callback's end()
    // balances it, so isBusy() covers the report.
    if (FetchPdfReport(m_session, this, request, [this](const QString&) { m_calls->end(); }))
        m_calls->begin();
}

void CustomerChoiceDialog::onShowBalancesTriggered()
{
    const std::optional<QVariant> carino = focusedValue("CARINO");
    if (!carino || !carino->isValid())
        return;
    // The grid is passed as the widget for the balances window.
    ShowCustomerBalances(m_session, customerGrid, carino->toInt());
}
