#pragma once
// The friends API over HTTP (cpp-httplib): bodies limited before they are
// read in full, CORS answers for the web build's origins, and every error
// with a JSON body. TLS is left to a reverse proxy in front; a request from
// a proxy named as trusted is counted against the address the proxy put
// last in X-Forwarded-For, anyone else's header is ignored.
//
//   friends::FriendsHttp http(api, {"https://play.example.org"});
//   int port = http.bind("127.0.0.1", 0);   // 0: any free port
//   http.run();                             // until stop(), from any thread
#include <memory>
#include <string>
#include <vector>

#include "FriendsApi.h"

namespace httplib {
class Server;
}

namespace friends {

class FriendsHttp {
  public:
    FriendsHttp(FriendsApi& api, std::vector<std::string> allowedOrigins, int threads = 8,
                std::vector<std::string> trustedProxies = {});
    ~FriendsHttp();
    // The port bound, or -1.
    int bind(const std::string& host, int port);
    void run();
    void stop();

  private:
    FriendsApi& m_api;
    std::vector<std::string> m_origins;
    std::vector<std::string> m_proxies;
    std::unique_ptr<httplib::Server> m_server;
};

} // namespace friends
