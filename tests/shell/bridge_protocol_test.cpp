#include "shell/bridge_protocol.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/hostile_json.hpp"

namespace quorvel::shell {
namespace {

TEST(BridgeProtocol, ReadsPageMessages) {
    struct Case {
        std::string text;
        const char* cmd;    // nullptr: the error below
        const char* args;   // expected arguments
        const char* bytes;  // expected raw bytes
        const char* error;
    } cases[] = {
        {R"({"cmd":"get_scenes","args":{"manuscriptId":"m"}})", "get_scenes",
         R"({"manuscriptId":"m"})", "", nullptr},
        {R"({"cmd":"get_manuscripts"})", "get_manuscripts", "{}", "", nullptr},
        {R"({"cmd":"get_manuscripts","args":null})", "get_manuscripts", "{}", "", nullptr},
        {R"({"cmd":"plugin:fs|write_file","args":{"path":"/tmp/a b.pdf","data":"JVBERi0="}})",
         "plugin:fs|write_file", R"({"path":"/tmp/a b.pdf"})", "%PDF-", nullptr},
        {R"({"cmd":"plugin:fs|write_file","args":{"path":"/x","data":""}})", "plugin:fs|write_file",
         R"({"path":"/x"})", "", nullptr},
        {R"({"cmd":"plugin:fs|write_file","args":{"path":"/x","data":"JVBER!0="}})", nullptr,
         nullptr, nullptr, "invalid Base64 data"},
        {R"({"cmd":"plugin:fs|write_file","args":{"path":"/x"}})", nullptr, nullptr, nullptr,
         "malformed call: write_file without Base64 data"},
        {R"({"cmd":"x","args":[1]})", nullptr, nullptr, nullptr,
         "malformed call: arguments are not an object"},
        {R"({"args":{}})", nullptr, nullptr, nullptr, "malformed call: no command name"},
        {R"({"cmd":5})", nullptr, nullptr, nullptr, "malformed call: no command name"},
        {R"(["get_scenes"])", nullptr, nullptr, nullptr, "malformed call: not a JSON object"},
        {"not json", nullptr, nullptr, nullptr, "malformed call: not a JSON object"},
        {R"({"cmd":"get_scenes","args":{"manuscriptId":)" + testing::nested_arrays(600) + "}}",
         nullptr, nullptr, nullptr, "malformed call: not a JSON object"},
        {testing::deep_member_object(R"(,"cmd":"get_manuscripts")"), nullptr, nullptr, nullptr,
         "malformed call: not a JSON object"},
    };
    for (const auto& c : cases) {
        auto call = parse_page_message(c.text);
        if (!c.cmd) {
            ASSERT_TRUE(call.is_error()) << c.text.substr(0, 80);
            EXPECT_EQ(call.error(), c.error) << c.text.substr(0, 80);
            continue;
        }
        ASSERT_FALSE(call.is_error()) << c.text.substr(0, 80) << ": " << call.error();
        EXPECT_EQ(call.value().cmd, c.cmd);
        EXPECT_EQ(call.value().args, Json::parse(c.args)) << c.text.substr(0, 80);
        EXPECT_EQ(call.value().bytes, c.bytes) << c.text.substr(0, 80);
    }
}

// A call's whole message is capped: the report's bytes generously, every other call far lower,
// and a message over the lower cap is refused before it is parsed, so a broken one gets the cap's
// text too. The page names the report's call first; a message that does not gets the lower cap.
TEST(BridgeProtocol, RefusesOversizedMessages) {
    const std::string args = R"("args":{"path":"/r.pdf","data":")";
    // About `size` bytes: never over it, never more than 3 under.
    auto sized = [](std::string head, std::size_t size, const std::string& tail = R"("}})") {
        std::size_t filler = size - head.size() - tail.size();
        // Whole groups of Base64, so a report's data decodes.
        return head + std::string(filler - filler % 4, 'A') + tail;
    };
    const std::size_t over = MAX_CALL_BYTES + 4;
    const std::string small_cap = "malformed call: larger than 16 MiB";
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // nullptr: read
    } cases[] = {
        {"under the cap", sized(R"({"cmd":"update_manuscript",)" + args, MAX_CALL_BYTES), nullptr},
        {"over the cap", sized(R"({"cmd":"update_manuscript",)" + args, over), small_cap.c_str()},
        {"over the cap, never closed", sized(R"({"cmd":"update_manuscript",)" + args, over, ""),
         small_cap.c_str()},
        {"over the cap, not JSON at all", std::string(over, '{'), small_cap.c_str()},
        {"a report", sized(R"({"cmd":"plugin:fs|write_file",)" + args, over), nullptr},
        {"a report whose name comes last",
         sized("{" + args, over, R"("},"cmd":"plugin:fs|write_file"})"), small_cap.c_str()},
        {"a report renamed further on",
         sized(R"({"cmd":"plugin:fs|write_file","cmd":"get_scenes",)" + args, over),
         small_cap.c_str()},
        {"a report over its own cap",
         sized(R"({"cmd":"plugin:fs|write_file",)" + args, MAX_FILE_CALL_BYTES + 4),
         "malformed call: larger than 256 MiB"},
    };
    for (const auto& c : cases) {
        auto call = parse_page_message(c.text);
        if (c.error) {
            EXPECT_EQ(call.is_error() ? call.error() : "read", c.error) << c.what;
        } else {
            EXPECT_FALSE(call.is_error()) << c.what << ": " << call.error();
        }
    }
}

TEST(BridgeProtocol, WrapsAnswersInAnEnvelope) {
    EXPECT_EQ(envelope_wire({true, Json::array({1})}), R"({"ok":true,"value":[1]})");
    EXPECT_EQ(envelope_wire({true, nullptr}), R"({"ok":true,"value":null})");
    EXPECT_EQ(envelope_wire({false, "Not authenticated"}),
              R"({"ok":false,"error":"Not authenticated"})");
    // Text that is not UTF-8 is replaced, not a reason to lose the answer.
    EXPECT_EQ(envelope_wire({true, "caf\xe9"}), "{\"ok\":true,\"value\":\"caf\xef\xbf\xbd\"}");
}

}  // namespace
}  // namespace quorvel::shell
