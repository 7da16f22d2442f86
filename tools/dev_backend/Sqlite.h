#pragma once
// A thin RAII layer over SQLite. Every statement is prepared and takes its values through
// bound parameters; no text from outside is ever pasted into SQL.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace DevBackend {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for a UNIQUE or other constraint that a write broke.
class ConstraintError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

class Database;

class Statement {
public:
    Statement(Database& database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);

    // True while a row is available; false when done. Raises DatabaseError otherwise.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

private:
    Database& database_;
    sqlite3_stmt* statement_ = nullptr;
};

class Database {
public:
    // Opens (creating if needed) the file; ":memory:" gives a private database.
    explicit Database(const std::string& file);
    ~Database();
    Database(Database&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs fixed SQL text of the program itself (schema, pragmas, transactions).
    void Execute(const char* fixedSql);
    std::int64_t LastInsertId() const;
    int Changes() const;

    sqlite3* Handle() { return db_; }
    [[noreturn]] void Fail(std::string_view what, int code);

private:
    sqlite3* db_ = nullptr;
};

// Begins a transaction; rolls it back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

}  // namespace DevBackend
