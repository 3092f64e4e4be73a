// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin owner of an SQLite connection and its prepared statements: the handles
// are closed and finalized by their destructors, values are bound by position and
// every call answers SQLite's result code, so the caller decides what a failure
// means (a full disk, a busy database, a damaged file).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace progress {

class Statement {
public:
    Statement() = default;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    bool Valid() const { return stmt_ != nullptr; }
    // Position is 1-based, as SQLite counts.
    void Bind(int position, int64_t value);
    void Bind(int position, std::string_view text);
    // SQLITE_ROW while a row is there, SQLITE_DONE at the end, else an error.
    int Step();
    // Ready to step again with new values.
    void Reset();
    int64_t Integer(int column) const;
    std::string Text(int column) const;
    bool Null(int column) const;

private:
    friend class Database;
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    // Immutable: read-only without the log's shared memory, for a folder the reader
    // may not write to (the file must not be changing meanwhile).
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    Database() = default;
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    // Opens (ReadWrite: creating when missing) the file at path; the result code.
    int Open(const std::string& path, Mode mode);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs statements that answer no rows.
    int Execute(const char* sql);
    // A prepared statement; invalid (and the code in *code) when it cannot be made.
    Statement Prepare(const char* sql, int* code = nullptr);
    // The first column of the first row of a query, when there is one.
    std::optional<int64_t> QueryInteger(const char* sql);
    std::optional<std::string> QueryText(const char* sql);
    int64_t LastRowId() const;
    std::string LastError() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A path as the path of a file: URI, every byte but A-Z a-z 0-9 - . _ ~ / percent-encoded.
std::string PercentEncoded(const std::string& path);

// The words SQLite has for a result code.
std::string ResultText(int code);

}  // namespace progress
