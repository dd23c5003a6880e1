#pragma once
// The little the friends store needs of a SQL database, so one store serves
// SQLite and PostgreSQL alike. Statements are written with `?` placeholders
// and every value travels as a parameter, never inside the SQL text.
//
//   auto db = friends::SqlDatabase::open("sqlite:/var/lib/zintara/friends.db", why);
//   auto rows = db->connect()->query("SELECT name FROM players WHERE id = ?", {SqlParam::integer(7)});
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace friends {

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SqlParam {
    enum class Kind { Integer, Text, Blob };
    Kind kind = Kind::Text;
    int64_t number = 0;
    std::string bytes;

    static SqlParam integer(int64_t n) { return {Kind::Integer, n, {}}; }
    static SqlParam text(std::string s) { return {Kind::Text, 0, std::move(s)}; }
    static SqlParam blob(std::string b) { return {Kind::Blob, 0, std::move(b)}; }
};

// A column as text (numbers in decimal, blobs as their raw bytes); nothing for NULL.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

int64_t asInteger(const std::optional<std::string>& column);

// One connection; used by one thread at a time.
class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    // Throws SqlError.
    virtual SqlRows query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

class SqlDatabase {
  public:
    enum class Dialect { Sqlite, Postgresql };
    virtual ~SqlDatabase() = default;

    // "sqlite:PATH" or "postgresql://..." (also "postgres://"); null with `why` when unusable.
    static std::unique_ptr<SqlDatabase> open(const std::string& url, std::string& why);

    virtual Dialect dialect() const = 0;
    // Throws SqlError.
    virtual std::unique_ptr<SqlConnection> connect() = 0;
    // Where it is, for the log: never a password.
    virtual std::string describe() const = 0;
};

// Runs fn inside a transaction on c, rolled back if fn throws.
template <typename Fn> auto inTransaction(SqlConnection& c, Fn&& fn) {
    c.begin();
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            c.commit();
        } else {
            auto result = fn();
            c.commit();
            return result;
        }
    } catch (...) {
        try {
            c.rollback();
        } catch (...) {
        }
        throw;
    }
}

} // namespace friends
