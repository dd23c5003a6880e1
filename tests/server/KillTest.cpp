// The service killed at random while it writes: every write it acknowledged
// is there when it comes back.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "FriendsServiceProcess.h"
#include "ServiceStorage.h"

namespace {
using json = nlohmann::json;

class FriendsServiceKill : public ::testing::TestWithParam<std::string> {};

TEST_P(FriendsServiceKill, LosesNoAcknowledgedWrite) {
    test::TempDir dir("friends-kill");
    std::string url = test::freshDatabase(GetParam(), dir);
    SKIP_WITHOUT_DATABASE(url);
    std::mt19937 random(20270104);
    std::set<std::string> acknowledged;
    std::string token;
    int sent = 0;
    // Each round starts a new service on the same url, so a later start has to open whatever the
    // kill before it left behind.
    for (int round = 0; round < 6; ++round) {
        test::FriendsServiceProcess service(url, {"--rate", "0", "--address-rate", "0"});
        std::string why;
        ASSERT_TRUE(service.start(why)) << why;
        httplib::Client client(service.url());
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(2, 0);
        // The player is made in the first round alone. Later rounds post with the same token, so
        // they also depend on that account having survived.
        if (token.empty()) {
            auto r = client.Post("/v1/players", R"({"name": "Ada"})", "application/json");
            ASSERT_TRUE(r && r->status == 201);
            token = json::parse(r->body)["token"];
        }
        httplib::Headers auth = {{"Authorization", "Bearer " + token}};
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            while (!stop) {
                // The counter runs on across rounds, so each text is unique and stands for exactly
                // one write.
                std::string text = "post " + std::to_string(sent++);
                auto r = client.Post("/v1/posts", auth, json{{"text", text}}.dump(), "application/json");
                // Only a 201 counts as acknowledged. A request cut off by the kill gets no reply,
                // is not recorded, and ends the writer.
                if (r && r->status == 201)
                    acknowledged.insert(text);
                else if (!r)
                    break; // killed
            }
        });
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution(20, 150)(random)));
        // The kill comes before the stop flag so that it can land in the middle of a request.
        // Joining then lets this thread use the set and the counter without a lock.
        service.kill();
        stop = true;
        writer.join();
    }
    // With an empty set the final loop would pass without checking anything.
    ASSERT_GT(acknowledged.size(), 20u) << "the writes never got going";
    auto store = test::openStore(url);
    std::string why;
    auto rows = friends::SqlDatabase::open(url, why)->connect()->query("SELECT text FROM posts", {});
    std::set<std::string> kept;
    for (auto& row : rows)
        kept.insert(row[0].value_or(""));
    // The check runs one way: a stored post that was never acknowledged is fine, since the kill
    // can fall between the write and its reply.
    for (const std::string& text : acknowledged)
        EXPECT_TRUE(kept.count(text)) << text << " was acknowledged and then lost";
}

INSTANTIATE_TEST_SUITE_P(Storages, FriendsServiceKill, ::testing::ValuesIn(test::kStorages));

} // namespace
