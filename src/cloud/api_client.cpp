#include "cloud/api_client.hpp"

namespace quorvel::cloud {
namespace {

// A header value may not hold control characters other than tab: a line break would end the
// header and let the token write headers of its own.
bool is_header_value(std::string_view value) {
    for (unsigned char c : value) {
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
    }
    return true;
}

std::string compact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The bytes as UTF-8 with each maximal ill-formed subsequence replaced by one U+FFFD: a
// sequence cut short counts once, a byte that can start or continue nothing counts alone.
std::string replace_invalid_sequences(std::string_view bytes) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[pos]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++pos;
            continue;
        }
        std::size_t need = 0;
        unsigned char low = 0x80;  // the range of the first continuation byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        }
        std::size_t end = pos + 1;
        std::size_t got = 0;
        while (got < need && end < bytes.size()) {
            auto next = static_cast<unsigned char>(bytes[end]);
            if (next < (got == 0 ? low : 0x80) || next > (got == 0 ? high : 0xBF))
                break;
            ++end;
            ++got;
        }
        if (need > 0 && got == need)
            out.append(bytes, pos, end - pos);
        else
            out += REPLACEMENT;
        pos = end;
    }
    return out;
}

}  // namespace

Result<HttpReply> ApiClient::send(Method method, std::string_view target, const Json* body,
                                  milliseconds limit) const {
    HttpRequest request;
    request.method = method == Method::Get ? "GET" : "POST";
    request.url = url(target);
    request.timeout = limit;
    if (m_access_token) {
        if (!is_header_value(*m_access_token))
            return Error("invalid header value");
        request.headers.emplace_back("Authorization", "Bearer " + *m_access_token);
    }
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = compact(*body);
    }
    auto reply = http_exchange(request);
    if (reply.is_error())
        return Error("error sending request for url (" + request.url + ")");
    HttpReply answer = reply.release_value();
    if (answer.body_error)
        answer.body_error =
            "error reading response body for url (" + request.url + "): " + *answer.body_error;
    return answer;
}

Error unreachable(const Error& description) {
    return Error("backend unreachable: " + description.text());
}

std::string body_text(const HttpReply& reply) {
    if (reply.body_error)
        return {};
    return replace_invalid_sequences(reply.response.body);
}

bool is_success(const HttpReply& reply) {
    return reply.response.status >= 200 && reply.response.status <= 299;
}

Error backend_error(const HttpReply& reply) {
    return Error("backend error " + std::to_string(reply.response.status) + ": " +
                 body_text(reply));
}

Result<Json> decode_json_body(const HttpReply& reply) {
    if (reply.body_error)
        return Error(*reply.body_error);
    try {
        return Json::parse(reply.response.body);
    } catch (const Json::exception&) {
        return Error(DECODE_FAILURE);
    }
}

Result<Json> json_of_success(const HttpReply& reply) {
    if (!is_success(reply))
        return backend_error(reply);
    return decode_json_body(reply);
}

std::optional<std::string> text_member(const Json& answer, std::string_view key) {
    if (!answer.is_object())
        return std::nullopt;
    auto member = answer.find(key);
    if (member == answer.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

Result<Json> request_json(const ApiClient& client, Method method, std::string_view target,
                          const Json* body, milliseconds limit) {
    auto reply = client.send(method, target, body, limit);
    if (reply.is_error())
        return unreachable(reply.release_error());
    return json_of_success(reply.value());
}

}  // namespace quorvel::cloud
