/*
 * Prepares a statement, binds its values and finalizes it with the object. If preparing fails,
 * statement_ stays null and both Run and NextRow return false. The column getters read the row
 * that NextRow last reached, so call them only after it returned true.
 */
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "core/text.h"

// One prepared statement with its "?" parameters bound. Without a connection it yields no row and never completes.
class SqlStatement {
public:
    // Values are bound from left to right, the first at index 1, where SQLite starts counting.
    template <typename... Values>
    SqlStatement(sqlite3* connection, const std::string& sql, const Values&... values) {
        if (!connection || sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) return;
        [[maybe_unused]] int index = 0;
        (Bind(++index, values), ...);
    }
    // A copy would finalize the same statement twice.
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    ~SqlStatement() { sqlite3_finalize(statement_); }

    // True only when the statement has finished; one that yields a row gives false.
    bool Run() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }
    bool NextRow() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }

    int Int(int column) const { return sqlite3_column_int(statement_, column); }
    std::int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }
    double Real(int column) const { return sqlite3_column_double(statement_, column); }
    std::wstring Text(int column) const {
        // Null for an SQL NULL, which becomes an empty text.
        const unsigned char* text = sqlite3_column_text(statement_, column);
        return text ? Utf8ToWide(reinterpret_cast<const char*>(text)) : L"";
    }

private:
    void Bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    void Bind(int index, const std::wstring& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, since the converted string is gone after
        // this line.
        sqlite3_bind_text(statement_, index, WideToUtf8(value).c_str(), -1, SQLITE_TRANSIENT);
    }

    sqlite3_stmt* statement_ = nullptr;
};
