// zintara-friends: the friends service the game's players share.
//
//   zintara-friends [--host 127.0.0.1] [--port 8090] [--db sqlite:PATH | --db postgresql://...]
//                   [--allow-origin https://play.example.org]... [--proxy 127.0.0.1]...
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "FriendsApi.h"
#include "FriendsHttp.h"
#include "FriendsStore.h"

namespace {

std::string defaultDatabase() {
    namespace fs = std::filesystem;
    fs::path dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        dir = fs::path(xdg) / "zintara";
    else if (const char* home = std::getenv("HOME"); home && home[0])
        dir = fs::path(home) / ".local" / "share" / "zintara";
    else
        dir = "zintara";
    return "sqlite:" + (dir / "friends.db").string();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Zintara's friends service: players, friends, scores, photos and posts.", "zintara-friends"};
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string db = defaultDatabase();
    std::vector<std::string> origins;
    std::vector<std::string> proxies;
    int threads = 8;
    friends::ApiLimits limits;
    app.add_option("--host", host, "Address to listen on")->capture_default_str();
    app.add_option("--port", port, "Port to listen on (0: any free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", db, "sqlite:PATH or postgresql://USER@HOST/DB")->capture_default_str();
    app.add_option("--allow-origin", origins, "A web page origin that may call the service (\"*\": any)");
    app.add_option("--proxy", proxies,
                   "The address of a reverse proxy in front, whose X-Forwarded-For names the client");
    app.add_option("--threads", threads, "Requests served at once")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--rate", limits.perToken, "Requests a second per player (0: no limit)")
        ->capture_default_str();
    app.add_option("--address-rate", limits.perAddress, "Requests a second per address (0: no limit)")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    limits.perTokenBurst = std::max(limits.perTokenBurst, limits.perToken * 3);
    limits.perAddressBurst = std::max(limits.perAddressBurst, limits.perAddress * 2);

    // SIGINT and SIGTERM end the service once the requests under way are answered.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::string why;
    auto database = friends::SqlDatabase::open(db, why);
    if (!database) {
        std::cerr << "zintara-friends: cannot open the database: " << why << "\n";
        return 1;
    }
    std::string where = database->describe();
    std::unique_ptr<friends::FriendsStore> store;
    try {
        store = std::make_unique<friends::FriendsStore>(std::move(database));
    } catch (const std::exception& e) {
        std::cerr << "zintara-friends: cannot prepare the database: " << e.what() << "\n";
        return 1;
    }
    friends::FriendsApi api(*store, limits);
    friends::FriendsHttp http(api, origins, threads, proxies);
    int bound = http.bind(host, port);
    if (bound < 0) {
        std::cerr << "zintara-friends: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "zintara-friends: listening on http://" << host << ":" << bound << " (" << where
              << ", schema " << store->schemaVersion() << ")" << std::endl;

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        http.stop();
    });
    http.run();
    // run() may also end on its own (a failed accept): let the waiter go.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::cout << "zintara-friends: stopped" << std::endl;
    return 0;
}
