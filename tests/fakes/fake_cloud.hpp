// An in-process stand-in for the cloud API on 127.0.0.1 and a random port.
//
// Each endpoint is named "METHOD /path" ("GET /v1/users/me"); a name ending in "*" covers every
// path that starts with what comes before it ("GET /v1/analysis/job/*"). The query takes no part in
// the match. For each request the fake takes the endpoint's next queued reply, else its standing
// reply, else the test's own service (serve), else (Mode::Defaults) the built-in answer of a
// healthy service, else 501. Every request is recorded with its headers and body.
//
// Tests script answers per endpoint; the browser host's --fake-services runs it in Mode::Defaults,
// where it keeps one account as the service would: a balance that starts at 100, falls by each
// accepted job's cost (a job it cannot pay for is refused with 402) and rises by a package's
// credits when its checkout page, which approves at once, sends the browser back to
// quorvel://payment-success. It confirms the names whose snippets show them speaking or acting and
// says nothing of the rest, and completes each job at once with an analysis written from the
// request it was sent (also kept for the result lookup by version hash and type). A job for a
// version and type it has analysed before costs nothing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/json.hpp"

namespace quorvel::testing {

struct FakeReply {
    enum class Kind {
        Answer,     // status, content type and body
        Close,      // the connection closes before any answer
        Hang,       // no answer until the fake is released or destroyed
        CutBody,    // the head and part of the body, then the connection closes
        StallBody,  // the head and part of the body, then nothing until released or destroyed
        SlowBody,   // the head, then the body in pieces `pace` apart
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::string location;  // a redirect's target
    int pieces = 1;        // SlowBody
    std::chrono::milliseconds pace{0};
};

FakeReply reply(int status, std::string body, std::string content_type = "application/json");
FakeReply json_reply(int status, const Json& body);
FakeReply close_connection();
FakeReply hang();
FakeReply cut_body(int status);
FakeReply stall_body(int status);
// The whole answer in `pieces` parts, `pace` apart.
FakeReply slow_body(FakeReply answer, int pieces, std::chrono::milliseconds pace);
FakeReply redirect(std::string location);

struct RecordedRequest {
    std::string method;
    std::string path;    // as sent, without the query
    std::string target;  // as sent: path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (compared without case).
    std::optional<std::string> header(std::string_view name) const;
    // The body parsed as JSON (null when it is not JSON).
    Json json() const;
};

class FakeCloud {
public:
    enum class Mode { Scripted, Defaults };

    explicit FakeCloud(Mode mode = Mode::Scripted);
    ~FakeCloud();
    FakeCloud(const FakeCloud&) = delete;
    FakeCloud& operator=(const FakeCloud&) = delete;

    // "http://127.0.0.1:PORT", without a trailing slash.
    std::string base_url() const;

    // Answers the endpoint's next request (queued replies are used in order).
    void queue(const std::string& endpoint, FakeReply reply);
    // Answers every request to the endpoint once its queue is empty.
    void always(const std::string& endpoint, FakeReply reply);
    // A test's own service: answers every request nothing queued or standing answers. Called on
    // the fake's threads, several at once.
    void serve(std::function<FakeReply(const RecordedRequest&)> service);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(std::string_view endpoint) const;

    // Ends every request hanging now (their connections close); later ones hang again.
    void release();

    // The full analysis result Mode::Defaults gives a small sample request, by type ("standard"
    // when unknown).
    static Json sample_result(std::string_view type = "standard");

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quorvel::testing
