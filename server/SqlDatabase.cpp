#include "SqlDatabase.h"

#include <charconv>

namespace friends {

std::unique_ptr<SqlDatabase> openSqlite(const std::string& path, std::string& why);
std::unique_ptr<SqlDatabase> openPostgres(const std::string& url, std::string& why);

int64_t asInteger(const std::optional<std::string>& column) {
    int64_t n = 0;
    if (column)
        std::from_chars(column->data(), column->data() + column->size(), n);
    return n;
}

std::unique_ptr<SqlDatabase> SqlDatabase::open(const std::string& url, std::string& why) {
    std::unique_ptr<SqlDatabase> db;
    if (url.rfind("sqlite:", 0) == 0)
        db = openSqlite(url.substr(7), why);
    else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        db = openPostgres(url, why);
    else
        why = "the database must be sqlite:PATH or postgresql://...";
    if (!db)
        return nullptr;
    // One connection now, so a database that cannot be used is told at once.
    try {
        db->connect();
    } catch (const SqlError& e) {
        why = e.what();
        return nullptr;
    }
    return db;
}

} // namespace friends
