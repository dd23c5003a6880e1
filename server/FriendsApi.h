#pragma once
// The friends service's API, apart from any HTTP library: one request in,
// one answer out, so the tests and the bench can drive it directly and the
// HTTP front end stays a thin adapter.
//
//   friends::FriendsApi api(store);
//   auto answer = api.handle({"POST", "/v1/players", "", "{\"name\":\"Ada\"}", "127.0.0.1"});
#include <cstdint>
#include <functional>
#include <string>

#include "FriendsStore.h"
#include "RateLimiter.h"

namespace friends {

struct ApiRequest {
    std::string method;
    std::string path; // without the query
    std::string authorization;
    std::string body;
    std::string peer; // the client's address
};

struct ApiResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

struct ApiLimits {
    static constexpr size_t kMaxJsonBody = 8 * 1024;
    static constexpr size_t kMaxPhotoBody = 256 * 1024;
    static constexpr int kMaxNameLength = 40;
    static constexpr int kMaxPostLength = 500;
    static constexpr int kFeedLength = 50;
    // Requests a second (and at once) per token and per address; 0 turns one off.
    double perToken = 10, perTokenBurst = 30;
    double perAddress = 50, perAddressBurst = 100;
    // New players per address: one a minute on average, ten at once.
    double joinsPerAddress = 1.0 / 60, joinsBurst = 10;
};

class FriendsApi {
  public:
    explicit FriendsApi(FriendsStore& store, ApiLimits limits = {});
    ApiResponse handle(const ApiRequest& request);

    // Seconds since 1970, for what the store records; tests may fix it.
    std::function<int64_t()> clock;

  private:
    struct Call;
    ApiResponse route(Call& call);
    ApiResponse createPlayer(Call& call);
    ApiResponse me(Call& call);
    ApiResponse putScore(Call& call);
    ApiResponse addFriend(Call& call);
    ApiResponse listFriends(const std::string& tokenHash);
    ApiResponse putPhoto(Call& call);
    ApiResponse getPhoto(Call& call, int64_t id);
    ApiResponse addPost(Call& call);
    ApiResponse feed(Call& call);
    ApiResponse invite(Call& call);

    FriendsStore& m_store;
    ApiLimits m_limits;
    RateLimiter m_byToken, m_byAddress, m_joins;
};

// The answer with {"error": text}.
ApiResponse apiError(int status, const std::string& text);

} // namespace friends
