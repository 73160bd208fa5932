/*
 * Builds the customer list grid of the sales screens: CreateCustomerGrid makes a DataGrid, sets
 * its header and row heights and its footer, and gives it the fixed column table below; no data
 * set is attached here.
 */
#include "sales/customergrid.h"

#include "platform/grid/datagrid.h"

namespace {

// Eleven of the 37 fields are kShown; CARINO is kept among the kHidden ones while CARIKOD and
// CARIADI are shown.
constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kHidden = ColumnVisibility::HiddenOffered;

// No captions: the headers show the field names.
const ColumnRow kCustomerColumns[] = {
    {"CARINO", "", kHidden},         {"CARIKOD", "", kShown},        {"CARIADI", "", kShown},
    {"SATICISI", "", kShown},        {"TLBAKIYE", "", kShown},       {"DURUM", "", kShown},
    {"OZELKOD", "", kHidden},        {"KOD1", "", kHidden},          {"KOD2", "", kHidden},
    {"KOD3", "", kHidden},           {"KOD4", "", kHidden},          {"KOD5", "", kHidden},
    {"TEL1", "", kHidden},           {"TEL2", "", kHidden},          {"ILCE", "", kHidden},
    {"IL", "", kHidden},             {"GSM", "", kHidden},           {"SEPET", "", kShown},
    {"YETKILI", "", kHidden},        {"INDIRIM", "", kHidden},       {"VADE", "", kHidden},
    {"VADEKONTROLGUN", "", kHidden}, {"VADEKONTROLAY", "", kHidden}, {"VERGIDAIRESI", "", kHidden},
    {"VERGINO", "", kHidden},        {"ADRES1", "", kHidden},        {"ADRES2", "", kHidden},
    {"ANAGRUP", "", kHidden},        {"ALTGRUP", "", kHidden},       {"FAX1", "", kHidden},
    {"FAX2", "", kHidden},           {"EMAIL", "", kHidden},         {"ALINDI", "", kShown},
    {"ONAYLANDI", "", kShown},       {"GORULDU", "", kShown},        {"HAZIRLANDI", "", kShown},
    {"PARCALIHAZIRLANDI", "", kShown}};

} // namespace

DataGrid* CreateCustomerGrid(QWidget* parent)
{
    auto* grid = new DataGrid(parent);
    GridOptions options;
    options.headerHeight = 40;
    options.rowHeight = 24;
    options.showFooter = true;
    grid->setOptions(options);
    grid->setColumns(MakeColumnTable(kCustomerColumns));
    // A Count summary under CARIKOD puts the number of listed rows in the footer, which showFooter
    // above makes visible.
    grid->setFooterSummaries({FooterSummary{QStringLiteral("CARIKOD"), FooterSummary::Kind::Count}});
    return grid;
}
