// The grid's main-thread work on a large stock list: attaching 50,000 rows
// (sorting by the remaining stock, footer count and sum), a header filter, the
// distinct values of a filter list, and the spreadsheet export of every row.
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 50000;

// The appends below fill columns by a running index c, so they depend on the fields being added in
// this order: 8 texts, then 6 doubles, then DURUM and Y, 16 in all.
DataTable LargeStockTable()
{
    DataTable t;
    auto add = [&](const char* name, FieldType type) {
        FieldDef d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        d.size = 60;
        if (type == FieldType::Double)
            d.displayFormat = QString::fromLatin1(kMoneyFormat);
        return t.addField(d);
    };
    const char* texts[] = {"BARKOD", "ADI", "MARKA", "MODEL", "FINISHKOD", "OEM1", "OEM2", "INDIRIMYAZI"};
    for (const char* n : texts)
        add(n, FieldType::WideString);
    const char* money[] = {"KALAN", "FIYAT", "NETFIYAT", "KDVDAHIL", "LISTEFIYAT1", "KAMPFIYAT"};
    for (const char* n : money)
        add(n, FieldType::Double);
    add("DURUM", FieldType::Int32);
    add("Y", FieldType::Int32);
    t.reserveRows(kRows);
    const char* makes[] = {"ARDEN", "KORVA", "TELMA", "OSKAR", "VIRO"};
    for (int r = 0; r < kRows; ++r) {
        int c = 0;
        for (int i = 0; i < 8; ++i) {
            // Column 2 is MARKA, cycling through five makes, so KORVA (r % 5 == 1) matches 10,000
            // rows. Every other text carries its row number, for example r = 7, i = 1 gives "ADI-7
            // FREN BALATA".
            const QString text = i == 2 ? QString::fromLatin1(makes[r % 5])
                                        : QStringLiteral("%1-%2 FREN BALATA").arg(texts[i]).arg(r);
            t.column(c++).appendText(text.toStdString());
        }
        for (int i = 0; i < 6; ++i)
            t.column(c++).appendDouble((r * 7919 % 100000) / 100.0 + i);
        t.column(c++).appendInt(r % 7);
        t.column(c++).appendInt(r % 2);
    }
    return t;
}

ColumnTable StockColumns()
{
    ColumnTable cols;
    for (const char* f : {"DURUM", "BARKOD", "ADI", "MARKA", "MODEL", "FINISHKOD", "OEM1", "OEM2", "KALAN",
                          "LISTEFIYAT1", "KAMPFIYAT", "Y", "INDIRIMYAZI", "NETFIYAT", "KDVDAHIL"}) {
        ColumnSpec c;
        c.field = QString::fromLatin1(f);
        c.caption = c.field;
        cols.push_back(c);
    }
    // Indices 0, 2, 8 and 11 point at DURUM, ADI, KALAN and Y in the list above, so reordering the
    // list must move these indices with it.
    cols[0].display = DisplayKind::Icon;
    cols[2].display = DisplayKind::WrappedText;
    // KALAN is hidden but still sorted descending, so every attach pays for that sort.
    cols[8].visibility = ColumnVisibility::HiddenNotOffered;
    cols[8].sort = Qt::DescendingOrder;
    cols[11].display = DisplayKind::YesNoIcon;
    return cols;
}

struct Setup {
    const DataTable table = LargeStockTable();
    ClientDataSet dataSet;
    DataGrid grid;
    Setup()
    {
        // The dataset is filled and the columns and footers are set before the grid is attached,
        // so the first attach already sorts and sums all rows.
        dataSet.setData(table);
        grid.setColumns(StockColumns());
        grid.setFooterSummaries({{QStringLiteral("OEM1"), FooterSummary::Kind::Count},
                                 {QStringLiteral("NETFIYAT"), FooterSummary::Kind::Sum}});
        grid.setDataSet(&dataSet);
        grid.resize(1366, 700);
        grid.show();
        // Lets the show and first paint finish before any benchmark starts timing.
        QApplication::processEvents();
    }
};

Setup& Shared()
{
    // Left to the end of the process: widgets must not outlive the application object.
    static Setup* setup = new Setup;
    // Every benchmark shares this one grid, so each one has to leave it unfiltered for the next.
    return *setup;
}

// The continuation of a load: the grid re-attached to a refilled dataset.
void BM_ReattachAfterLoad(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        // The detach and the refill are not timed; only the reattach and its paint are.
        state.PauseTiming();
        s.grid.detach();
        s.dataSet.setData(s.table);
        state.ResumeTiming();
        s.grid.reattach();
        QApplication::processEvents(); // the first paint
    }
    state.counters["rows"] = s.grid.rowCount();
}
BENCHMARK(BM_ReattachAfterLoad)->Unit(benchmark::kMillisecond);

void BM_HeaderFilter(benchmark::State& state)
{
    Setup& s = Shared();
    const int marka = s.grid.columnIndex(QStringLiteral("MARKA"));
    for (auto _ : state) {
        s.grid.setColumnFilter(marka, QStringLiteral("KORVA"));
        // Clearing the filter makes each iteration filter all 50,000 rows again.
        s.grid.clearFilter();
    }
}
BENCHMARK(BM_HeaderFilter)->Unit(benchmark::kMillisecond);

void BM_FilterValues(benchmark::State& state)
{
    Setup& s = Shared();
    const int adi = s.grid.columnIndex(QStringLiteral("ADI"));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.grid.filterValues(adi));
}
BENCHMARK(BM_FilterValues)->Unit(benchmark::kMillisecond);

void BM_ExportAllRows(benchmark::State& state)
{
    Setup& s = Shared();
    QTemporaryDir dir;
    // Each iteration overwrites the same file; the temporary directory is removed when dir goes
    // out of scope.
    for (auto _ : state)
        ExportGridToSpreadsheet(s.grid, dir.filePath(QStringLiteral("stok.xlsx")));
}
BENCHMARK(BM_ExportAllRows)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
