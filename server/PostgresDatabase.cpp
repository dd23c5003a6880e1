#include <map>

#include <pqxx/pqxx>

#include "SqlDatabase.h"

namespace friends {

std::unique_ptr<SqlDatabase> openPostgres(const std::string& url, std::string& why);

namespace {

constexpr unsigned kByteaType = 17;

// `?` to `$1`, `$2`, ... outside quoted literals.
std::string numbered(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int n = 0;
    bool quoted = false;
    for (char ch : sql) {
        if (ch == '\'')
            quoted = !quoted;
        if (ch == '?' && !quoted)
            out += "$" + std::to_string(++n);
        else
            out += ch;
    }
    return out;
}

std::string hexBytea(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out = "\\x";
    out.reserve(2 + bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class PostgresConnection : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) try : m_conn(url) {
    } catch (const std::exception& e) {
        throw SqlError(std::string("cannot connect to PostgreSQL: ") + e.what());
    }

    SqlRows query(const std::string& sql, const std::vector<SqlParam>& params) override {
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const SqlParam& p : params) {
            switch (p.kind) {
            case SqlParam::Kind::Integer:
                values.push_back(std::to_string(p.number));
                break;
            case SqlParam::Kind::Text:
                values.push_back(p.bytes);
                break;
            case SqlParam::Kind::Blob:
                values.push_back(hexBytea(p.bytes));
                break;
            }
        }
        try {
            // Each statement is parsed and planned once per connection.
            auto [it, fresh] = m_prepared.try_emplace(sql, "s" + std::to_string(m_prepared.size()));
            if (fresh)
                m_conn.prepare(it->second, numbered(sql));
            pqxx::result r;
            if (m_txn) {
                r = m_txn->exec_prepared(it->second, pqxx::prepare::make_dynamic_params(values));
            } else {
                pqxx::nontransaction once(m_conn);
                r = once.exec_prepared(it->second, pqxx::prepare::make_dynamic_params(values));
            }
            SqlRows rows;
            rows.reserve(r.size());
            for (const auto& fields : r) {
                SqlRow row;
                for (pqxx::row::size_type c = 0; c < fields.size(); ++c) {
                    const auto& f = fields[c];
                    if (f.is_null())
                        row.emplace_back();
                    else if (r.column_type(c) == kByteaType)
                        row.emplace_back(pqxx::binarystring(f).str());
                    else
                        row.emplace_back(std::string(f.c_str(), f.size()));
                }
                rows.push_back(std::move(row));
            }
            return rows;
        } catch (const std::exception& e) {
            throw SqlError(e.what());
        }
    }
    void begin() override {
        try {
            m_txn = std::make_unique<pqxx::work>(m_conn);
        } catch (const std::exception& e) {
            throw SqlError(e.what());
        }
    }
    void commit() override {
        auto txn = std::move(m_txn);
        try {
            if (txn)
                txn->commit();
        } catch (const std::exception& e) {
            throw SqlError(e.what());
        }
    }
    void rollback() override {
        auto txn = std::move(m_txn);
        if (txn)
            txn->abort();
    }

  private:
    pqxx::connection m_conn;
    std::unique_ptr<pqxx::work> m_txn;
    std::map<std::string, std::string> m_prepared;
};

class PostgresDatabase : public SqlDatabase {
  public:
    explicit PostgresDatabase(std::string url) : m_url(std::move(url)) {}
    Dialect dialect() const override { return Dialect::Postgresql; }
    std::unique_ptr<SqlConnection> connect() override { return std::make_unique<PostgresConnection>(m_url); }
    std::string describe() const override {
        // postgresql://user:secret@host/db -> postgresql://user@host/db
        std::string shown = m_url;
        auto scheme = shown.find("://");
        auto at = shown.find('@');
        if (scheme != std::string::npos && at != std::string::npos && at > scheme) {
            auto colon = shown.find(':', scheme + 3);
            if (colon != std::string::npos && colon < at)
                shown.erase(colon, at - colon);
        }
        return shown;
    }

  private:
    std::string m_url;
};

} // namespace

std::unique_ptr<SqlDatabase> openPostgres(const std::string& url, std::string&) {
    return std::make_unique<PostgresDatabase>(url);
}

} // namespace friends
