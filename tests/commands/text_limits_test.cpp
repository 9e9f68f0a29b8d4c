// Texts a writer enters, and paths, have caps no writer reaches: a longer one is refused before
// anything is stored or sent, with a text naming the member and the cap; a text at the cap passes.
// A command's own check of a text keeps its refusal at any length.
#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

class TextLimits : public LibraryTest {
protected:
    TextLimits() {
        sql("INSERT INTO manuscripts (id, title, user_sub) VALUES ('m1', 'Harbour', 'alice');");
        // Feedback that passes its checks goes out: to a closed port, never to the real service.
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
        // A command's own refusal of another of its texts, which comes before the cap.
        const char* own_refusal = nullptr;
    } cases[] = {
        {"update_manuscript", "title", 10'000, {{"manuscriptId", "m1"}}},
        {"update_manuscript", "author", 10'000, {{"manuscriptId", "m1"}, {"title", "T"}}},
        {"set_narrator", "narratorName", 10'000, {{"manuscriptId", "m1"}}},
        {"add_character", "name", 10'000, {{"manuscriptId", "m1"}}},
        {"add_character", "aliases", 100'000, {{"manuscriptId", "m1"}, {"name", "Ann"}}},
        {"add_character",
         "aliases",
         100'000,
         {{"manuscriptId", "m1"}, {"name", " \u3000"}},
         "name cannot be empty"},
        {"import_manuscript", "filePath", 4'096, Json::object()},
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.key + " " + c.others.dump());
        Json args = c.others;
        args[c.key] = repeated(c.cap + 1);
        CallOutcome refused = core.call(c.command, args);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.value, c.own_refusal
                                     ? std::string(c.own_refusal)
                                     : "invalid args `" + std::string(c.key) + "` for command `" +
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

// Every length around the command's own limit and around the cap, blank or not, in one- and
// three-byte characters: a blank text gets the command's emptiness refusal, a text over the
// command's own limit its length refusal, only what passes both meets the cap.
TEST_F(TextLimits, OwnChecksComeBeforeTheCap) {
    struct Field {
        const char* command;
        const char* key;
        std::size_t own_limit;  // 0: none of its own
        std::size_t cap;
        const char* blank_text;
        const char* long_text;
        Json others;
    } fields[] = {
        {"submit_feedback", "body", 2'000, 100'000, "feedback body cannot be empty",
         "feedback body must be 2000 characters or fewer", Json::object()},
        {"add_character", "name", 0, 10'000, "name cannot be empty", nullptr,
         Json{{"manuscriptId", "m1"}}},
    };
    // White space of one, two and three bytes, then letters of one and three.
    const std::string units[] = {" ", "\n", "\u00a0", "\u3000", "a", "\u6e2f"};
    for (const Field& field : fields) {
        std::vector<std::size_t> lengths = {1, field.cap - 1, field.cap, field.cap + 1,
                                            2 * field.cap};
        if (field.own_limit)
            lengths.insert(lengths.end(), {field.own_limit, field.own_limit + 1});
        for (std::size_t length : lengths) {
            for (std::size_t unit = 0; unit < std::size(units); ++unit) {
                bool blank = unit < 4;
                std::string text = repeated(length, units[unit]);
                SCOPED_TRACE(std::string(field.command) + " " + std::to_string(length) + " x " +
                             units[unit]);
                Json args = field.others;
                args[field.key] = text;
                CallOutcome outcome = core.call(field.command, args);
                std::string answer = outcome.value.is_string() ? outcome.value.get<std::string>()
                                                               : outcome.value.dump();
                if (blank) {
                    EXPECT_EQ(answer, field.blank_text);
                } else if (field.own_limit && length > field.own_limit) {
                    EXPECT_EQ(answer, field.long_text);
                } else if (length > field.cap) {
                    EXPECT_EQ(answer, "invalid args `" + std::string(field.key) +
                                          "` for command `" + field.command + "`: longer than " +
                                          std::to_string(field.cap) + " characters");
                } else {
                    EXPECT_EQ(answer.find(field.blank_text), std::string::npos) << answer;
                    EXPECT_EQ(answer.find("longer than"), std::string::npos) << answer;
                    if (field.long_text) {
                        EXPECT_EQ(answer.find(field.long_text), std::string::npos) << answer;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing
