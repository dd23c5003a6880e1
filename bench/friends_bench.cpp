// GET /v1/friends for players with many friends: requests a second and p99
// latency, one request at a time on one core, on SQLite and PostgreSQL.
//
//   build/bench/bench_friends_bench [--players 100000] [--friends 100] [--requests 20000] [--clients 4]
//                                   [--storage sqlite|postgresql|both]
//
// Each player i is friends with the 50 before and the 50 after it on a ring,
// so everyone has exactly 100 mutual friends. "api" is the request handler
// alone (auth, query, JSON), one request after another on one core; "http"
// adds the HTTP server, all its threads pinned to one core, with four
// keep-alive clients on four other cores over loopback. PostgreSQL's own
// processes are not pinned: the database is a server of its own.
#include <httplib.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FriendsApi.h"
#include "FriendsHttp.h"
#include "FriendsStore.h"
#include "Secrets.h"
#include "TempPostgres.h"
#include "support/TempDir.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string tokenOf(int player) {
    char buf[65];
    std::snprintf(buf, sizeof buf, "%064x", player);
    return buf;
}

void populate(const std::string& url, int players, int friends) {
    std::string why;
    auto db = friends::SqlDatabase::open(url, why);
    auto c = db->connect();
    auto start = Clock::now();
    constexpr int kBatch = 500;
    friends::inTransaction(*c, [&] {
        for (int first = 1; first <= players; first += kBatch) {
            std::string sql = "INSERT INTO players (id, name, code, token_hash, score, created) VALUES ";
            std::vector<friends::SqlParam> params;
            for (int i = first; i < std::min(players + 1, first + kBatch); ++i) {
                sql += (i == first ? "" : ", ");
                sql += "(?, ?, ?, ?, ?, 0)";
                char code[16];
                std::snprintf(code, sizeof code, "B%03d-%04d", i / 10000, i % 10000);
                params.push_back(friends::SqlParam::integer(i));
                params.push_back(friends::SqlParam::text("Player " + std::to_string(i)));
                params.push_back(friends::SqlParam::text(code));
                params.push_back(friends::SqlParam::text(friends::tokenHash(tokenOf(i))));
                params.push_back(friends::SqlParam::integer(i % 21));
            }
            c->query(sql, params);
        }
        // The ring of friendships, made by the database itself.
        int half = friends / 2;
        bool pg = db->dialect() == friends::SqlDatabase::Dialect::Postgresql;
        std::string numbers =
            pg ? "SELECT generate_series(1, ?) AS i"
               : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "SELECT i FROM n";
        std::string steps =
            pg ? "SELECT generate_series(1, ?) AS k"
               : "WITH RECURSIVE d(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM d WHERE k < ?) "
                 "SELECT k FROM d";
        for (const char* sign : {"+", "-"})
            c->query("INSERT INTO friend_requests (player, friend, created) SELECT n.i, ((n.i - 1 " +
                         std::string(sign) + " d.k + ?) % ?) + 1, 0 FROM (" + numbers + ") n, (" + steps +
                         ") d",
                     {friends::SqlParam::integer(players), friends::SqlParam::integer(players),
                      friends::SqlParam::integer(players), friends::SqlParam::integer(half)});
    });
    // As the database's own upkeep would have left it by then: statistics,
    // and on PostgreSQL the pages marked all-visible for index-only scans.
    c->query(db->dialect() == friends::SqlDatabase::Dialect::Postgresql ? "VACUUM ANALYZE" : "ANALYZE", {});
    std::printf("  populated %d players x %d friends in %.1f s\n", players, friends,
                std::chrono::duration<double>(Clock::now() - start).count());
}

void pin(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void report(const char* what, std::vector<double>& micros, double seconds) {
    std::sort(micros.begin(), micros.end());
    double p50 = micros[micros.size() / 2], p99 = micros[micros.size() * 99 / 100];
    std::printf("  %-5s %8.0f requests/s   p50 %6.2f ms   p99 %6.2f ms\n", what, micros.size() / seconds,
                p50 / 1000, p99 / 1000);
}

void measure(const std::string& kind, const std::string& url, int players, int requests, int clients) {
    std::string why;
    friends::FriendsStore store(friends::SqlDatabase::open(url, why));
    friends::ApiLimits open;
    open.perToken = open.perAddress = 0;
    friends::FriendsApi api(store, open);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> who(1, players);
    std::printf("%s\n", kind.c_str());

    pin(0);
    std::vector<double> micros;
    auto start = Clock::now();
    for (int n = 0; n < requests; ++n) {
        auto t0 = Clock::now();
        auto r = api.handle({"GET", "/v1/friends", "Bearer " + tokenOf(who(random)), "", "127.0.0.1"});
        if (r.status != 200) {
            std::printf("  unexpected %d: %s\n", r.status, r.body.c_str());
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    report("api", micros, std::chrono::duration<double>(Clock::now() - start).count());

    // Clients at once on other cores keep the server's one core busy, the
    // database's round trips overlapping.
    const int kClients = clients;
    friends::FriendsHttp http(api, {}, kClients);
    int port = http.bind("127.0.0.1", 0);
    std::thread server([&] {
        pin(0);
        http.run();
    });
    std::vector<std::vector<double>> each(kClients);
    std::vector<std::thread> askers;
    start = Clock::now();
    for (int k = 0; k < kClients; ++k)
        askers.emplace_back([&, k] {
            pin(1 + k);
            std::mt19937 mine(100 + k);
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            for (int n = 0; n < requests / kClients; ++n) {
                auto t0 = Clock::now();
                auto r = client.Get("/v1/friends", {{"Authorization", "Bearer " + tokenOf(who(mine))}});
                if (!r || r->status != 200) {
                    std::printf("  http request failed\n");
                    return;
                }
                each[k].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
        });
    for (auto& c : askers)
        c.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    http.stop();
    server.join();
    micros.clear();
    for (auto& e : each)
        micros.insert(micros.end(), e.begin(), e.end());
    if (!micros.empty())
        report("http", micros, seconds);
}

} // namespace

int main(int argc, char** argv) {
    int players = 100000, friends = 100, requests = 20000, clients = 4;
    std::string storage = "both";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--players")
            players = std::atoi(argv[i + 1]);
        else if (key == "--friends")
            friends = std::atoi(argv[i + 1]);
        else if (key == "--requests")
            requests = std::atoi(argv[i + 1]);
        else if (key == "--clients")
            clients = std::atoi(argv[i + 1]);
        else if (key == "--storage")
            storage = argv[i + 1];
    }
    if (players < friends + 1 || friends < 2 || requests < 100 || clients < 1 || clients > 64) {
        std::fprintf(stderr,
                     "friends_bench: needs --players > --friends >= 2, --requests >= 100, --clients 1..64\n");
        return 2;
    }
    // PostgreSQL is started before anything is pinned, so it runs on the
    // machine's other cores as a database server of its own would.
    test::TempPostgres* pg = storage != "sqlite" ? test::TempPostgres::shared() : nullptr;
    test::TempDir dir("friends-bench");
    std::string why;
    if (storage != "postgresql") {
        std::string url = "sqlite:" + dir.file("friends.db");
        friends::FriendsStore migrate(friends::SqlDatabase::open(url, why));
        populate(url, players, friends);
        measure("SQLite", url, players, requests, clients);
    }
    if (storage != "sqlite") {
        if (pg) {
            std::string url = pg->newDatabase();
            { friends::FriendsStore migrate(friends::SqlDatabase::open(url, why)); }
            populate(url, players, friends);
            measure("PostgreSQL", url, players, requests, clients);
        }
    }
    return 0;
}
