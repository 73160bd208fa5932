/*
 * Turns one row of a dataset packet into a plain basket value: a stock item, a basket line or a
 * line of an earlier order. RowReader reads each field by its column name and throws
 * MissingFieldError when the table has no such column, so a row yields either a fully read value
 * or nothing. optionalValue is the only read that accepts a missing column. OrderedLinesOf reads
 * every row through OrderedLineAt. MissingFieldError keeps the field's name, and text() builds the
 * user's message from it.
 */
#include "server/basketitems.h"

#include "platform/dataset/datatable.h"

namespace {

// The values of one row, each field looked up by name; a field the packet
// lacks is an error, never an empty value.
class RowReader {
public:
    // Holds a reference to the table, so the reader must not outlive it; each At function uses it
    // only inside its own body.
    RowReader(const DataTable& table, int row) : m_table(table), m_row(row) {}

    QVariant value(const char* name) const
    {
        const int column = m_table.indexOf(QString::fromLatin1(name));
        // The column is checked before the row, so a missing column throws even when the row is
        // out of range.
        if (column < 0)
            throw MissingFieldError(QString::fromLatin1(name));
        // A row outside 0..rowCount()-1 reads as a null QVariant, which text, number and whole
        // turn into an empty string, 0.0 and 0.
        return m_row >= 0 && m_row < m_table.rowCount() ? m_table.column(column).value(m_row) : QVariant();
    }
    // A field only some packets carry: null where the packet lacks it.
    QVariant optionalValue(const char* name) const
    {
        // Checking the column first means value() cannot throw here: an absent column gives a null
        // QVariant instead of an error.
        return m_table.indexOf(QString::fromLatin1(name)) >= 0 ? value(name) : QVariant();
    }
    QString text(const char* name) const { return value(name).toString(); }
    double number(const char* name) const { return value(name).toDouble(); }
    // Read as a 64-bit integer and then narrowed to qint32; a value that is not numeric converts
    // to 0.
    qint32 whole(const char* name) const { return qint32(value(name).toLongLong()); }

private:
    const DataTable& m_table;
    int m_row;
};

} // namespace

// The std::exception message carries the field name as a std::string; m_field keeps the QString
// for text().
MissingFieldError::MissingFieldError(const QString& field)
    : std::runtime_error("missing field " + field.toStdString()), m_field(field)
{
}

QString MissingFieldError::text() const
{
    // The field name goes into the %1 slot, in quotes.
    return QStringLiteral("Sunucudan gelen listede \"%1\" alanı yok; satır kullanılamadı.").arg(m_field);
}

StockItem StockItemAt(const DataTable& list, int row)
{
    const RowReader r(list, row);
    // Fields are read in this order, and the first missing column throws before anything is
    // returned.
    StockItem item;
    item.stokNo = r.whole("STOK_STOKNO");
    item.barkod = r.text("BARKOD");
    item.adi = r.text("ADI");
    item.marka = r.text("MARKA");
    item.model = r.text("MODEL");
    item.finishKod = r.text("FINISHKOD");
    item.kdv = r.number("KDV");
    item.fiyat = r.number("FIYAT");
    item.ind1 = r.number("IND1");
    item.ind2 = r.number("IND2");
    item.ind3 = r.number("IND3");
    item.ind4 = r.number("IND4");
    item.indirimYazi = r.text("INDIRIMYAZI");
    item.netFiyat = r.number("NETFIYAT");
    item.kdvDahil = r.number("KDVDAHIL");
    item.k = r.whole("K");
    item.durum = r.optionalValue("DURUM"); // the new-products list shows no state
    return item;
}

BasketLine BasketLineAt(const DataTable& basket, int row)
{
    const RowReader r(basket, row);
    BasketLine line;
    line.sirano = r.whole("SIRANO");
    line.stokNo = r.whole("STOKNO");
    line.barkod = r.text("BARKOD");
    line.stokAdi = r.text("STOKADI");
    line.marka = r.text("MARKA");
    line.model = r.text("MODEL");
    line.finishKod = r.text("FINISHKOD");
    line.miktar = r.number("MIKTAR");
    line.birimFiyat = r.number("BIRIMFIYAT");
    // The basket packet names the discount rates INDIRIMORANI1 to 4, where the stock packet uses
    // IND1 to 4; both fill ind1 to ind4.
    line.ind1 = r.number("INDIRIMORANI1");
    line.ind2 = r.number("INDIRIMORANI2");
    line.ind3 = r.number("INDIRIMORANI3");
    line.ind4 = r.number("INDIRIMORANI4");
    line.indirimYazi = r.text("INDIRIMYAZI");
    line.indirimTutar = r.number("INDIRIMTUTAR");
    line.netBirimFiyat = r.number("NETBIRIMFIYAT");
    line.kdv = r.number("KDV");
    return line;
}

OrderedLine OrderedLineAt(const DataTable& orderLines, int row)
{
    const RowReader r(orderLines, row);
    OrderedLine line;
    // Only the four fields that re-ordering needs are read; any other columns are ignored.
    line.stokNo = r.whole("STOKNO");
    line.barkod = r.text("BARKOD");
    line.stokAdi = r.text("STOKADI");
    line.miktar = r.number("MIKTAR");
    return line;
}

std::vector<OrderedLine> OrderedLinesOf(const DataTable& orderLines)
{
    std::vector<OrderedLine> lines;
    lines.reserve(size_t(orderLines.rowCount()));
    // Lines keep the packet's row order, and the first row with a missing column throws, so the
    // lines collected so far are dropped.
    for (int row = 0; row < orderLines.rowCount(); ++row)
        lines.push_back(OrderedLineAt(orderLines, row));
    return lines;
}
