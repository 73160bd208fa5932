/*
 * Defines the stock grid's columns and the price summary that its narrow layout draws. The four
 * price columns are wide-only and not offered to the user. A last, field-less, custom-drawn column
 * is narrow-only, so the window's width decides which of the two shows the prices. StockColumns
 * attaches the state icons, a descending sort on KALAN, and the summary's paint and text
 * functions. Both functions build their text through StockPriceSummary, which joins PriceLine
 * results.
 */
#include "catalogue/stockcolumns.h"

#include "frame/stockstateicons.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/gridstyle.h"

#include <QPainter>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
// The price columns follow the window's width (layoutStockColumns), not the user.
constexpr auto kByWidth = ColumnVisibility::HiddenNotOffered;
constexpr auto kWrapped = DisplayKind::WrappedText;
constexpr auto kWide = WidthLayout::WideOnly;

// The summary row must stay last, because StockColumns finds it with table.back().
const ColumnRow kStockColumns[] = {
    {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
    {"OEM1", "Oem1", kOffered, 2, kWrapped, 80},
    {"OEM2", "Oem2", kOffered, 2, kWrapped, 70},
    {"OEM3", "Oem3", kOffered, 2, kWrapped, 70},
    {"BARKOD", "Barkod", kShown, 2, kWrapped},
    {"ADI", "Açıklama", kShown, 3, kWrapped},
    {"OEM4", "Oem4", kOffered, 2, kWrapped},
    {"STOK_STOKNO", "", kHidden, 1, kWrapped},
    {"FINISHKOD", "Finish Kod", kShown, 2, kWrapped},
    {"URETICIKODU", "Üretici Kod", kOffered, 2, kWrapped},
    {"RESIM", "Resim", kShown, 1, DisplayKind::PictureIcon},
    {"BARKOD_BARKODNO", "", kHidden, 1, kWrapped},
    {"DIGERADI", "Diğer Adı", kOffered, 3, kWrapped},
    {"DPKOD", "", kHidden, 2, kWrapped},
    {"OEMNO", "Oem No", kOffered, 2, kWrapped},
    {"BIRIM", "Birim", kOffered, 1, kWrapped},
    {"MARKA", "Marka", kShown, 2, kWrapped},
    {"MODEL", "Model", kShown, 2, kWrapped},
    {"ANAGRUP", "Ana Grup", kOffered, 2, kWrapped},
    {"OZELKOD", "Özel Kod", kOffered, 2, kWrapped, 60},
    {"KALAN", "", kHidden, 1, kWrapped},
    {"PKOD", "", kHidden, 1, kWrapped},
    {"KDV", "", kOffered, 1, kWrapped},
    {"ALINANSIPARIS", "", kHidden, 1, kWrapped},
    {"VERILENSIPARIS", "", kHidden, 1, kWrapped},
    {"LISTEFIYAT1", "Liste Fiyatı", kByWidth, 2, kWrapped, 0, kWide},
    {"KAMPFIYAT", "Kampanyalı Fiyat", kByWidth, 2, kWrapped, 0, kWide},
    {"FIYAT", "Liste Fiyatı", kOffered, 2, kWrapped},
    {"Y", "Yeni", kShown, 1, DisplayKind::YesNoIcon},
    {"K", "Kampanyalı", kShown, 1, DisplayKind::YesNoIcon},
    {"INDIRIMYAZI", "İndirim Oran", kShown, 2, DisplayKind::CentredText},
    {"NETFIYAT", "Net Fiyatı", kByWidth, 2, kWrapped, 0, kWide},
    {"KDVDAHIL", "KDV Dahil Fiyat", kByWidth, 3, kWrapped, 0, kWide},
    // The row's prices as one summary, drawn by the program on narrow windows.
    {"", "Fiyat Bilgisi", kByWidth, 2, DisplayKind::CustomDrawn, 150, WidthLayout::NarrowOnly},
};

// "Label: 1.234,50" for a price, the label alone when the row has none.
QString PriceLine(const ClientDataSet& dataSet, int row, const char* field, const char* label)
{
    // Each line is the label, then the price in kMoneyFormat when the field exists and is not
    // null, then CRLF.
    QString line = QString::fromUtf8(label);
    const int column = dataSet.fieldIndex(QString::fromLatin1(field));
    if (column >= 0 && !dataSet.isNull(row, column))
        line += FormatFloat(QString::fromLatin1(kMoneyFormat), dataSet.value(row, column).toDouble());
    return line + QStringLiteral("\r\n");
}

double PriceOf(const ClientDataSet& dataSet, int row, const char* field)
{
    // A missing field or a null value counts as 0, which StockPriceSummary reads as no campaign
    // price.
    const int column = dataSet.fieldIndex(QString::fromLatin1(field));
    return column >= 0 && !dataSet.isNull(row, column) ? dataSet.value(row, column).toDouble() : 0.0;
}

} // namespace

ColumnTable StockColumns(std::function<bool()> campaignPriceShown)
{
    ColumnTable table = MakeColumnTable(kStockColumns);
    for (ColumnSpec& spec : table) {
        if (spec.field == QLatin1String("DURUM"))
            UseStockStateIcons(spec);
        if (spec.field == QLatin1String("KALAN"))
            spec.sort = Qt::DescendingOrder; // most in stock first
    }
    ColumnSpec& summary = table.back();
    // An empty predicate means the campaign price is always wanted. The predicate is asked on
    // every paint and text call, so a change shows at the next repaint.
    auto campaign = [shown = std::move(campaignPriceShown)] { return !shown || shown(); };
    summary.paint = [campaign](QPainter& painter, const GridCell& cell) {
        PaintStockPriceSummary(painter, cell, campaign());
    };
    summary.text = [campaign](const ClientDataSet& dataSet, int row) {
        // The text form drops the trailing CRLF.
        return StockPriceSummary(dataSet, row, campaign()).trimmed();
    };
    return table;
}

QString StockPriceSummary(const ClientDataSet& dataSet, int row, bool withCampaignPrice)
{
    QString text = PriceLine(dataSet, row, "LISTEFIYAT1", "Liste Fiyatı: ");
    // The campaign line appears only when it is wanted and above 0; for example, a null or 0
    // KAMPFIYAT leaves three lines.
    if (withCampaignPrice && PriceOf(dataSet, row, "KAMPFIYAT") > 0)
        text += PriceLine(dataSet, row, "KAMPFIYAT", "Kampanyalı Fiyat: ");
    text += PriceLine(dataSet, row, "NETFIYAT", "NetFiyat: ");
    text += PriceLine(dataSet, row, "KDVDAHIL", "KDV li Fiyat: ");
    return text;
}

void PaintStockPriceSummary(QPainter& painter, const GridCell& cell, bool withCampaignPrice)
{
    // The row's own stripe, so the cell matches the cells beside it whatever
    // order the grid shows the rows in.
    const GridStyle style = cell.style ? *cell.style : GridStyle::standard();
    painter.fillRect(cell.rect, style.rowBackground(cell.viewRow, cell.selected));
    // The background is painted before this check, so a cell without a valid row is still striped,
    // just empty.
    if (!cell.dataSet || cell.row < 0 || cell.row >= cell.dataSet->recordCount())
        return;
    QString text = StockPriceSummary(*cell.dataSet, cell.row, withCampaignPrice);
    // Every PriceLine ends in CRLF, so after turning them into LF the text ends with exactly one
    // break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.chop(1); // the last line break would push the lines off centre
    painter.setPen(cell.selected ? style.selectedText : style.text);
    // The text is right aligned and vertically centred, inset 10 pixels from each side.
    painter.drawText(cell.rect.adjusted(10, 0, -10, 0), int(Qt::AlignRight | Qt::AlignVCenter), text);
}
