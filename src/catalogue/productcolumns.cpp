/*
 * Builds the column tables of the new-products and campaign grids from rows of field, caption,
 * visibility, a number and a display kind. Both tables share the stock list's code fields. The
 * new-products table shows plain text with list, campaign, net and KDV-included prices. The
 * campaign table wraps its text and adds a picture, a new mark and a state icon.
 */
#include "catalogue/productcolumns.h"

#include "frame/stockstateicons.h"

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
constexpr auto kText = DisplayKind::Text;
constexpr auto kCentred = DisplayKind::CentredText;

// Here FIYAT is only offered, under a caption of its own, while LISTEFIYAT1 and KAMPFIYAT are
// shown. INDIRIMYAZI shows the discount and INDIRIM stays hidden.
const ColumnRow kNewProducts[] = {
    {"OEM1", "Oem1", kOffered, 2, kText},
    {"OEM2", "Oem2", kOffered, 2, kText},
    {"OEM3", "Oem3", kOffered, 2, kText},
    {"BARKOD", "Barkod", kShown, 2, kText},
    {"ADI", "Açıklama", kShown, 3, kText},
    {"OEM4", "Oem4", kOffered, 2, kText},
    {"STOK_STOKNO", "", kHidden, 1, kText},
    {"FINISHKOD", "Finish Kod", kShown, 2, kText},
    {"URETICIKODU", "Üretici Kod", kOffered, 2, kText},
    {"BARKOD_BARKODNO", "", kHidden, 1, kText},
    {"DIGERADI", "Diğer Adı", kOffered, 3, kText},
    {"DPKOD", "", kHidden, 2, kText},
    {"OEMNO", "Oem No", kOffered, 2, kText},
    {"BIRIM", "Birim", kShown, 1, kText},
    {"MARKA", "Marka", kShown, 2, kText},
    {"MODEL", "Model", kShown, 2, kText},
    {"ANAGRUP", "Ana Grup", kOffered, 2, kText},
    {"OZELKOD", "Özel Kod", kOffered, 2, kText},
    {"KALAN", "", kHidden, 1, kText},
    {"PKOD", "", kHidden, 1, kText},
    {"KDV", "", kOffered, 1, kText},
    {"ALINANSIPARIS", "", kHidden, 1, kText},
    {"VERILENSIPARIS", "", kHidden, 1, kText},
    {"FIYAT", "Liste Fiyatı2", kOffered, 2, kText},
    {"K", "Kampanyalı", kShown, 1, DisplayKind::YesMark},
    {"LISTEFIYAT1", "Liste Fiyatı", kShown, 2, kText},
    {"KAMPFIYAT", "Kampanyalı Fiyatı", kShown, 2, kText},
    {"INDIRIMYAZI", "Indirim Oran", kShown, 2, kCentred},
    {"INDIRIM", "İndirim Oran", kHidden, 1, kText},
    {"NETFIYAT", "Net Fiyatı", kShown, 2, kText},
    {"KDVDAHIL", "KDV Dahil Fiyat", kShown, 2, kText},
};

// Text columns wrap here.
constexpr auto kWrapped = DisplayKind::WrappedText;

// Here ESKIFIYAT is the list price and FIYAT the campaign price, and both are shown.
const ColumnRow kCampaign[] = {
    {"OEM1", "Oem1", kOffered, 2, kWrapped},
    {"OEM2", "Oem2", kOffered, 2, kWrapped},
    {"OEM3", "Oem3", kOffered, 2, kWrapped},
    {"BARKOD", "Barkod", kShown, 2, kWrapped},
    {"ADI", "Açıklama", kShown, 3, kWrapped},
    {"OEM4", "Oem4", kOffered, 2, kWrapped},
    {"STOK_STOKNO", "", kHidden, 1, kWrapped},
    {"RESIM", "Resim", kShown, 1, DisplayKind::PictureIcon},
    {"FINISHKOD", "Finish Kod", kShown, 2, kWrapped},
    {"URETICIKODU", "Üretici Kod", kOffered, 2, kWrapped},
    {"BARKOD_BARKODNO", "", kHidden, 1, kWrapped},
    {"DIGERADI", "Diğer Adı", kOffered, 3, kWrapped},
    {"DPKOD", "", kHidden, 2, kWrapped},
    {"OEMNO", "Oem No", kOffered, 2, kWrapped},
    {"BIRIM", "Birim", kShown, 1, kWrapped},
    {"MARKA", "Marka", kShown, 2, kWrapped},
    {"MODEL", "Model", kShown, 2, kWrapped},
    {"ANAGRUP", "Ana Grup", kOffered, 2, kWrapped},
    {"OZELKOD", "Özel Kod", kOffered, 2, kWrapped},
    {"KALAN", "", kHidden, 1, kWrapped},
    {"PKOD", "", kHidden, 1, kWrapped},
    {"KDV", "", kOffered, 1, kWrapped},
    {"ALINANSIPARIS", "", kHidden, 1, kWrapped},
    {"VERILENSIPARIS", "", kHidden, 1, kWrapped},
    {"ESKIFIYAT", "Liste Fiyatı", kShown, 2, kWrapped},
    {"FIYAT", "Kampanyalı Fiyatı", kShown, 2, kWrapped},
    {"Y", "Yeni", kShown, 1, DisplayKind::YesNoIcon},
    {"K", "Kampanyalı", kShown, 1, DisplayKind::YesNoIcon},
    {"INDIRIM", "İndirim Oran", kHidden, 1, kWrapped},
    {"INDIRIMYAZI", "İndirim Oran", kShown, 2, kCentred},
    {"NETFIYAT", "Net Fiyatı", kShown, 2, kWrapped},
    {"KDVDAHIL", "KDV Dahil Fiyat", kShown, 2, kWrapped},
    {"DURUM", "Durum", kShown, 1, DisplayKind::Icon},
};

} // namespace

ColumnTable NewProductsColumns()
{
    return MakeColumnTable(kNewProducts);
}

ColumnTable CampaignColumns()
{
    ColumnTable table = MakeColumnTable(kCampaign);
    // DURUM is found by its field, so its icons follow it wherever it stands; only the campaign
    // table has one.
    for (ColumnSpec& spec : table)
        if (spec.field == QLatin1String("DURUM"))
            UseStockStateIcons(spec);
    return table;
}
