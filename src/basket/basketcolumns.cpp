/*
 * Declares the basket grid's columns as one constant table and turns it into a ColumnTable. Each
 * row gives a field name, a caption, a visibility, a number and an optional display kind. After
 * the table is built, the DURUM column gets the stock-state icons.
 */
#include "basket/basketcolumns.h"

#include "frame/stockstateicons.h"

namespace {

// Short aliases for the four ColumnVisibility values keep each row of the table on one line.
constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kFixed = ColumnVisibility::ShownNotOffered;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
constexpr auto kText = DisplayKind::Text;

// Rows stay in display order, and every row with an empty caption is hidden or offered, never
// shown. The SEC caption must stay equal to kSelectionCaption, since a double click is recognised
// by that caption.
const ColumnRow kBasketColumns[] = {
    {"SEC", "Seç", kFixed, 1, DisplayKind::CheckBox},
    {"VERILISTARIHI", "Sipariş Tarihi", kShown, 1},
    {"SIRANO", "", kHidden, 0},
    {"SIPARISNO", "Sipariş No", kOffered, 0},
    {"CARINO", "", kHidden, 0},
    {"TARIH", "Tarih", kOffered, 1},
    {"AKTAR", "", kHidden, 0},
    {"STOKNO", "", kHidden, 0},
    {"BARKOD", "Barkod", kShown, 2},
    {"FINISHKOD", "FinishKod", kShown, 2},
    {"OEMNO", "OEMNo", kShown, 2},
    {"STOKADI", "Stok Açıklama", kShown, 3, DisplayKind::WrappedText},
    {"MIKTAR", "Miktar", kShown, 1},
    {"BIRIMFIYAT", "Birim Fiyat", kShown, 1},
    {"TUTAR", "Tutar", kShown, 1},
    {"INDIRIMYAZI", "İndirim Oran", kShown, 2, DisplayKind::CentredText},
    {"INDIRIMORANI1", "İndirim Oranı %", kHidden, 1},
    {"INDIRIMORANI2", "", kHidden, 1},
    {"INDIRIMORANI3", "", kHidden, 1},
    {"INDIRIMTUTAR", "İndirim Tutar", kHidden, 1},
    {"NETBIRIMFIYAT", "Net Fiyat", kShown, 1},
    {"KDV", "", kOffered, 1},
    {"VERGITUTARI", "Vergi Tutarı", kShown, 1},
    {"NETTUTAR", "Net Tutar", kShown, 1},
    {"KUR", "Kur", kOffered, 1},
    {"KURTL", "", kHidden, 1},
    {"VERENIDNO", "", kHidden, 1},
    {"SAAT", "Saat", kOffered, 1},
    {"TESLIMID", "", kHidden, 1},
    {"KARGOID", "", kHidden, 1},
    {"ACIKLAMA", "Açıklama", kOffered, 1},
    {"IDNO", "", kHidden, 1},
    {"VERENSIRANO", "", kHidden, 1},
    {"VEREN", "Veren", kShown, 1},
    {"CARIKOD", "Cari Kod", kHidden, 1},
    {"CARIADI", "Cari Adı", kHidden, 1},
    {"OEM1", "", kOffered, 1},
    {"OEM2", "", kOffered, 1},
    {"OEM3", "", kOffered, 1},
    {"OEM4", "", kOffered, 1},
    {"STOK_STOKNO", "", kHidden, 1},
    {"URETICIKODU", "", kHidden, 1},
    {"DIGERADI", "", kOffered, 1},
    {"DPKOD", "", kOffered, 1},
    {"MARKA", "Marka", kOffered, 1},
    {"MODEL", "Model", kOffered, 1},
    {"ANAGRUP", "Ana Grup", kOffered, 1},
    {"OZELKOD", "Özel Kod", kOffered, 1},
    {"PKOD", "", kOffered, 1},
    {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
    {"KALAN", "Kalan", kHidden, 1, kText},
    {"INDIRIMORANI4", "", kOffered, 0},
};

} // namespace

ColumnTable BasketColumns()
{
    ColumnTable table = MakeColumnTable(kBasketColumns);
    // The constant rows carry only text and enums, so the icons are attached to the built spec,
    // found by field name.
    for (ColumnSpec& spec : table)
        if (spec.field == QLatin1String("DURUM"))
            UseStockStateIcons(spec);
    return table;
}
