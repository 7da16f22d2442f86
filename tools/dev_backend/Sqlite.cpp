/*
 * Wraps a SQLite connection, its prepared statements and its transactions, so that destructors
 * release them and errors arrive as exceptions. Statement and Transaction hold a reference to
 * their Database, which must outlive them. Values are bound before the first Step, and columns are
 * read after a Step that returned true.
 */
#include "Sqlite.h"

#include <fmt/format.h>

namespace DevBackend {

Database::Database(const std::string& file) {
    const int code = sqlite3_open_v2(
        file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    if (code != SQLITE_OK) {
        // The text belongs to the handle, so it is copied before the close. A null handle means
        // SQLite could not allocate one, and only the code is left to describe the error.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(fmt::format("Cannot open database {}: {}", file, message));
    }
    // The CLI may add users while the server runs; wait for the other writer instead of failing.
    sqlite3_busy_timeout(db_, 5000);
    // SQLite normally leaves foreign keys unenforced, and the setting belongs to the connection,
    // so every open has to repeat it.
    Execute("PRAGMA foreign_keys = ON");
}

Database::~Database() {
    // Closing a null handle does nothing, which covers a moved-from Database. Statements must be
    // gone by now, because SQLite refuses to close a connection that still has some.
    sqlite3_close(db_);
}

void Database::Fail(std::string_view what, int code) {
    const std::string message = fmt::format("{}: {}", what, sqlite3_errmsg(db_));
    // The low byte holds the primary code, so extended codes match too: 2067, a broken UNIQUE,
    // masks to 19, SQLITE_CONSTRAINT.
    if ((code & 0xFF) == SQLITE_CONSTRAINT) {
        throw ConstraintError(message);
    }
    throw DatabaseError(message);
}

void Database::Execute(const char* fixedSql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, fixedSql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        if ((code & 0xFF) == SQLITE_CONSTRAINT) {
            throw ConstraintError(message);
        }
        throw DatabaseError(message);
    }
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}
int Database::Changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Database& database, std::string_view sql) : database_(database) {
    const int code = sqlite3_prepare_v2(database.Handle(), sql.data(), static_cast<int>(sql.size()),
                                        &statement_, nullptr);
    if (code != SQLITE_OK) {
        database_.Fail("Cannot prepare statement", code);
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    const int code = sqlite3_bind_int64(statement_, index, value);
    if (code != SQLITE_OK) {
        database_.Fail("Cannot bind a value", code);
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the caller's text may
    // vanish before Step.
    const int code = sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        database_.Fail("Cannot bind a value", code);
    }
    return *this;
}

bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // Fail never returns, so no value is needed here. A lock that outlasts the busy timeout also
    // ends up here.
    database_.Fail("Statement failed", code);
}

void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length. Using the size keeps embedded zero bytes; NULL becomes an empty string,
    // which only ColumnIsNull tells apart.
    const int bytes = sqlite3_column_bytes(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
               : std::string();
}

bool Statement::ColumnIsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& database) : database_(database) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the work. SQLite does not nest BEGIN, so a second Transaction on the same
    // connection throws.
    database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            database_.Execute("ROLLBACK");
        } catch (...) {
            // Nothing more can be done; the connection rolls back when closed.
        }
    }
}

void Transaction::Commit() {
    database_.Execute("COMMIT");
    // Reached only when COMMIT succeeded; if it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

}  // namespace DevBackend
