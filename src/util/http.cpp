/*
 * Performs one HTTP exchange over libcurl and offers the URL parsing and percent-encoding that go
 * with it. http_exchange sets up a fresh easy handle for each call, points both callbacks at one
 * Sink on its stack and lets perform drive the transfer. What the Sink holds afterwards decides
 * between an error, a whole reply and a reply with a body error; http_send accepts only the whole
 * one. The three public encoders share percent_encode and differ in the bytes they keep and in how
 * they write a blank.
 */
#include "util/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace quorvel {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Text from curl_url_get is libcurl's own allocation and must go back through curl_free.
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// One part of a parsed URL; none when the URL has no such part.
std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    // With no flags nothing is percent-decoded, and a port the URL leaves out is reported as
    // missing instead of filled in from the scheme.
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK)
        return std::nullopt;
    CurlText text(raw);
    return std::string(text.get());
}

// call_once makes threads that arrive together wait until the one initialisation is done, so none
// of them creates a handle too early.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks gather during one transfer. perform reads head_complete between steps without
// a lock, because libcurl runs the callbacks inside curl_multi_perform, on the same thread.
struct Sink {
    std::string body;
    HttpHeaders headers;
    // Must be set before the transfer: at zero the first body byte counts as overflow.
    std::size_t limit = 0;
    bool overflow = false;
    long head_status = 0;  // status of the head being read
    bool head_complete = false;
};

// How often a transfer that can be stopped looks at its stop signal.
constexpr std::chrono::milliseconds STOP_BEAT{50};

// Runs the transfer, ending it when the answer's head has not arrived within `answer_limit`
// (zero: no such limit) or when `stop` is raised. The multi interface wakes when that limit runs
// out, not on libcurl's own one-second beat.
CURLcode perform(CURL* easy, const Sink& sink, std::chrono::milliseconds answer_limit,
                 const StopSignal* stop) {
    // With nothing to watch, the blocking call will do; the handle's own total timeout still
    // applies.
    if (answer_limit.count() <= 0 && !stop)
        return curl_easy_perform(easy);
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    // Taken before the first step, so name lookup, connecting and sending all count against the
    // limit.
    auto answer_due = std::chrono::steady_clock::now() + answer_limit;
    CURLcode code = CURLE_OK;
    for (;;) {
        // Checked ahead of curl_multi_perform, so a signal that is already raised ends the call
        // before anything is sent.
        if (stop && stop->stopped()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_RECV_ERROR;
            break;
        }
        // The multi holds a single handle, so zero running means this transfer has ended; its own
        // result comes from the message queue.
        if (running == 0) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
                if (message->msg == CURLMSG_DONE)
                    code = message->data.result;
            }
            break;
        }
        auto wait = stop ? STOP_BEAT : std::chrono::milliseconds(1000);
        // Once the head is complete this limit no longer counts, and a slow body is bound by the
        // total timeout and the stop signal.
        if (answer_limit.count() > 0 && !sink.head_complete) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                answer_due - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                code = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            // Sleeps no longer than the limit allows: with 20 ms left and a 50 ms beat the wait is
            // 20 ms. Less than one millisecond left is cut to zero and has already ended the loop
            // above.
            wait = std::min(left, wait);
        }
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
    // The loop's exits all lead here, because the easy handle has to leave the multi before the
    // multi is cleaned up on return.
    curl_multi_remove_handle(multi.get(), easy);
    return code;
}

// Takes a chunk whole or not at all. With a limit of 10 and 8 bytes held, 2 more fit, while 3 set
// overflow; the 0 returned then makes libcurl abort, and the 8 bytes stay in the body.
size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body.size() + n > sink->limit) {
        sink->overflow = true;
        return 0;
    }
    sink->body.append(data, n);
    return n;
}

// libcurl calls this once per header line, the status line and the closing blank line included.
// "HTTP/1.1 100 Continue" sets head_status to 100, so its blank line leaves head_complete false
// until the final head arrives.
size_t write_header(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        sink->headers.clear();  // a new response (after a 100 Continue or a redirect)
        sink->head_complete = false;
        auto space = line.find(' ');
        sink->head_status =
            space == std::string_view::npos ? 0 : std::atol(line.data() + space + 1);
    } else if (line == "\r\n" || line == "\n") {
        // Interim 1xx heads are followed by the real one.
        sink->head_complete = sink->head_status >= 200;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Blanks and the line ending are trimmed: "X-Tag:  a b \r\n" is stored as "x-tag" and "a
        // b". A repeated name gets an entry of its own, in order of arrival.
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' ||
                                  value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        sink->headers.emplace_back(std::move(name), std::string(value));
    }
    return n;
}

}  // namespace

Result<HttpReply> http_exchange(const HttpRequest& request) {
    global_init();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return Error("could not create an HTTP handle");

    std::unique_ptr<curl_slist, SlistDeleter> header_list;
    for (const auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        curl_slist* next = curl_slist_append(header_list.get(), line.c_str());
        if (!next)
            return Error("could not build the request headers");
        (void)header_list.release();
        // Append returns the head of the list, usually the pointer already held. Without the
        // release before it, reset would free the very list it is about to keep.
        header_list.reset(next);
    }
    // libcurl adds "Expect: 100-continue" to large bodies; peers need not speak it.
    {
        // A name with a colon and nothing after it tells libcurl to leave that header out.
        curl_slist* next = curl_slist_append(header_list.get(), "Expect:");
        if (!next)
            return Error("could not build the request headers");
        (void)header_list.release();
        header_list.reset(next);
    }

    Sink sink;
    sink.limit = request.max_body_bytes;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would be unsafe with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as a plain 3xx reply with its Location header, for the caller to
    // judge.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    if (request.answer_timeout.count() > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.answer_timeout.count()));
    // libcurl keeps the pointer and makes no copy, so header_list must live until perform returns.
    // The same goes for the request body below.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, write_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &sink);
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        // CUSTOMREQUEST changes only the method word; the POST setup still sends the body, so a
        // PUT carries request.body too. A GET never sends it.
        if (request.method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        // The explicit size lets a body contain NUL bytes, where libcurl would otherwise measure
        // it as a C string.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    CURLcode code = perform(h, sink, request.answer_timeout, request.stop);
    std::optional<std::string> body_error;
    // Overflow goes first, since libcurl knows it only as a failed write.
    if (sink.overflow)
        body_error = "response body exceeds " + std::to_string(request.max_body_bytes) + " bytes";
    else if (code != CURLE_OK)
        body_error = curl_easy_strerror(code);
    if (body_error && !sink.head_complete)
        return Error(std::move(*body_error));

    HttpReply reply;
    reply.response.status = sink.head_status;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.response.status);
    reply.response.body = std::move(sink.body);
    reply.response.headers = std::move(sink.headers);
    reply.body_error = std::move(body_error);
    return reply;
}

Result<UrlTarget> parse_url_target(std::string_view url) {
    // libcurl reads C strings: a NUL would hide the rest of the text from it.
    if (url.find('\0') != std::string_view::npos)
        return Error("URL contains a NUL byte");
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed)
        return Error("could not create a URL handle");
    // No flags means no guessing: text without a scheme, such as "example.com/x", is refused.
    CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0);
    if (code != CURLUE_OK)
        return Error(curl_url_strerror(code));
    UrlTarget target;
    target.scheme = url_part(parsed.get(), CURLUPART_SCHEME).value_or("");
    target.host = url_part(parsed.get(), CURLUPART_HOST).value_or("");
    if (auto port = url_part(parsed.get(), CURLUPART_PORT))
        target.port = std::atol(port->c_str());
    target.has_credentials = url_part(parsed.get(), CURLUPART_USER).has_value() ||
                             url_part(parsed.get(), CURLUPART_PASSWORD).has_value();
    return target;
}

// A body that broke off makes the whole request fail here, and the part that came is dropped.
Result<HttpResponse> http_send(const HttpRequest& request) {
    HttpReply reply = TRY(http_exchange(request));
    if (reply.body_error)
        return Error(std::move(*reply.body_error));
    return std::move(reply.response);
}

namespace {

enum class Blank { Percent, Plus };

// Percent-encodes every byte that `keep` refuses, with upper-case hex digits.
template <typename Keep>
std::string percent_encode(std::string_view text, Keep keep, Blank blank) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            out.push_back(static_cast<char>(c));
        } else if (blank == Blank::Plus && c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // The loop variable is unsigned, so the shift stays within HEX: byte 0xE9 gives
            // indexes 14 and 9, hence "%E9".
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

// Spelled out because std::isalnum follows the locale and could let other bytes through.
bool is_ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string url_encode_component(std::string_view text) {
    return percent_encode(
        text,
        [](unsigned char c) {
            return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        },
        Blank::Percent);
}

// "a b~" becomes "a+b%7E", and a literal plus becomes "%2B", so it stays distinct from a blank.
std::string form_urlencode(std::string_view text) {
    return percent_encode(
        text,
        [](unsigned char c) {
            return is_ascii_alnum(c) || c == '*' || c == '-' || c == '.' || c == '_';
        },
        Blank::Plus);
}

// "a/b" becomes "a%2Fb". The percent sign is not kept either, so text that is already encoded gets
// encoded again: "%20" turns into "%2520".
std::string encode_path_segment(std::string_view text) {
    static constexpr std::string_view KEPT = "-._~!$&'()*+,;=:@";
    return percent_encode(
        text,
        [](unsigned char c) {
            return is_ascii_alnum(c) || KEPT.find(static_cast<char>(c)) != std::string_view::npos;
        },
        Blank::Percent);
}

}  // namespace quorvel
