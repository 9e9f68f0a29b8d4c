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

// A call's whole message is capped: the report's bytes generously, every other call far lower.
TEST(BridgeProtocol, RefusesOversizedMessages) {
    auto message = [](const std::string& cmd, std::size_t filler) {
        return R"({"cmd":")" + cmd + R"(","args":{"path":"/r.pdf","data":")" +
               std::string(filler, 'A') + R"("}})";
    };
    std::size_t over_call = MAX_CALL_BYTES + 1;
    EXPECT_EQ(parse_page_message(message("update_manuscript", over_call)).error(),
              "malformed call: larger than 16 MiB");
    EXPECT_FALSE(parse_page_message(message("update_manuscript", MAX_CALL_BYTES - 100)).is_error());
    EXPECT_FALSE(
        parse_page_message(message("plugin:fs|write_file", over_call - over_call % 4)).is_error());
    EXPECT_EQ(parse_page_message(message("plugin:fs|write_file", MAX_FILE_CALL_BYTES)).error(),
              "malformed call: larger than 256 MiB");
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
