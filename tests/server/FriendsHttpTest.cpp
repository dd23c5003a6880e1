// The service's HTTP front as a reverse proxy meets it: the clients behind
// a trusted proxy are counted apart, and nobody else can pick an address.
#include <gtest/gtest.h>

#include <httplib.h>

#include "FriendsServiceProcess.h"
#include "TempDir.h"

namespace {

// What GET /v1/me (no token) answers, 101 times from `first`, then once from `second`.
std::pair<int, int> limitedThenOther(const std::vector<std::string>& options, const std::string& first,
                                     const std::string& second) {
    test::TempDir dir("friends-http");
    std::vector<std::string> args = {"--address-rate", "0.001"};
    args.insert(args.end(), options.begin(), options.end());
    test::FriendsServiceProcess service("sqlite:" + dir.file("friends.db"), args);
    std::string why;
    EXPECT_TRUE(service.start(why)) << why;
    httplib::Client client(service.url());
    client.set_keep_alive(true);
    auto status = [&](const std::string& from) {
        auto r = client.Get("/v1/me", {{"X-Forwarded-For", from}});
        return r ? r->status : 0;
    };
    int last = 0;
    for (int i = 0; i < 101; ++i) // an address has 100 at once
        last = status(first);
    return {last, status(second)};
}

TEST(FriendsHttp, CountsTheClientsBehindATrustedProxyApart) {
    auto [limited, other] = limitedThenOther({"--proxy", "127.0.0.1"}, "10.0.0.1", "192.0.2.7, 10.0.0.2");
    EXPECT_EQ(limited, 429);
    EXPECT_EQ(other, 401) << "the proxy's last entry is another client";
}

TEST(FriendsHttp, IgnoresTheForwardedHeaderOfAnyoneElse) {
    auto [limited, other] = limitedThenOther({}, "10.0.0.1", "10.0.0.2");
    EXPECT_EQ(limited, 429);
    EXPECT_EQ(other, 429) << "without --proxy the header names nobody";
}

} // namespace
