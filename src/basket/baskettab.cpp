#include "basket/baskettab.h"

#include "basket/basketcolumns.h"
#include "basket/basketlines.h"
#include "basket/baskettotals.h"
#include "basket/orderpanel.h"
#include "basket/quickorder.h"
#include "basket/quickorderwindow.h"
#include "basket/quotewindow.h"
#include "catalogue/quantityrule.h"
#include "frame/datasetutils.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/gridexport.h"
#include "platform/widgets/messagedialog.h"
#include "platform/widgets/namedmenu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

BasketTab::BasketTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent)
{
    m_lines = new BasketLines(session(), window(), this);
    connect(m_lines, &BasketLines::basketChanged, this, [this] { LoadBasket(); });
    GridOptions options;
    options.wholeRowSelection = false; // the focused column decides what a change does
    options.focusRectangle = false;
    options.headerHeight = 40;
    options.rowHeight = 40;
    options.showFooter = true;
    setUpGrid(QStringLiteral("cxGrid2"), QStringLiteral("sepet"), BasketColumns(), options,
              {{QStringLiteral("VERILISTARIHI"), FooterSummary::Kind::Count},
               {QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
               {QStringLiteral("NETTUTAR"), FooterSummary::Kind::Sum}});
    grid()->view()->setObjectName(QStringLiteral("cxGridDBTableView1"));
    fitColumnsOnResize(FitOnResize::WhileEnabled); // cxGrid2Resize
    setRuledGrid(RuledGrid::Basket);
    connect(grid(), &DataGrid::rowDoubleClicked, this, &BasketTab::cxGridDBTableView1DblClick);

    NamedMenu* menu = createContextMenu(QStringLiteral("PopupMenu1"));
    menu->addEntry(QStringLiteral("Deitir1"), QStringLiteral("Satır Değiştir"), [this] { Deitir1Click(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("SatrSil1"), QStringLiteral("Satır Sil"), [this] { SatrSil1Click(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("HepsiniSil1"), QStringLiteral("Hepsini Sil"), [this] { HepsiniSil1Click(); });

    auto* strip = new QWidget(page());
    strip->setObjectName(QStringLiteral("panelsec"));
    strip->setFixedHeight(41);
    Button4 = new QPushButton(QStringLiteral("Hepsini Seç"), strip);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Seçimleri Kaldır"), strip);
    Button5->setObjectName(QStringLiteral("Button5"));
    hizliSiparis = new QPushButton(QStringLiteral("Hızlı Sipariş"), strip);
    hizliSiparis->setObjectName(QStringLiteral("hizliSiparis"));
    teklifHazirla = new QPushButton(QStringLiteral("Teklif Hazırla"), strip);
    teklifHazirla->setObjectName(QStringLiteral("teklifHazirla"));
    teklifHazirla->setAccessibleDescription(QStringLiteral("Sepetteki parçalardan müşteriniz için fiyat teklifi"));
    for (QPushButton* button : {Button4, Button5, hizliSiparis, teklifHazirla})
        button->setFixedWidth(150);
    lbluyarbakiye = new QLabel(strip);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 2, 4, 2);
    stripRow->addWidget(Button4);
    stripRow->addWidget(Button5);
    stripRow->addWidget(hizliSiparis);
    stripRow->addWidget(teklifHazirla);
    stripRow->addWidget(lbluyarbakiye, 1);
    connect(Button4, &QPushButton::clicked, this, &BasketTab::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &BasketTab::Button5Click);
    connect(hizliSiparis, &QPushButton::clicked, this, &BasketTab::hizliSiparisClick);
    connect(teklifHazirla, &QPushButton::clicked, this, &BasketTab::teklifHazirlaClick);

    m_order = new OrderPanel(session(), *dataSet(), window(), page());
    connect(m_order, &OrderPanel::basketChanged, this, [this] { LoadBasket(); });
    connect(m_order, &OrderPanel::exportRequested, this, &BasketTab::Button2Click);

    auto* column = static_cast<QVBoxLayout*>(page()->layout());
    column->addWidget(strip);
    column->addWidget(m_order);
}

BasketTab::~BasketTab() = default;

void BasketTab::hizliSiparisClick()
{
    QuickOrderWindow quickOrder(session(), window());
    follow(quickOrder.order());
    quickOrder.exec();
}

void BasketTab::teklifHazirlaClick()
{
    const ClientDataSet& sepet = *dataSet();
    std::vector<QuoteLine> lines;
    std::vector<bool> selected;
    const int sec = sepet.fieldIndex(QStringLiteral("SEC"));
    for (int row = 0; row < sepet.recordCount(); ++row) {
        const std::optional<BasketLine> line = ReadReporting([&] { return BasketLineAt(sepet.data(), row); });
        if (!line)
            return;
        lines.push_back(QuoteLineOf(*line));
        selected.push_back(sec < 0 || sepet.value(row, sec).toInt() != 0);
    }
    if (lines.empty()) {
        ShowMessageDialog(QStringLiteral("Sepette teklife konacak parça yok."), MsgDlgType::Information, mbOK, mbOK);
        return;
    }
    QuoteWindow quote(session(), std::move(lines), std::move(selected), window());
    quote.exec();
}

void BasketTab::follow(QuickOrder& order)
{
    connect(&order, &QuickOrder::basketChanged, this, [this] { LoadBasket(); });
}

void BasketTab::OpenFromList(const StockItem& item, List kind)
{
    if (!dataSet()->isActive() && !LoadBasket())
        return;
    if (const std::optional<int> sirano = lineOfItem(item.stokNo)) {
        EditBasketLine(*sirano);
        return;
    }
    switch (kind) {
    case List::StockList:
        m_lines->AddFromStockList(item);
        break;
    case List::NewProducts:
        m_lines->AddFromNewList(item);
        break;
    case List::Campaign:
        m_lines->AddFromCampaignList(item);
        break;
    }
}

void BasketTab::EditBasketLine(int sirano)
{
    // Read once, before the dialog: a reload meanwhile must not change what is sent.
    if (const std::optional<BasketLine> basketLine = line(sirano))
        m_lines->EditBasketLine(*basketLine);
}

bool BasketTab::Reorder(const std::vector<OrderedLine>& orderLines)
{
    if (m_reorder || orderLines.empty())
        return false;
    std::vector<QuickOrder::OrderedItem> items;
    for (const OrderedLine& line : orderLines) {
        // Whole pieces within the dialog's limits, as any line of the basket.
        items.push_back({line.stokNo, line.barkod, line.stokAdi, qBound(kMinQuantity, qRound(line.miktar), kMaxQuantity)});
    }
    m_reorder = new QuickOrder(session(), this);
    follow(*m_reorder);
    connect(m_reorder, &QuickOrder::lookUpFinished, this, [this] {
        if (m_reorder && !m_reorder->isAdding() && !m_reorder->addToBasket())
            finishReorder(); // nothing found to add
    });
    connect(m_reorder, &QuickOrder::addFinished, this, &BasketTab::finishReorder);
    m_reorder->addOrderedItems(items);
    return true;
}

std::optional<BasketLine> BasketTab::line(int sirano) const
{
    const ClientDataSet& sepet = *dataSet();
    const int column = sepet.fieldIndex(QStringLiteral("SIRANO"));
    for (int row = 0; column >= 0 && row < sepet.recordCount(); ++row) {
        if (sepet.value(row, column).toInt() == sirano)
            return ReadReporting([&] { return BasketLineAt(sepet.data(), row); });
    }
    return std::nullopt;
}

std::optional<int> BasketTab::lineOfItem(int stokNo) const
{
    const ClientDataSet& sepet = *dataSet();
    const int item = sepet.fieldIndex(QStringLiteral("STOKNO"));
    const int sirano = sepet.fieldIndex(QStringLiteral("SIRANO"));
    for (int row = 0; item >= 0 && sirano >= 0 && row < sepet.recordCount(); ++row) {
        if (sepet.value(row, item).toInt() == stokNo)
            return sepet.value(row, sirano).toInt();
    }
    return std::nullopt;
}

void BasketTab::finishReorder()
{
    QuickOrder* reorder = m_reorder;
    m_reorder = nullptr;
    reorder->deleteLater();
    QStringList missing, failed;
    for (const QuickOrderEntry& entry : reorder->entries()) {
        const QString item = QStringLiteral("%1 %2").arg(entry.line.code, entry.wantedName).trimmed();
        if (entry.state == QuickOrderState::NotFound)
            missing << item;
        else if (entry.state != QuickOrderState::Added)
            failed << QStringLiteral("%1: %2").arg(item, QuickOrderStateText(entry));
    }
    if (reorder->count(QuickOrderState::Added) == 0)
        LoadBasket();
    activate();
    if (!missing.isEmpty() || !failed.isEmpty()) {
        QString text;
        if (!missing.isEmpty())
            text += QStringLiteral("Artık satılmayan ürünler sepete eklenemedi:\r\n") + missing.join(QStringLiteral("\r\n"));
        if (!failed.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
                    QStringLiteral("Eklenemeyen satırlar:\r\n") + failed.join(QStringLiteral("\r\n"));
        ShowMessageDialog(text, MsgDlgType::Warning, mbOK, mbOK);
    }
    emit reorderFinished();
}

void BasketTab::shown()
{
    CariBakiyeUyariBak();
    LoadBasket();
    m_order->LoadDeliveryAndCargoKinds();
}

void BasketTab::CustomerChanged()
{
    lbluyarbakiye->clear();
    CariBakiyeUyariBak();
    LoadBasket();
}

bool BasketTab::LoadBasket()
{
    const bool loaded = CallServer(CallTarget::CloneOf(session()), {},
                                   [this](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
                                       FillDataSet(*dataSet(), proxy.SepetVer2(bilgi.CARINO()));
                                   })
                            .ok();
    if (!loaded)
        return false; // the lines stay as they were
    setCountCaption(dataSet()->recordCount());
    ComputeBasketTotals();
    FitBasketColumns();
    return true;
}

void BasketTab::ComputeBasketTotals()
{
    m_order->totals()->showTotals(::ComputeBasketTotals(*dataSet()));
}

void BasketTab::FitBasketColumns()
{
    fitColumnsToScreen();
}

bool BasketTab::UpdateLineSelection(int sirano, int flag)
{
    // Whatever went wrong is told: a line whose tick the server did not take
    // would otherwise be ordered (or left out) unseen.
    return CallServer(CallTarget::CloneOf(session()), {},
                      [&](TServerMethods1Client& proxy) { proxy.SepetSecimGuncelle(sirano, flag); })
        .ok();
}

bool BasketTab::SetSelection(int row, int flag)
{
    ClientDataSet& sepet = *dataSet();
    const auto setFlag = [&](int value) {
        sepet.moveTo(row);
        sepet.edit();
        sepet.setFieldValue(QStringLiteral("SEC"), value);
        sepet.post();
    };
    sepet.moveTo(row);
    const int before = int(sepet.fieldByName(QStringLiteral("SEC")).asInteger());
    setFlag(flag);
    if (UpdateLineSelection(int(sepet.fieldByName(QStringLiteral("SIRANO")).asInteger()), flag))
        return true;
    setFlag(before); // the tick goes back to what the server holds
    return false;
}

void BasketTab::SelectAll(int flag)
{
    ClientDataSet& sepet = *dataSet();
    if (DataSetHasRows(sepet) && sepet.findField(QStringLiteral("SEC")) && sepet.findField(QStringLiteral("SIRANO")))
        for (int row = 0; row < sepet.recordCount(); ++row) {
            if (!SetSelection(row, flag))
                break; // told once; the lines after it stay as they were
        }
    ComputeBasketTotals();
    focusSearchBox();
}

void BasketTab::Button4Click()
{
    SelectAll(1);
}

void BasketTab::Button5Click()
{
    SelectAll(0);
}

void BasketTab::cxGridDBTableView1DblClick()
{
    Deitir1Click();
}

void BasketTab::Deitir1Click()
{
    const std::optional<QVariant> sirano = focusedValue(QStringLiteral("SIRANO"));
    if (!sirano || !sirano->isValid())
        return;
    ClientDataSet& sepet = *dataSet();
    if (!sepet.locate(QStringLiteral("SIRANO"), *sirano))
        return;
    const int column = grid()->focusedColumn();
    const bool selectionCell = column >= 0 && grid()->columns()[size_t(column)].caption == kSelectionCaption;
    if (!selectionCell) {
        EditBasketLine(sirano->toInt());
        return;
    }
    const int flag = sepet.fieldByName(QStringLiteral("SEC")).asInteger() == 0 ? 1 : 0;
    SetSelection(sepet.currentRow(), flag);
    ComputeBasketTotals();
}

void BasketTab::SatrSil1Click()
{
    const std::optional<QVariant> sirano = focusedValue(QStringLiteral("SIRANO"));
    if (!sirano || !sirano->isValid() || !dataSet()->locate(QStringLiteral("SIRANO"), *sirano))
        return;
    if (ShowMessageDialog(QStringLiteral("Satırı silmek istiyor musunuz "), MsgDlgType::Confirmation, mbYes | mbNo,
                          mbNo) != mrYes)
        return;
    const ClientDataSet& sepet = *dataSet();
    const QString line = sepet.fieldByName(QStringLiteral("BARKOD")).asString() + QStringLiteral("-")
        + sepet.fieldByName(QStringLiteral("STOKADI")).asString();
    const bool deleted = CallServer(CallTarget::MainOf(session()), {},
                                    [&](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
                                        proxy.SepetSatirSil(CopyLoginRecord(bilgi), sirano->toInt(), line);
                                    })
                             .ok();
    if (!deleted)
        return;
    LoadBasket();
    ShowMessageDialog(QStringLiteral("Satır silindi !"), MsgDlgType::Information, mbOK, mbOK);
}

void BasketTab::HepsiniSil1Click()
{
    if (!DataSetHasRows(*dataSet()))
        return;
    if (ShowMessageDialog(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), MsgDlgType::Confirmation,
                          mbYes | mbNo, mbNo) != mrYes)
        return;
    const bool deleted = CallServer(CallTarget::MainOf(session()), {},
                                    [](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
                                        proxy.SepetHepsiniSil(CopyLoginRecord(bilgi));
                                    })
                             .ok();
    if (!deleted)
        return;
    ShowMessageDialog(QStringLiteral("Sepet Silindi !"), MsgDlgType::Information, mbOK, mbOK);
    LoadBasket();
}

void BasketTab::Button2Click()
{
    SaveGridAsSpreadsheet(*grid(), window());
}

void BasketTab::CariBakiyeUyariBak()
{
    Async([target = CallTarget::CloneOf(session())] {
        return CallServer(target, CallOptions::Quiet(), [](TServerMethods1Client& proxy, const TSonucBilgisi& bilgi) {
            return proxy.CariVadeGunGecmismiBul(bilgi.CARINO());
        });
    })->Await([this](CallResult<QString> warning) {
        if (!warning && warning.failure().kind() == CallFailure::Kind::NotOpened)
            return; // no connection: the label keeps its text
        lbluyarbakiye->setText(warning ? *warning : QString()); // a failed call clears it
        emit overdueWarningShown();
    }, this);
}
