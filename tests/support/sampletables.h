#pragma once

#include "platform/dataset/datatable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtMath>
#include <QVariant>
#include <initializer_list>
#include <utility>

// Builds small tables for dataset and codec tests: one field per (name, type),
// then rows of QVariants in field order (an invalid QVariant is null).
inline DataTable makeTable(std::initializer_list<std::pair<const char*, FieldType>> fields,
                           std::initializer_list<std::initializer_list<QVariant>> rows)
{
    DataTable table;
    for (const auto& [name, type] : fields) {
        FieldDef def;
        def.name = QString::fromUtf8(name);
        def.type = type;
        if (fieldClassOf(type) == FieldClass::String)
            def.size = 40;
        table.addField(def);
    }
    for (const auto& row : rows) {
        int c = 0;
        for (const QVariant& v : row)
            table.column(c++).appendValue(v);
    }
    return table;
}

// Every field type once, three rows, nulls in the last row.
inline DataTable allKindsTable()
{
    return makeTable(
        {{"STOKNO", FieldType::Int32}, {"ADET", FieldType::Int16}, {"BUYUK", FieldType::Int64},
         {"ORAN", FieldType::Single}, {"FIYAT", FieldType::Double}, {"TUTAR", FieldType::Currency},
         {"KDVTUTAR", FieldType::BCD}, {"STOKADI", FieldType::WideString}, {"KOD", FieldType::AnsiString},
         {"AKTIF", FieldType::Boolean}, {"TARIH", FieldType::Date}, {"SAAT", FieldType::Time},
         {"KAYITZAMANI", FieldType::DateTime}, {"DEGISIM", FieldType::TimeStamp}},
        {
            {7, 3, qlonglong(9000000000LL), 0.5, 1234.5, 99.99, 18.18, QStringLiteral("Fren balatası ÇĞİÖŞÜ"),
             QStringLiteral("FB-100"), true, QDate(2026, 12, 11), QTime(14, 5, 0),
             QDateTime(QDate(2026, 12, 11), QTime(14, 5, 0, 250)), QDateTime(QDate(1999, 1, 2), QTime(0, 0))},
            {-8, -32768, qlonglong(-1), -0.25, 0.1, -5.0, 0.0, QStringLiteral("\"tırnak\" \\ \n\t"),
             QString(), false, QDate(1900, 1, 1), QTime(23, 59, 59, 999),
             QDateTime(QDate(2000, 2, 29), QTime(0, 0)), QDateTime(QDate(2026, 1, 1), QTime(12, 0))},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        });
}

// One item of a stock, new-products or campaign packet; the prices the list
// shows follow from the list price, the first rate and the VAT rate.
struct StockPacketRow {
    int stokNo;
    const char* barkod;
    const char* adi;
    double fiyat;
    double ind1 = 0;
    double kdv = 20;
    int durum = 1;
    const char* marka = "ARDEN";
    const char* oem1 = "";
    int k = 0;
    double kalan = 0;
};

// A packet with every field the basket reads of an item, and the search's
// own columns, one row per item.
inline DataTable StockPacket(std::initializer_list<StockPacketRow> rows)
{
    DataTable table = makeTable(
        {{"DURUM", FieldType::Int32}, {"OEM1", FieldType::WideString}, {"BARKOD", FieldType::WideString},
         {"ADI", FieldType::WideString}, {"STOK_STOKNO", FieldType::Int32}, {"FINISHKOD", FieldType::WideString},
         {"MARKA", FieldType::WideString}, {"MODEL", FieldType::WideString}, {"KALAN", FieldType::Double},
         {"KDV", FieldType::Double}, {"LISTEFIYAT1", FieldType::Double}, {"KAMPFIYAT", FieldType::Double},
         {"FIYAT", FieldType::Double}, {"K", FieldType::Int32}, {"INDIRIMYAZI", FieldType::WideString},
         {"IND1", FieldType::Double}, {"IND2", FieldType::Double}, {"IND3", FieldType::Double},
         {"IND4", FieldType::Double}, {"NETFIYAT", FieldType::Double}, {"KDVDAHIL", FieldType::Double}},
        {});
    for (const StockPacketRow& r : rows) {
        const double net = qRound64(r.fiyat * (100 - r.ind1)) / 100.0;
        const QVariantList values{r.durum, QString::fromUtf8(r.oem1), QString::fromUtf8(r.barkod),
                                  QString::fromUtf8(r.adi), r.stokNo, QStringLiteral("F%1").arg(r.stokNo),
                                  QString::fromUtf8(r.marka), QStringLiteral("Genel"), r.kalan, r.kdv, r.fiyat,
                                  r.k ? r.fiyat : 0.0, r.fiyat, r.k,
                                  r.ind1 > 0 ? QString::number(r.ind1) : QString(), r.ind1, 0.0, 0.0, 0.0, net,
                                  qRound64(net * (100 + r.kdv)) / 100.0};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}
