/*
 * Puts FriendsApi behind an httplib server. The constructor registers the handlers: GET and
 * OPTIONS are answered before routing, POST and PUT once their body has been read, and both ways
 * lead through the same serve function, except OPTIONS, which never reaches the API. bind has to
 * succeed before run, and run blocks until stop is called from another thread.
 */
#include "FriendsHttp.h"

#include <httplib.h>

#include <algorithm>

namespace friends {

namespace {
// The address the last proxy saw: the final entry of X-Forwarded-For.
std::string forwardedFor(const std::string& header) {
    // For "a, b" the part after the last comma is " b", which becomes "b" once trimmed. A missing
    // or blank header gives an empty string, and serve then keeps the connection's own address.
    size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    size_t begin = last.find_first_not_of(" \t"), end = last.find_last_not_of(" \t");
    return begin == std::string::npos ? "" : last.substr(begin, end - begin + 1);
}
} // namespace

FriendsHttp::FriendsHttp(FriendsApi& api, std::vector<std::string> allowedOrigins, int threads,
                         std::vector<std::string> trustedProxies)
    : m_api(api), m_origins(std::move(allowedOrigins)), m_proxies(std::move(trustedProxies)),
      m_server(std::make_unique<httplib::Server>()) {
    auto& s = *m_server;
    // Called when listening starts, after this constructor has returned, so threads is captured by
    // value. httplib owns the pool; zero or a negative count still gives one thread.
    s.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(std::max(1, threads)));
    };
    // The largest body any request may have; the API checks each kind again.
    s.set_payload_max_length(ApiLimits::kMaxPhotoBody);
    s.set_read_timeout(10, 0);
    // Small answers go out at once, not after the peer's delayed acknowledgement.
    s.set_tcp_nodelay(true);
    s.set_write_timeout(10, 0);

    // An origin that is not listed gets no headers, which makes a browser withhold the answer from
    // the page; the request itself is still served. Origins are compared as exact strings.
    auto cors = [this](const httplib::Request& req, httplib::Response& res) {
        std::string origin = req.get_header_value("Origin");
        if (origin.empty())
            return;
        bool any = std::find(m_origins.begin(), m_origins.end(), "*") != m_origins.end();
        if (!any && std::find(m_origins.begin(), m_origins.end(), origin) == m_origins.end())
            return;
        res.set_header("Access-Control-Allow-Origin", any ? "*" : origin);
        res.set_header("Vary", "Origin");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
        res.set_header("Access-Control-Max-Age", "600");
    };
    auto serve = [this, cors](const httplib::Request& req, httplib::Response& res) {
        std::string peer = req.remote_addr;
        // The header counts only when the connection comes from a listed proxy. Otherwise a client
        // could pick the address its rate limits are counted under.
        if (std::find(m_proxies.begin(), m_proxies.end(), peer) != m_proxies.end())
            if (std::string client = forwardedFor(req.get_header_value("X-Forwarded-For")); !client.empty())
                peer = client;
        ApiResponse answer =
            m_api.handle({req.method, req.path, req.get_header_value("Authorization"), req.body, peer});
        res.status = answer.status;
        // A 204 has no body, so no content type is set for it either.
        if (!answer.body.empty())
            res.set_content(answer.body, answer.contentType.c_str());
        res.set_header("Cache-Control", "no-store");
        cors(req, res);
    };
    // Requests without a body are served before httplib's pattern matching
    // (the busiest, GET /v1/friends, among them); the others once their body is in.
    s.set_pre_routing_handler([serve, cors](const httplib::Request& req, httplib::Response& res) {
        // A browser's preflight carries no token, so it is answered here without touching the API
        // or its limits.
        if (req.method == "OPTIONS") {
            res.status = 204;
            cors(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        // Unhandled lets httplib go on to read the body and call the Post or Put handler below.
        if (req.method != "GET")
            return httplib::Server::HandlerResponse::Unhandled;
        serve(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    s.Post(".*", serve);
    s.Put(".*", serve);
    // What httplib refuses on its own (too large, malformed) still answers in JSON.
    s.set_error_handler([cors](const httplib::Request& req, httplib::Response& res) {
        // Errors the API has already worded keep their own body.
        if (res.body.empty()) {
            const char* text =
                res.status == 413 ? "the request body is too large" : "the request is not valid";
            res.set_content(apiError(res.status, text).body, "application/json");
        }
        cors(req, res);
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(apiError(500, "the service failed").body, "application/json");
    });
}

// Defined here because destroying the unique_ptr needs the complete httplib::Server type.
FriendsHttp::~FriendsHttp() = default;

int FriendsHttp::bind(const std::string& host, int port) {
    // Port 0 lets the system choose a free port, and the chosen number is returned; a failure
    // gives -1 either way.
    if (port == 0)
        return m_server->bind_to_any_port(host);
    return m_server->bind_to_port(host, port) ? port : -1;
}

void FriendsHttp::run() {
    m_server->listen_after_bind();
}

void FriendsHttp::stop() {
    m_server->stop();
}

} // namespace friends
