/*
 * Runs statements over libpq and shares a fixed set of connections among threads. Borrow takes a
 * connection out of the idle list, waiting when there is none, and the lease's destructor puts it
 * back through GiveBack. While leased, a connection belongs to its borrower alone, so PgConnection
 * has no lock of its own. Transaction is built on Exec and uses inTransaction_ to stop Exec from
 * reconnecting halfway.
 */
#include "PgConnection.h"

#include <algorithm>

namespace zbserver {

bool IsPostgresUrl(const std::string& name) {
    return name.starts_with("postgresql://") || name.starts_with("postgres://");
}

PgConnection::PgConnection(const std::string& connectionString) {
    connection_ = PQconnectdb(connectionString.c_str());
    // Notices ("relation already exists, skipping") are not the log's business.
    if (connection_)
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(connection_); }

bool PgConnection::ok() const { return connection_ && PQstatus(connection_) == CONNECTION_OK; }

std::string PgConnection::lastError() const {
    if (!connection_) return "no connection";
    std::string error = PQerrorMessage(connection_);
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return error;
}

PgResult PgConnection::Exec(const std::string& sql, const std::vector<std::string>& parameters) {
    // Inside a transaction a new connection would run the statement on its own: it fails instead.
    const bool mayReconnect = !inTransaction_;
    if (mayReconnect && connection_ && PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
    // These pointers look into `parameters`, which has to stay unchanged until the possible second
    // send is over.
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::string& value : parameters) values.push_back(value.c_str());
    PgResult result(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0),
                    &PQclear);
    // A connection that broke since its last statement (a restarted server): once more on a new one.
    if (mayReconnect && PQstatus(connection_) == CONNECTION_BAD) {
        PQreset(connection_);
        result.reset(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0));
    }
    // PQexecParams gives null when it cannot make a result at all; an empty one with a fatal
    // status keeps the promise that callers never get null.
    if (!result) result.reset(PQmakeEmptyPGresult(connection_, PGRES_FATAL_ERROR));
    return result;
}

bool PgConnection::Transaction(const std::function<bool()>& body) {
    if (!Succeeded(Exec("BEGIN"))) return false;
    // Set only once BEGIN has succeeded: BEGIN itself may go out on a new connection, the
    // statements after it may not.
    inTransaction_ = true;
    const bool done = body();
    const PgResult ended = Exec(done ? "COMMIT" : "ROLLBACK");
    // Cleared after the ending statement, so a COMMIT is not repeated on a new connection that
    // knows nothing of the transaction.
    inTransaction_ = false;
    // A COMMIT of a transaction in which a statement failed succeeds as a ROLLBACK.
    return done && Succeeded(ended) && std::string(PQcmdStatus(ended.get())) == "COMMIT";
}

bool Succeeded(const PgResult& result) {
    const ExecStatusType status = PQresultStatus(result.get());
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

PgConnectionPool::PgConnectionPool(const std::string& connectionString, size_t size) {
    // A size of 0 still makes one connection; with none, Borrow would wait for ever.
    for (size_t i = 0; i < std::max<size_t>(size, 1); ++i) {
        auto connection = std::make_unique<PgConnection>(connectionString);
        if (i == 0) {
            ok_ = connection->ok();
            if (!ok_) firstError_ = connection->lastError();
        }
        idle_.push_back(std::move(connection));
    }
}

PgConnectionPool::Lease PgConnectionPool::Borrow() {
    std::unique_lock lock(mutex_);
    // The condition is checked again after each wake-up, so the back() below never meets an empty
    // list.
    returned_.wait(lock, [this] { return !idle_.empty(); });
    std::unique_ptr<PgConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

void PgConnectionPool::GiveBack(std::unique_ptr<PgConnection> connection) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

}  // namespace zbserver
