#pragma once
// How the friends service client reaches its service, without waiting on the
// network: a request is queued, and its answer is handed back on the thread
// that calls deliver() (the game's main thread, once a frame).
#include <functional>
#include <string>
#include <utility>

namespace social {

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string method, std::string path, std::string body = "",
                std::string contentType = "application/json")
        : method(std::move(method)), path(std::move(path)), body(std::move(body)),
          contentType(std::move(contentType)) {}

    std::string method; // "GET", "POST", "PUT"
    std::string path;   // "/v1/me"
    std::string body;
    std::string contentType = "application/json";
    std::string token; // sent as "Authorization: Bearer TOKEN" when not empty
};

struct HttpAnswer {
    // 0: the service was not reached (or its answer was cut off).
    int status = 0;
    std::string body;
    std::string contentType;
    std::string error;
};

class HttpTransport {
  public:
    // The largest answer body taken in; a longer one counts as not reached.
    static constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

    virtual ~HttpTransport() = default;
    virtual void send(HttpRequest request, std::function<void(HttpAnswer)> done) = 0;
    // Runs the call-backs of the requests that have finished, in order.
    virtual void deliver() = 0;
};

} // namespace social
