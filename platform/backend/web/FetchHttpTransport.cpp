/*
 * Sends HTTP requests through the browser's fetch() and brings the answers back as C++ callbacks.
 * send() files the callback under a fresh id and starts the fetch; the page later calls
 * zintara_fetch_done with that id, and finished() moves the callback with its answer from
 * m_waiting to m_finished. Callbacks run only inside deliver(), so the program has to keep calling
 * it. The exported C function has no object of its own and goes through g_transport, the transport
 * constructed last.
 */
#include "backend/web/FetchHttpTransport.h"

#include <emscripten.h>

#include <cstdlib>

// The answer's bytes are copied into the module's memory, and handed back
// through zintara_fetch_done; an answer past the size limit counts as none.
// (No arrow functions or strict comparisons: the formatter takes them apart.)
EM_JS(void, zp_fetch,
      (int id, const char* method, const char* url, const char* token, const char* type, const uint8_t* body,
       int bodySize, int maxBytes),
      {
          const headers = {};
          const t = UTF8ToString(token);
          if (t)
              headers['Authorization'] = 'Bearer ' + t;
          const m = UTF8ToString(method);
          const init = {method : m, headers : headers, cache : 'no-store', credentials : 'omit'};
          if (m != 'GET') {
              headers['Content-Type'] = UTF8ToString(type);
              // slice() copies the body out of the module's memory before zp_fetch returns, so the
              // C++ string may go away while the upload is still running.
              init.body = HEAPU8.slice(body, body + bodySize);
          }
          function done(status, bytes) {
              let p = 0;
              if (bytes && bytes.length) {
                  p = _malloc(bytes.length);
                  HEAPU8.set(bytes, p);
              }
              Module.ccall('zintara_fetch_done', null, [ 'number', 'number', 'number', 'number' ],
                           [ id, status, p, bytes ? bytes.length : 0 ]);
          }
          fetch(UTF8ToString(url), init)
              .then(function(r) {
                  return r.arrayBuffer().then(function(b) {
                      if (b.byteLength > maxBytes)
                          done(0, null);
                      else
                          done(r.status, new Uint8Array(b));
                  });
              })
              .catch(function() { done(0, null); });
      });

namespace web {

namespace {
FetchHttpTransport* g_transport = nullptr;
int g_nextId = 0;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zintara_fetch_done(int id, int status, unsigned char* bytes, int size) {
    std::string body(reinterpret_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0);
    // The page allocated these bytes with _malloc and gives them up here; for an empty answer the
    // pointer is null, which free() accepts.
    std::free(bytes);
    FetchHttpTransport::finished(id, status, std::move(body));
}

FetchHttpTransport::FetchHttpTransport(std::string baseUrl) : m_baseUrl(std::move(baseUrl)) {
    g_transport = this;
}

FetchHttpTransport::~FetchHttpTransport() {
    // Answers still on their way find nobody and are dropped.
    if (g_transport == this)
        g_transport = nullptr;
}

void FetchHttpTransport::send(social::HttpRequest request, std::function<void(social::HttpAnswer)> done) {
    int id = ++g_nextId;
    m_waiting[id] = std::move(done);
    std::string url = m_baseUrl + request.path;
    zp_fetch(id, request.method.c_str(), url.c_str(), request.token.c_str(), request.contentType.c_str(),
             reinterpret_cast<const uint8_t*>(request.body.data()), static_cast<int>(request.body.size()),
             static_cast<int>(kMaxAnswerBytes));
}

void FetchHttpTransport::finished(int id, int status, std::string body) {
    if (!g_transport)
        return;
    auto it = g_transport->m_waiting.find(id);
    if (it == g_transport->m_waiting.end())
        return;
    social::HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    // Status 0 stands for a failed fetch and for an answer over the size limit alike. An HTTP
    // error such as 404 keeps its status and body and gets no error text.
    if (status == 0)
        answer.error = "the service could not be reached";
    g_transport->m_finished.emplace_back(std::move(it->second), std::move(answer));
    g_transport->m_waiting.erase(it);
}

void FetchHttpTransport::deliver() {
    // The queue is emptied before the first callback runs, so an answer added during the loop
    // waits for the next deliver() and cannot disturb the iteration.
    auto due = std::move(m_finished);
    m_finished.clear();
    for (auto& [done, answer] : due)
        done(std::move(answer));
}

} // namespace web
