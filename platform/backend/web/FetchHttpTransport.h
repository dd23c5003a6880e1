#pragma once
// The friends service from the browser: each request is the page's own
// fetch(), so the service must allow the page's origin (its --allow-origin).
// The browser answers between frames; deliver() hands the answers on.
#include <deque>
#include <functional>
#include <map>

#include "social/HttpTransport.h"

namespace web {

class FetchHttpTransport : public social::HttpTransport {
  public:
    explicit FetchHttpTransport(std::string baseUrl);
    ~FetchHttpTransport() override;

    void send(social::HttpRequest request, std::function<void(social::HttpAnswer)> done) override;
    void deliver() override;

    // From the page: request `id` has its answer (status 0: none came).
    static void finished(int id, int status, std::string body);

  private:
    std::string m_baseUrl;
    std::map<int, std::function<void(social::HttpAnswer)>> m_waiting;
    std::deque<std::pair<std::function<void(social::HttpAnswer)>, social::HttpAnswer>> m_finished;
};

} // namespace web
