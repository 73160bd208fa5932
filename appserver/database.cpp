/*
 * Wraps SQLite for the server. Connection opens a file with WAL, full sync, foreign keys and the
 * money and folding functions registered, and runs statements with positional parameters bound
 * from QVariant. Transaction brackets a write, and Database pools connections. prepare is shared
 * by query and run, and StatementGuard finalizes the statement on every exit, including throws
 * from fail. Database::borrow hands out an idle connection or opens a new one, and the Lease
 * returns it through giveBack when it goes out of scope.
 */
#include "database.h"

#include "domainrules.h"

#include <sqlite3.h>

#include <algorithm>

namespace appserver {
namespace {

[[noreturn]] void fail(sqlite3* db, const QString& what)
{
    // Masking keeps the low eight bits, SQLite's primary result code, so isStorageFailure sees
    // SQLITE_IOERR for any extended I/O error code.
    throw DatabaseError((what + ": " + QString::fromUtf8(sqlite3_errmsg(db))).toStdString(),
                        sqlite3_errcode(db) & 0xff);
}

// Parameters are 1-based. Invalid and null variants bind NULL; all integer types including Bool
// bind as 64-bit integers; any type not listed binds as its toString text. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which the local QByteArray needs since it dies on return.
void bindOne(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray s = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, "bind");
}

// Integers always come back as qlonglong, whatever type was bound, and NULL as an invalid
// QVariant.
QVariant column(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// The client's money rules as SQL functions, so queries compute line amounts
// exactly as the screens do: ROUND2(x), NETAFTER(gross, r1, r2, r3, r4),
// INDYAZI(r1, r2, r3, r4) and FOLD(text).
void round2Fn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_double(ctx, Round2(sqlite3_value_double(v[0])));
}

void netAfterFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    sqlite3_result_double(ctx, ApplyDiscounts(sqlite3_value_double(v[0]), sqlite3_value_double(v[1]),
                                              sqlite3_value_double(v[2]), sqlite3_value_double(v[3]),
                                              sqlite3_value_double(v[4])));
}

void indYaziFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    const QByteArray text = DiscountText(sqlite3_value_double(v[0]), sqlite3_value_double(v[1]),
                                         sqlite3_value_double(v[2]), sqlite3_value_double(v[3]))
                                .toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void foldFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    // A NULL argument reaches FoldForSearch as an empty string.
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])),
                                         sqlite3_value_bytes(v[0]));
    const QByteArray text = FoldForSearch(in).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void registerFunctions(sqlite3* db)
{
    // DETERMINISTIC tells SQLite equal arguments give equal results, which lets it reuse a result
    // and allows these functions in index expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "ROUND2", 1, flags, nullptr, round2Fn, nullptr, nullptr);
    sqlite3_create_function(db, "NETAFTER", 5, flags, nullptr, netAfterFn, nullptr, nullptr);
    sqlite3_create_function(db, "INDYAZI", 4, flags, nullptr, indYaziFn, nullptr, nullptr);
    sqlite3_create_function(db, "FOLD", 1, flags, nullptr, foldFn, nullptr, nullptr);
}

struct StatementGuard {
    sqlite3_stmt* st;
    ~StatementGuard() { sqlite3_finalize(st); }
};

} // namespace

bool DatabaseError::isStorageFailure() const
{
    switch (m_code) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

// If opening fails SQLite may still return a handle carrying the error, which must be closed; a
// null handle means it could not allocate one.
Connection::Connection(const QString& file)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        throw DatabaseError(("cannot open " + file + ": " + msg).toStdString());
    }
    sqlite3_busy_timeout(m_db, 30000);
    registerFunctions(m_db);
    exec("PRAGMA journal_mode=WAL");
    // FULL makes every commit durable on its own: a kill right after an answer
    // loses nothing the client was told had been saved.
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA foreign_keys=ON");
}

Connection::~Connection()
{
    sqlite3_close(m_db);
}

void Connection::exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "unknown error");
        sqlite3_free(err);
        throw DatabaseError(msg.toStdString(), sqlite3_errcode(m_db) & 0xff);
    }
}

sqlite3_stmt* Connection::prepare(const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
        fail(m_db, "prepare");
    // On a bind failure the statement is finalized here, since the caller has no guard for it yet.
    // More parameters than placeholders make a bind fail and throw; placeholders without a
    // parameter stay NULL.
    for (int i = 0; i < params.size(); ++i) {
        try {
            bindOne(m_db, st, i + 1, params[i]);
        } catch (...) {
            sqlite3_finalize(st);
            throw;
        }
    }
    return st;
}

std::vector<QVariantList> Connection::query(const QString& sql, const QVariantList& params)
{
    StatementGuard g{prepare(sql, params)};
    const int n = sqlite3_column_count(g.st);
    // Column names are taken before stepping, so lastColumns matches this query even when it
    // returns no rows.
    m_columns.clear();
    for (int i = 0; i < n; ++i)
        m_columns << QString::fromUtf8(sqlite3_column_name(g.st, i));
    std::vector<QVariantList> rows;
    for (;;) {
        const int rc = sqlite3_step(g.st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(m_db, "step");
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << column(g.st, i);
        rows.push_back(std::move(row));
    }
    return rows;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    const auto rows = query(sql, params);
    // No row or no column gives an invalid QVariant, which reads as 0 or empty.
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

int Connection::run(const QString& sql, const QVariantList& params)
{
    StatementGuard g{prepare(sql, params)};
    int rc;
    // Steps past any rows the statement returns until done; the count is of rows changed by this
    // statement alone.
    while ((rc = sqlite3_step(g.st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(m_db, "step");
    return sqlite3_changes(m_db);
}

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

Transaction::Transaction(Connection& c) : m_connection(c)
{
    m_connection.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!m_done) {
        // A failed ROLLBACK is swallowed because the destructor may run while another exception
        // unwinds.
        try {
            m_connection.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor still tries a ROLLBACK.
    m_connection.exec("COMMIT");
    m_done = true;
}

Database::Database(QString file, qint64 maxBytes) : m_file(std::move(file)), m_maxBytes(maxBytes) {}

Database::Lease Database::borrow()
{
    {
        std::lock_guard lock(m_mutex);
        // Idle connections are reused last-in first-out; a new one is opened outside the lock so a
        // slow open does not hold up other threads.
        if (!m_idle.empty()) {
            auto c = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(c));
        }
    }
    auto connection = std::make_unique<Connection>(m_file);
    // max_page_count holds only for this connection, so each new one sets it. E.g. 10,000,000
    // bytes with 4096-byte pages give 2441 pages; the floor of 1 keeps a tiny limit from becoming
    // 0.
    if (m_maxBytes > 0) {
        const qint64 pageSize = connection->scalar("PRAGMA page_size").toLongLong();
        connection->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(std::max<qint64>(1, m_maxBytes / pageSize)));
    }
    return Lease(*this, std::move(connection));
}

void Database::giveBack(std::unique_ptr<Connection> c)
{
    if (!c)
        return;
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(c));
}

} // namespace appserver
