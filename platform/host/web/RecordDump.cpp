/*
 * Reads the record table row by row into a JSON object, choosing the JSON type from the type
 * SQLite stored for each value. A failed open or query adds nothing, and an error midway ends the
 * loop with the rows read so far.
 */
#include "host/web/RecordDump.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace web {

std::string RecordDump::json(const std::string& file) {
    nlohmann::json out = nlohmann::json::object();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM record ORDER BY key", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                // A NULL key has no name to be stored under, so its row is left out.
                if (!key)
                    continue;
                switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER:
                    out[key] = sqlite3_column_int64(stmt, 1);
                    break;
                case SQLITE_FLOAT:
                    out[key] = sqlite3_column_double(stmt, 1);
                    break;
                case SQLITE_NULL:
                    out[key] = nullptr;
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                    // The length comes from SQLite, so text with a zero byte inside is kept whole.
                    // It is asked for after the text, whose conversion can change the byte count.
                    out[key] =
                        std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                }
                }
            }
        }
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, which usually still hands out a connection to release.
    sqlite3_close(db);
    // Text that is not UTF-8 is shown with replacement characters, not thrown on.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace web
