// Texts a writer enters, and paths, have caps no writer reaches: a longer one is refused before
// anything is stored or sent, with a text naming the member and the cap; a text at the cap passes.
#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

class TextLimits : public LibraryTest {
protected:
    TextLimits() {
        sql("INSERT INTO manuscripts (id, title, user_sub) VALUES ('m1', 'Harbour', 'alice');");
        // Feedback at the cap goes out: to a closed port, never to the real service.
        core.settings.api_base_url = "http://127.0.0.1:9";
    }
};

// `count` copies of a character: caps count characters, not bytes.
std::string repeated(std::size_t count, const std::string& character = "a") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += character;
    return text;
}

TEST_F(TextLimits, LongTextsAreRefusedNamingTheMemberAndTheCap) {
    struct Case {
        const char* command;
        const char* key;
        std::size_t cap;
        Json others;
    } cases[] = {
        {"update_manuscript", "title", 10'000, {{"manuscriptId", "m1"}}},
        {"update_manuscript", "author", 10'000, {{"manuscriptId", "m1"}, {"title", "T"}}},
        {"set_narrator", "narratorName", 10'000, {{"manuscriptId", "m1"}}},
        {"add_character", "name", 10'000, {{"manuscriptId", "m1"}}},
        {"add_character", "aliases", 100'000, {{"manuscriptId", "m1"}, {"name", "Ann"}}},
        {"submit_feedback", "body", 100'000, Json::object()},
        {"import_manuscript", "filePath", 4'096, Json::object()},
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.key);
        Json args = c.others;
        args[c.key] = repeated(c.cap + 1);
        CallOutcome refused = core.call(c.command, args);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.value, "invalid args `" + std::string(c.key) + "` for command `" +
                                     c.command + "`: longer than " + std::to_string(c.cap) +
                                     " characters");
    }
    EXPECT_EQ(snapshot(), before);

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.key + " at the cap");
        Json args = c.others;
        // Three bytes a character: the cap counts characters, so this is not refused for it.
        args[c.key] = repeated(c.cap, "\u6e2f");
        CallOutcome at_cap = core.call(c.command, args);
        if (!at_cap.ok) {
            EXPECT_EQ(at_cap.value.get<std::string>().find("longer than"), std::string::npos)
                << at_cap.value;
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
