/*
 * Writes the grid's shown columns and every dataset row to an xlsx workbook with libxlsxwriter.
 * ExportRowOrder sets the row order from the grid's sort and grouping, and WriteCell turns each
 * field value into a typed spreadsheet cell. Workbook owns the library handles and turns library
 * errors into GridExportError. The file is first written under a .part name and is renamed over
 * the target only once it has closed without error. SaveGridAsSpreadsheet wraps all of this with
 * the save dialog and the error message.
 */
#include "platform/grid/gridexport.h"

#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/gridfilter.h"
#include "platform/widgets/filedialogs.h"
#include "platform/widgets/messagedialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kMaxCellText = 32767; // characters a spreadsheet cell holds

bool IsPlaceholder(QChar c)
{
    // These are the characters that belong to a number pattern: the 0 and # placeholders, the
    // grouping comma and the decimal point.
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

QString Quoted(const QString& literal)
{
    // An empty literal gives no quotes at all, so a section without a prefix or suffix adds
    // nothing.
    if (literal.isEmpty())
        return {};
    QString escaped = literal;
    // Inner double quotes are backslash-escaped before the literal is wrapped in quotes.
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString NumberSection(const QString& section)
{
    // Splits a section into a literal prefix, a number running from the first to the last
    // placeholder, and a literal suffix. For the section 0.00 kg the number is 0.00 and the result
    // is 0.00" kg".
    const qsizetype first = std::find_if(section.begin(), section.end(), IsPlaceholder) - section.begin();
    qsizetype last = first;
    for (qsizetype i = first; i < section.size(); ++i)
        if (IsPlaceholder(section[i]))
            last = i + 1;
    // A section with no placeholder becomes one quoted literal.
    if (first >= section.size())
        return Quoted(section);
    const QString number = section.mid(first, last - first);
    const qsizetype point = number.indexOf(u'.');
    const QString integer = point < 0 ? number : number.left(point);
    // Commas after the decimal point are dropped.
    const QString decimals = point < 0 ? QString() : number.mid(point + 1).remove(u',');
    const int zeros = int(integer.count(u'0'));
    QString core;
    // With grouping, the integer part is rebuilt as #,### with its zeros filled in from the right.
    // #,##0 has one zero and stays #,##0, while 0,000 has four zeros and stays 0,000.
    if (integer.contains(u',')) {
        core = QStringLiteral("#,###");
        for (int z = 0, pos = int(core.size()) - 1; z < zeros && pos >= 0; --pos)
            if (core[pos] == u'#') {
                core[pos] = u'0';
                ++z;
            }
        if (zeros > 3)
            core = QString(zeros - 3, u'0') + core.mid(1);
    } else {
        // Without grouping only the number of zeros survives, and a pattern with no zero keeps a
        // single #. For example, #0 becomes 0.
        core = zeros > 0 ? QString(zeros, u'0') : QStringLiteral("#");
    }
    if (!decimals.isEmpty())
        core += u'.' + decimals;
    return Quoted(section.left(first)) + core + Quoted(section.mid(last));
}

lxw_datetime ToSpreadsheetTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Milliseconds are carried as the fractional part of the seconds field.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

bool InSpreadsheetRange(const QDate& date)
{
    // Dates outside the years 1900 to 9999 are not written as spreadsheet dates; WriteCell writes
    // their display text instead.
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

class Workbook {
public:
    explicit Workbook(const QString& fileName) : m_fileName(fileName)
    {
        // Rows are written in order, so the sheet streams to disk instead of piling up.
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        // Throws when the file cannot be created. All rows then go to the first worksheet.
        m_book = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
        if (!m_book)
            throw GridExportError(QStringLiteral("Dosya oluşturulamadı: %1").arg(fileName));
        m_sheet = workbook_add_worksheet(m_book, nullptr);
    }
    ~Workbook()
    {
        // Closes a book that was never closed explicitly, as after an exception, without checking
        // the result.
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_worksheet* sheet() const { return m_sheet; }

    lxw_format* numberFormat(const QString& pattern)
    {
        // Formats are cached by pattern, so each distinct pattern is added to the workbook only
        // once.
        auto it = m_formats.find(pattern);
        if (it != m_formats.end())
            return it->second;
        lxw_format* format = workbook_add_format(m_book);
        format_set_num_format(format, pattern.toUtf8().constData());
        m_formats.emplace(pattern, format);
        return format;
    }

    lxw_format* bold()
    {
        // The bold format for the captions is created on first use.
        if (!m_bold) {
            m_bold = workbook_add_format(m_book);
            format_set_bold(m_bold);
        }
        return m_bold;
    }

    void check(lxw_error error) const
    {
        // Each worksheet write in this file goes through here, so any failure aborts the export
        // with the library's message.
        if (error != LXW_NO_ERROR)
            throw GridExportError(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(m_fileName, QString::fromUtf8(lxw_strerror(error))));
    }

    void close()
    {
        lxw_workbook* book = m_book;
        // The handle is cleared before closing, so the destructor does not close it a second time
        // when check throws.
        m_book = nullptr;
        check(workbook_close(book));
    }

private:
    QString m_fileName;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_bold = nullptr;
    std::map<QString, lxw_format*> m_formats;
};

// Every row of the dataset, in the order the grid sorts its rows.
std::vector<int> ExportRowOrder(const DataGrid& grid)
{
    const GridColumnsModel& model = *grid.columnsModel();
    // Starts from the row numbers 0 to rowCount-1 of the columns model, which are the dataset rows
    // in dataset order.
    std::vector<int> rows(size_t(model.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    const int sortColumn = grid.rowsModel()->sortColumn();
    if (sortColumn >= 0 && sortColumn < model.columnCount()) {
        const bool descending = grid.rowsModel()->sortOrder() == Qt::DescendingOrder;
        // Sort keys are read from UserRole once per row instead of in every comparison.
        std::vector<QVariant> keys(rows.size());
        for (int r : rows)
            keys[size_t(r)] = model.index(r, sortColumn).data(Qt::UserRole);
        // The stable sort keeps dataset order among equal keys, and descending order reverses only
        // the comparison.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int order = GridFilter::compareValues(keys[size_t(a)], keys[size_t(b)]);
            return descending ? order > 0 : order < 0;
        });
    }
    // A grouped grid is written group by group, every group expanded.
    const int groupColumn = grid.groupColumn();
    if (groupColumn >= 0 && groupColumn < model.columnCount()) {
        std::vector<QVariant> keys(rows.size());
        for (size_t r = 0; r < keys.size(); ++r)
            keys[r] = model.index(int(r), groupColumn).data(Qt::UserRole);
        // The group sort is always ascending and stable, so rows keep the column sort inside each
        // group.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return GridFilter::compareValues(keys[size_t(a)], keys[size_t(b)]) < 0;
        });
    }
    return rows;
}

void WriteCell(Workbook& book, lxw_row_t r, lxw_col_t c, const ClientDataSet& ds, int field, int row)
{
    // A null value leaves the cell empty.
    if (ds.isNull(row, field))
        return;
    lxw_worksheet* sheet = book.sheet();
    const Field& f = *ds.field(field);
    const QVariant value = ds.value(row, field);
    switch (f.fieldClass()) {
    case FieldClass::Integer:
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD: {
        // The field's display format is translated. Currency without a format gets #,##0.00, and
        // other numbers stay unformatted.
        QString pattern = SpreadsheetNumberFormat(f.displayFormat());
        if (pattern.isEmpty() && f.fieldClass() == FieldClass::Currency)
            pattern = QStringLiteral("#,##0.00");
        book.check(worksheet_write_number(sheet, r, c, value.toDouble(),
                                          pattern.isEmpty() ? nullptr : book.numberFormat(pattern)));
        return;
    }
    case FieldClass::Boolean:
        book.check(worksheet_write_boolean(sheet, r, c, value.toBool(), nullptr));
        return;
    case FieldClass::Date:
    case FieldClass::Time:
    case FieldClass::DateTime: {
        QDateTime when;
        QString pattern;
        if (f.fieldClass() == FieldClass::Date) {
            when = QDateTime(value.toDate(), QTime(0, 0));
            pattern = QStringLiteral("dd.mm.yyyy");
        } else if (f.fieldClass() == FieldClass::Time) {
            when = QDateTime(QDate(1899, 12, 31), value.toTime());
            pattern = QStringLiteral("hh:mm:ss");
        } else {
            when = value.toDateTime();
            pattern = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        }
        if (f.fieldClass() == FieldClass::Time) {
            // A time of day is stored as a fraction of a day: 06:00 is 21,600,000 / 86,400,000 =
            // 0.25.
            const double day = value.toTime().msecsSinceStartOfDay() / 86400000.0;
            book.check(worksheet_write_number(sheet, r, c, day, book.numberFormat(pattern)));
        } else if (InSpreadsheetRange(when.date())) {
            lxw_datetime dt = ToSpreadsheetTime(when);
            book.check(worksheet_write_datetime(sheet, r, c, &dt, book.numberFormat(pattern)));
        } else {
            // An out-of-range date is written as a string cell holding the dataset's display text.
            book.check(worksheet_write_string(sheet, r, c, ds.displayText(row, field).toUtf8().constData(), nullptr));
        }
        return;
    }
    case FieldClass::String:
        break;
    }
    // Strings, and any class not handled above, are cut to the cell limit.
    const QString text = value.toString().left(kMaxCellText);
    book.check(worksheet_write_string(sheet, r, c, text.toUtf8().constData(), nullptr));
}

} // namespace

QString SpreadsheetFileName(const QString& chosen)
{
    // An empty choice, as from a cancelled dialog, gives an empty name.
    if (chosen.isEmpty())
        return {};
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    QString base = chosen;
    // Whatever suffix was chosen is replaced: report.xls and report.csv both become report.xlsx,
    // and report gets .xlsx added.
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(".xlsx");
}

QString SpreadsheetNumberFormat(const QString& displayFormat)
{
    if (displayFormat.trimmed().isEmpty())
        return {};
    // The sections are split on ';', converted one by one and joined back together.
    QStringList sections = displayFormat.split(u';');
    for (QString& s : sections)
        s = NumberSection(s);
    return sections.join(u';');
}

void ExportGridToSpreadsheet(const DataGrid& grid, const QString& fileName)
{
    const ClientDataSet* ds = grid.dataSet();
    const GridColumnsModel& model = *grid.columnsModel();
    const QList<int> columns = grid.shownColumns();
    const std::vector<int> rows = ExportRowOrder(grid);

    // Written beside the target first, so a failed write leaves an existing file whole.
    const QString partial = fileName + QStringLiteral(".part");
    // A part file left over from an earlier export is removed first.
    QFile::remove(partial);
    try {
        Workbook book(partial);
        for (int i = 0; i < columns.size(); ++i) {
            // Row 0 holds the captions in bold, in the grid's shown column order, and data starts
            // at row 1.
            const QString caption = model.columns()[size_t(columns[i])].shownCaption();
            book.check(worksheet_write_string(book.sheet(), 0, lxw_col_t(i), caption.toUtf8().constData(), book.bold()));
        }
        // Without a dataset only the header row is written.
        for (size_t n = 0; n < rows.size() && ds; ++n) {
            const lxw_row_t r = lxw_row_t(n + 1);
            for (int i = 0; i < columns.size(); ++i) {
                const int column = columns[i];
                const int field = model.sourceColumn(column);
                if (field >= 0) {
                    WriteCell(book, r, lxw_col_t(i), *ds, field, rows[n]);
                } else if (const ColumnSpec& spec = model.columns()[size_t(column)]; spec.text) {
                    // A column without a field writes its spec's text, and only when that text is
                    // not empty.
                    const QString text = spec.text(*ds, rows[n]).left(kMaxCellText);
                    if (!text.isEmpty())
                        book.check(worksheet_write_string(book.sheet(), r, lxw_col_t(i), text.toUtf8().constData(), nullptr));
                }
            }
        }
        // close() runs inside the try, so a failure while finishing the file also removes the part
        // file.
        book.close();
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // The old target is deleted before renaming because QFile::rename does not overwrite an
    // existing file.
    if (QFile::exists(fileName) && !QFile::remove(fileName)) {
        QFile::remove(partial);
        throw GridExportError(QStringLiteral("Dosya değiştirilemedi: %1").arg(fileName));
    }
    if (!QFile::rename(partial, fileName)) {
        QFile::remove(partial);
        throw GridExportError(QStringLiteral("Dosya yazılamadı: %1").arg(fileName));
    }
}

QString SaveGridAsSpreadsheet(const DataGrid& grid, QWidget* parent)
{
    const QString chosen = filedialogs::GetSaveFileName(parent, QStringLiteral("Excel Kaydet"), QString(),
                                                        QStringLiteral("Excel (*.xlsx *.xls)"));
    if (chosen.isEmpty())
        return {};
    // The name is forced to .xlsx, so it may differ from the name chosen in the dialog.
    const QString fileName = SpreadsheetFileName(chosen);
    // The dialog asked about replacing the name it was given; a different name is asked about here.
    if (fileName != chosen && QFile::exists(fileName) &&
        ShowMessageDialog(QStringLiteral("%1 zaten var. Üzerine yazılsın mı?").arg(QDir::toNativeSeparators(fileName)),
                          MsgDlgType::Confirmation, mbYes | mbNo, mbNo) != mrYes)
        return {};
    // Export errors are shown here and reported as an empty result, the same as a cancel.
    try {
        ExportGridToSpreadsheet(grid, fileName);
    } catch (const GridExportError& e) {
        ShowMessageDialog(e.text(), MsgDlgType::Error, mbOK, mbOK);
        return {};
    }
    return fileName;
}
