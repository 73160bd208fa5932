/*
 * Lets the dealer pick one of several stock items that share a code. MatchedItemColumns describes
 * the grid's columns and MatchedItemRows turns the candidates into a DataTable. Its hidden SIRA
 * column holds each candidate's position in the vector. MatchChoiceWindow shows those rows, and on
 * "Seç" or a double click it stores the focused row's SIRA in m_chosen and accepts. The caller
 * then uses chosen() as an index into the same vector it passed in.
 */
#include "basket/matchchoice.h"

#include "basket/quickorder.h"
#include "frame/datasetutils.h"
#include "frame/stockstateicons.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datatable.h"

#include <QPushButton>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;

// DURUM is listed first so that MatchedItemColumns can give it the stock-state icons through
// table.front(). SIRA is hidden and not offered, so the dealer never sees the positions.
const ColumnRow kChoiceColumns[] = {
    {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
    {"BARKOD", "Barkod", kShown, 2},
    {"ADI", "Açıklama", kShown, 4, DisplayKind::WrappedText},
    {"MARKA", "Marka", kShown, 2},
    {"NETFIYAT", "Net Fiyatı", kShown, 2},
    {"SIRA", "", kHidden},
};

} // namespace

ColumnTable MatchedItemColumns()
{
    ColumnTable table = MakeColumnTable(kChoiceColumns);
    // front() is DURUM only because kChoiceColumns lists it first, so reordering that array would
    // move the icons to another column.
    UseStockStateIcons(table.front());
    return table;
}

DataTable MatchedItemRows(const std::vector<StockItem>& items)
{
    // The fields are added in the order the loop fills them by index (0 to 5), so column(n) must
    // stay in step with the nth addField. An empty vector gives the six fields and no rows.
    DataTable table;
    table.addField(QStringLiteral("DURUM"), FieldType::Int32);
    table.addField(QStringLiteral("BARKOD"), FieldType::WideString);
    table.addField(QStringLiteral("ADI"), FieldType::WideString);
    table.addField(QStringLiteral("MARKA"), FieldType::WideString);
    table.addField(QStringLiteral("NETFIYAT"), FieldType::Double);
    table.addField(QStringLiteral("SIRA"), FieldType::Int32);
    int place = 0;
    for (const StockItem& each : items) {
        table.column(0).appendValue(each.durum);
        table.column(1).appendValue(each.barkod);
        table.column(2).appendValue(each.adi);
        table.column(3).appendValue(each.marka);
        table.column(4).appendValue(each.netFiyat);
        // SIRA counts 0, 1, 2 and so on in the vector's order, so the third candidate gets 2. The
        // choice then depends on this value and not on where the row stands in the grid.
        table.column(5).appendValue(place++);
    }
    return table;
}

MatchChoiceWindow::MatchChoiceWindow(Session& session, const QString& code, const std::vector<StockItem>& candidates,
                                     QWidget* parent)
    : GridWindow(session, QStringLiteral("matchChoiceWindow"), QStringLiteral("Eşleşme Seçimi: %1").arg(code), parent)
{
    GridOptions options;
    options.rowHeight = 36;
    setUpGrid(QStringLiteral("matchGrid"), QStringLiteral("secim"), MatchedItemColumns(), options);
    dataSet()->setData(MatchedItemRows(candidates));
    SetFloatDisplayFormats(*dataSet());
    grid()->focusRow(0);
    QPushButton* chooseButton = addButton(QStringLiteral("chooseButton"), QStringLiteral("Seç"));
    connect(chooseButton, &QPushButton::clicked, this, &MatchChoiceWindow::onChooseClicked);
    connect(grid(), &DataGrid::rowDoubleClicked, this, [this](int) { onChooseClicked(); });
    resize(760, 360);
}

void MatchChoiceWindow::onChooseClicked()
{
    // With no focused row, or an invalid value, the window stays open and m_chosen stays -1.
    const std::optional<QVariant> place = grid()->focusedValue(QStringLiteral("SIRA"));
    if (!place || !place->isValid())
        return;
    m_chosen = place->toInt();
    accept();
}
