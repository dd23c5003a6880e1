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
    if (url.rfind("sqlite:", 0) == 0)
        return openSqlite(url.substr(7), why);
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return openPostgres(url, why);
    why = "the database must be sqlite:PATH or postgresql://...";
    return nullptr;
}

} // namespace friends
