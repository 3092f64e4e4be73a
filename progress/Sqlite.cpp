// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace progress {

// Works byte by byte, so each byte of a multi-byte UTF-8 character becomes its own %XX. For
// example, a space gives "%20" and "é" gives "%C3%A9".
std::string PercentEncoded(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half; a space (0x20) becomes '2'
            // then '0'.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

Statement::Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

// This statement's own handle is finalized before the other's is taken. The self check keeps a
// self-move from finalizing the handle it would then keep.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Bind(int position, int64_t value) { sqlite3_bind_int64(stmt_, position, value); }

void Statement::Bind(int position, std::string_view text) {
    sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int Statement::Step() { return sqlite3_step(stmt_); }

// A reset alone keeps the bound values. Clearing the bindings as well leaves every parameter NULL
// until it is bound again, so one run's values cannot carry into the next.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int64_t Statement::Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

// The byte count is asked for after the text, so text holding NUL bytes is copied whole. A NULL
// column gives an empty string.
std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::Null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Database::~Database() { Close(); }

// Any earlier connection is closed first. NOFOLLOW refuses a path that is a symbolic link, in
// every mode. On failure the handle SQLite may still have allocated is closed, so IsOpen stays
// false.
int Database::Open(const std::string& path, Mode mode) {
    Close();
    int flags = mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // A plain path is taken as it is; the immutable form is a URI whose path has
    // every character but the unreserved ones and '/' percent-encoded.
    std::string name = path;
    if (mode == Mode::Immutable) {
        // For example, "/my data/p.db" becomes "file:/my%20data/p.db?immutable=1".
        name = "file:" + PercentEncoded(path) + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    const int code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) Close();
    return code;
}

void Database::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int Database::Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

// A failed prepare can still leave a handle, which is finalized here. SQL holding only whitespace
// or comments prepares with a null handle, so the statement is invalid even though the code is
// SQLITE_OK.
Statement Database::Prepare(const char* sql, int* code) {
    sqlite3_stmt* stmt = nullptr;
    const int result = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (code) *code = result;
    if (result != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return Statement();
    }
    return Statement(stmt);
}

// Only the first row is stepped. A failed prepare, no row or a NULL value all give nothing.
std::optional<int64_t> Database::QueryInteger(const char* sql) {
    Statement s = Prepare(sql);
    if (!s.Valid() || s.Step() != SQLITE_ROW || s.Null(0)) return std::nullopt;
    return s.Integer(0);
}

// Unlike QueryInteger, a NULL value here gives an empty string, not nothing.
std::optional<std::string> Database::QueryText(const char* sql) {
    Statement s = Prepare(sql);
    if (!s.Valid() || s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Text(0);
}

// This is the rowid of the latest successful INSERT on this connection, or 0 when there was none.
int64_t Database::LastRowId() const { return sqlite3_last_insert_rowid(db_); }

std::string Database::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

std::string ResultText(int code) { return sqlite3_errstr(code); }

}  // namespace progress
