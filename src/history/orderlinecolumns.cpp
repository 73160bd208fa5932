/*
 * Builds the column tables for three order-line grids from static rows of field, caption,
 * visibility, a number and an optional display kind. The detail table is used as written. The
 * balances table gets state icons on its DURUM field. The all-orders table starts from the
 * balances table and reworks the discount columns, so it keeps the icons. Each function returns a
 * fresh table, so a caller may change its copy freely.
 */
#include "history/orderlinecolumns.h"

#include "frame/stockstateicons.h"

namespace {

// Short aliases so two rows fit on each line of the tables below.
constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
constexpr auto kText = DisplayKind::Text;
constexpr auto kCentred = DisplayKind::CentredText;
constexpr auto kWrapped = DisplayKind::WrappedText;

// The lines of one order.
const ColumnRow kOrderDetail[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", kShown, 1},  {"SIRANO", "", kHidden, 0},
    {"SIPARISNO", "Sipariş No", kOffered, 0},        {"CARINO", "", kHidden, 0},
    {"TARIH", "Tarih", kOffered, 1},                 {"AKTAR", "", kHidden, 0},
    {"STOKNO", "", kHidden, 0},                      {"BARKOD", "Barkod", kShown, 2},
    {"FINISHKOD", "FinishKod", kShown, 2},           {"OEMNO", "OEMNo", kShown, 2},
    {"STOKADI", "Stok Açıklama", kShown, 3, kWrapped}, {"MIKTAR", "Miktar", kShown, 1},
    {"BIRIMFIYAT", "Birim Fiyat", kShown, 1},        {"TUTAR", "Tutar", kShown, 1},
    {"INDIRIMYAZI", "İn.Oranı%", kShown, 2, kCentred}, {"INDIRIMORANI1", "İn.Oranı%", kOffered, 1},
    {"INDIRIMORANI2", "", kOffered, 1},              {"INDIRIMORANI3", "", kOffered, 1},
    {"INDIRIMORANI4", "", kOffered, 1},              {"INDIRIMTUTAR", "İndirim Tutar", kHidden, 1},
    {"NETBIRIMFIYAT", "Net Fiyat", kShown, 1},       {"KDV", "", kShown, 1},
    {"VERGITUTARI", "Vergi Tutarı", kShown, 1},      {"NETTUTAR", "Net Tutar", kShown, 1},
    {"KUR", "Kur", kOffered, 1},                     {"KURTL", "", kHidden, 1},
    {"VERENIDNO", "", kHidden, 1},                   {"SAAT", "Saat", kOffered, 1},
    {"TESLIMID", "", kHidden, 1},                    {"KARGOID", "", kHidden, 1},
    {"ACIKLAMA", "Açıklama", kOffered, 1},           {"IDNO", "", kHidden, 1},
    {"VERENSIRANO", "", kHidden, 1},                 {"VEREN", "Veren", kShown, 1},
    {"CARIKOD", "Cari Kod", kHidden, 1},             {"CARIADI", "Cari Adı", kHidden, 1},
    {"OEM1", "", kOffered, 1},                       {"OEM2", "", kOffered, 1},
    {"OEM3", "", kOffered, 1},                       {"OEM4", "", kOffered, 1},
    {"STOK_STOKNO", "", kHidden, 1},                 {"URETICIKODU", "", kHidden, 1},
    {"DIGERADI", "", kOffered, 1},                   {"DPKOD", "", kOffered, 1},
    {"MARKA", "Marka", kOffered, 1},                 {"MODEL", "Model", kOffered, 1},
    {"ANAGRUP", "Ana Grup", kOffered, 1},            {"OZELKOD", "Özel Kod", kOffered, 1},
    {"PKOD", "", kOffered, 1},                       {"TESLIM", "", kHidden, 0},
    {"KARGO", "", kHidden, 0},                       {"TESLIMEDILEN", "Teslim Edilen", kShown, 1},
    {"KALAN", "Kalan Bakiye", kShown, 1},
};

// The open balances: the order lines not yet delivered. Every order line of a
// customer is the same table with the first discount rate as its one discount
// column (AllOrdersColumns).
const ColumnRow kBalances[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", kShown, 1},  {"SIRANO", "", kHidden, 0},
    {"SIPARISNO", "Sipariş No", kHidden, 0},         {"TARIH", "Tarih", kOffered, 1},
    {"AKTAR", "", kHidden, 0},                       {"STOKNO", "", kHidden, 0},
    {"BARKOD", "Barkod", kShown, 2},                 {"FINISHKOD", "FinishKod", kShown, 2},
    {"OEMNO", "OEMNo", kShown, 2},                   {"STOKADI", "Stok Açıklama", kShown, 3, kWrapped},
    {"MIKTAR", "Miktar", kShown, 1},                 {"BIRIMFIYAT", "Birim Fiyat", kShown, 1},
    {"ILKFIYAT", "İlk Fiyat", kHidden, 1},           {"TUTAR", "Tutar", kShown, 1},
    {"INDIRIMYAZI", "İn.Oranı%", kShown, 2, kCentred}, {"INDIRIMORANI1", "İn.Oranı%", kOffered, 1},
    {"INDIRIMORANI2", "", kOffered, 1},              {"INDIRIMORANI3", "", kOffered, 1},
    {"INDIRIMORANI4", "", kOffered, 1},              {"INDIRIMTUTAR", "İndirim Tutar", kHidden, 1},
    {"NETBIRIMFIYAT", "Net Fiyat", kShown, 1},       {"KDV", "", kShown, 1},
    {"VERGITUTARI", "Vergi Tutarı", kShown, 1},      {"NETTUTAR", "Net Tutar", kShown, 1},
    {"KUR", "Kur", kOffered, 1},                     {"KURTL", "", kHidden, 1},
    {"VERENIDNO", "", kHidden, 1},                   {"SAAT", "Saat", kOffered, 1},
    {"TESLIMID", "", kHidden, 1},                    {"KARGOID", "", kHidden, 1},
    {"ACIKLAMA", "Açıklama", kOffered, 1},           {"IDNO", "", kHidden, 1},
    {"VERENSIRANO", "", kHidden, 1},                 {"VEREN", "Veren", kShown, 1},
    {"CARIKOD", "Cari Kod", kHidden, 1},             {"CARIADI", "Cari Adı", kHidden, 1},
    {"OEM1", "", kOffered, 1},                       {"OEM3", "", kOffered, 1},
    {"OEM2", "", kOffered, 1},                       {"OEM4", "", kOffered, 1},
    {"STOK_STOKNO", "", kHidden, 1},                 {"URETICIKODU", "", kHidden, 1},
    {"DIGERADI", "", kOffered, 1},                   {"DPKOD", "", kOffered, 1},
    {"MARKA", "Marka", kOffered, 1},                 {"MODEL", "Model", kOffered, 1},
    {"ANAGRUP", "Ana Grup", kOffered, 1},            {"OZELKOD", "Özel Kod", kOffered, 1},
    {"PKOD", "", kOffered, 1},                       {"TESLIM", "", kHidden, 0},
    {"KARGO", "", kHidden, 0},                       {"TESLIMEDILEN", "Teslim Edilen", kShown, 1},
    {"KALAN", "Kalan Bakiye", kShown, 1},            {"STOKHAR_NO", "", kHidden, 0},
    {"ELDEKI", "Eldeki", kHidden, 1},                {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
    {"ALINANSIPARIS", "", kHidden, 1},               {"VERILENSIPARIS", "", kHidden, 1},
};

// Takes the table by value and returns the changed copy; any DURUM column gets the stock state
// icons, and a table without one comes back unchanged.
ColumnTable WithStateIcons(ColumnTable table)
{
    for (ColumnSpec& spec : table)
        if (spec.field == QLatin1String("DURUM"))
            UseStockStateIcons(spec);
    return table;
}

} // namespace

ColumnTable OrderDetailColumns()
{
    // The detail rows have no DURUM field, so no icons are needed here.
    return MakeColumnTable(kOrderDetail);
}

ColumnTable BalanceColumns()
{
    // Compared with the detail rows, the balance rows drop CARINO, hide SIPARISNO without offering
    // it, and add ILKFIYAT, STOKHAR_NO, ELDEKI, DURUM, ALINANSIPARIS and VERILENSIPARIS.
    return WithStateIcons(MakeColumnTable(kBalances));
}

ColumnTable AllOrdersColumns()
{
    // Starting from the balances keeps their icon set-up on DURUM.
    ColumnTable table = BalanceColumns();
    // No discount text, no fourth rate; the first rate shown, centred.
    std::erase_if(table, [](const ColumnSpec& spec) {
        // INDIRIMYAZI and INDIRIMORANI4 are removed outright, not just hidden, so they cannot be
        // offered to the user.
        return spec.field == QLatin1String("INDIRIMYAZI") || spec.field == QLatin1String("INDIRIMORANI4");
    });
    // Example: INDIRIMORANI1 arrives as hidden-but-offered plain text and leaves shown and
    // centred, so it becomes the one visible discount column.
    for (ColumnSpec& spec : table) {
        if (spec.field == QLatin1String("INDIRIMORANI1")) {
            spec.visibility = ColumnVisibility::Shown;
            spec.display = DisplayKind::CentredText;
        } else if (spec.field == QLatin1String("INDIRIMORANI2") || spec.field == QLatin1String("INDIRIMORANI3")) {
            // The second and third rates become hidden and are no longer offered.
            spec.visibility = ColumnVisibility::HiddenNotOffered;
        }
    }
    return table;
}
