#pragma once
// PostgreSQL through libpq, for the stores that several server processes
// share: one connection (PgConnection) and a fixed pool of them
// (PgConnectionPool) that request threads borrow. Every value reaches SQL as
// a bound parameter (PQexecParams), never as part of the statement's text. A
// connection found broken is reset once before a statement fails (outside a
// transaction: inside one, the transaction fails instead).
//
//   PgConnectionPool pool("postgresql:///zimble?host=/run/postgresql", 8);
//   auto connection = pool.Borrow();
//   PgResult inserted = connection->Exec("INSERT INTO t (a) VALUES ($1)", {value});
//
// The connection string may hold a password: it is never logged (a
// password file, PGPASSFILE, keeps it off the command line as well).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <libpq-fe.h>

namespace zbserver {

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Whether a store name is a PostgreSQL connection string ("postgresql://..." or "postgres://...").
bool IsPostgresUrl(const std::string& name);

class PgConnection {
public:
    explicit PgConnection(const std::string& connectionString);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool ok() const;
    // Runs `sql` with `parameters` as text values $1, $2...; a result whose
    // status tells how it went (never null).
    PgResult Exec(const std::string& sql, const std::vector<std::string>& parameters = {});
    // Runs `body` between BEGIN and COMMIT, or ROLLBACK when `body` returns
    // false; whether it was committed. A connection that breaks inside is
    // not reset (nor a statement retried) until the transaction has failed,
    // so no statement of it ever runs outside it.
    bool Transaction(const std::function<bool()>& body);
    // Why the last statement or the connection failed.
    std::string lastError() const;

private:
    PGconn* connection_ = nullptr;
    bool inTransaction_ = false;
};

class PgConnectionPool {
public:
    // Opens `size` connections at once.
    PgConnectionPool(const std::string& connectionString, size_t size);

    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { pool_.GiveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection* operator->() const { return connection_.get(); }
        PgConnection& operator*() const { return *connection_; }

    private:
        PgConnectionPool& pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    // Whether the first connection could be made.
    bool ok() const { return ok_; }
    std::string firstError() const { return firstError_; }
    // Waits for a free connection.
    Lease Borrow();

private:
    void GiveBack(std::unique_ptr<PgConnection> connection);

    bool ok_ = false;
    std::string firstError_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

// Whether a result is a success (a command or rows).
bool Succeeded(const PgResult& result);

}  // namespace zbserver
