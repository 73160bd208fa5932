#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace appserver {

// A failed SQLite step, carrying SQLite's own message and result code.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& what, int code = 0) : std::runtime_error(what), m_code(code) {}
    // SQLite's primary result code (SQLITE_FULL, SQLITE_IOERR, …); 0 when unknown.
    int code() const { return m_code; }
    // The storage itself failed (full, broken, read-only, locked too long):
    // the change was not kept, and the data already kept still reads.
    bool isStorageFailure() const;

private:
    int m_code;
};

// One open SQLite connection (WAL journal, foreign keys on, generous busy
// wait) with prepared-statement helpers. Used by one thread at a time.
class Connection {
public:
    explicit Connection(const QString& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const QString& sql);

    // Runs one statement with positional parameters and returns its rows.
    std::vector<QVariantList> query(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs one changing statement; returns the number of changed rows.
    int run(const QString& sql, const QVariantList& params = {});

    qint64 lastInsertId() const;

    // Column names of the last query() call.
    const QStringList& lastColumns() const { return m_columns; }

    sqlite3* handle() const { return m_db; }

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);

    sqlite3* m_db = nullptr;
    QStringList m_columns;
};

// Commits on commit(), rolls back when left without it (an exception, an early
// return). BEGIN IMMEDIATE takes the write lock up front, so two writers never
// deadlock upgrading from a read.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

// Hands connections to request threads; each thread borrows one for a call and
// gives it back afterwards.
class Database {
public:
    // With `maxBytes` the file grows no further (SQLite's max_page_count):
    // a change past it fails as a full disk would, and reading goes on.
    explicit Database(QString file, qint64 maxBytes = 0);

    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<Connection> c) : m_owner(owner), m_connection(std::move(c)) {}
        ~Lease() { m_owner.giveBack(std::move(m_connection)); }
        Lease(const Lease&) = delete;
        Connection& operator*() const { return *m_connection; }
        Connection* operator->() const { return m_connection.get(); }

    private:
        Database& m_owner;
        std::unique_ptr<Connection> m_connection;
    };

    Lease borrow();
    const QString& file() const { return m_file; }

private:
    void giveBack(std::unique_ptr<Connection> c);

    QString m_file;
    qint64 m_maxBytes = 0;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
};

} // namespace appserver
