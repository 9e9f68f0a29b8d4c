// The fake cloud's own rules, which the try-it mode and the end-to-end roads rest on: which names
// it confirms, what its analyses are made of, and how its credits move.
#include <gtest/gtest.h>
#include <httplib.h>

#include "fakes/analysis_generator.hpp"
#include "fakes/fake_cloud.hpp"
#include "fakes/name_verdicts.hpp"

namespace quorvel::testing {
namespace {

TEST(NameVerdicts, ASnippetSupportsANameOnlyWhereItSpeaksOrActs) {
    struct Case {
        const char* snippet;
        const char* name;
        const char* language;
        bool shown;
    };
    // Most rows come down to the word next to the name. In "said Thomas would be late" the verb
    // precedes Thomas, but "would" follows, so someone else is speaking and he is not shown.
    // "Marie la regarda" fails because "la" directly after the name is on the French list of words
    // that are no deed.
    const Case cases[] = {
        {"and I remember that Margaret said Thomas would be late", "Margaret", "en", true},
        {"and I remember that Margaret said Thomas would be late", "Thomas", "en", false},
        {"\"Come in,\" said Anna, and held the door.", "Anna", "en", true},
        {"\"Come in,\" said Anna.", "Anna", "en", true},
        {"Thomas arrived at noon with a crate of letters.", "Thomas", "en", true},
        {"Thomas asked about Eleanor, and Margaret did not answer.", "Eleanor", "en", false},
        {"I wondered what Eleanor had written that Margaret would not", "Eleanor", "en", false},
        {"the day Eleanor and her sister left", "Eleanor", "en", false},
        {"Nobody had seen Mirela since the winter the harbour froze", "Mirela", "en", false},
        {"the ferry that Captain Reyes should have brought", "Captain Reyes", "en", false},
        {"Anna went out.", "Anna", "en", true},
        {"Marie ouvrit la fenêtre.", "Marie", "fr", true},
        {"Marie la regarda.", "Marie", "fr", false},
        {"Lena öffnete die Tür.", "Lena", "de", true},
        {"Annabel smiled at the window.", "Anna", "en", false},
        {"Anna's coat hung by the door.", "Anna", "en", false},
        {"Anna.", "Anna", "en", false},
        {"Ximena abrió la puerta del patio.", "Ximena", "es", true},
        {"la casa de Ximena y el patio", "Ximena", "es", false},
        {"Ximena dijo que no.", "Ximena", "es", true},
        {"Anna opened the door.", "Anna", "xx", false},  // a language without its word list
        {"Anna said nothing.", "Anna", "xx", true},      // speech reads in any language
        {"Anna sees the Door.", "Anna", "en", true},
    };
    for (const Case& c : cases) {
        // The rows share one expectation, so the trace is what tells which name and snippet
        // failed.
        SCOPED_TRACE(std::string(c.name) + " in: " + c.snippet);
        EXPECT_EQ(snippet_shows_character(c.snippet, c.name, c.language), c.shown);
    }
}

TEST(NameVerdicts, AnswersOnlyForTheNamesItConfirms) {
    // Margaret is confirmed by her second snippet, as one is enough. Eleanor follows "to" and
    // stands before a comma, Bob has no snippets, and the last name is a number, so these three
    // are left out of the answer and not reported as false.
    Json request = {{"language", "en"},
                    {"candidates",
                     {{{"name", "Margaret"}, {"context", {"at the harbour.", "Margaret said no"}}},
                      {{"name", "Eleanor"}, {"context", {"wrote to Eleanor, and"}}},
                      {{"name", "Bob"}, {"context", Json::array()}},
                      {{"name", 5}, {"context", {"5 said"}}}}}};
    EXPECT_EQ(name_verdicts(request), (Json{{"results", {{"Margaret", true}}}}));
    // Malformed requests of several shapes must give an empty results object, not an exception.
    for (const Json& odd : {Json(), Json::array(), Json{{"candidates", "x"}},
                            Json{{"language", 1}, {"candidates", {{{"name", "A"}}}}}})
        EXPECT_EQ(name_verdicts(odd), (Json{{"results", Json::object()}})) << odd.dump();
}

// A story no sample holds: its own names, titles and sentences must come back.
Json spanish_request() {
    // The gaps in this story matter to the tests below. Only the first scene has a title, the
    // second lists no characters, and the third tells what Oskar thinks though its list names
    // Ximena alone. Changing the text or the lists changes the facts they expect.
    return Json::parse(R"({
        "manuscript": {"title": "El patio", "language": "es", "word_count": 60,
                       "version_hash": "v1", "narrative_perspective": "third_person"},
        "characters": [{"name": "Ximena", "total_appearances": 2},
                       {"name": "Oskar", "aliases": ["el viejo"], "total_appearances": 1}],
        "scenes": [
            {"chapter": 1, "scene_number": 1, "position": 0, "title": "Capítulo 1: La lluvia",
             "characters": ["Ximena", "Oskar"],
             "content": "Ximena abrió la puerta del patio. Oskar dijo que la lluvia no pararía. Ximena sintió miedo de la lluvia."},
            {"chapter": 1, "scene_number": 2, "position": 1, "characters": [],
             "content": "La lluvia cubrió el patio toda la noche."},
            {"chapter": 2, "scene_number": 1, "position": 2, "characters": ["Ximena"],
             "content": "Ximena volvió al patio con la carta. Oskar pensó que ella sabía la verdad."}
        ]})");
}

TEST(AnalysisGenerator, EverySectionOfEveryTypeIsWrittenFromTheRequest) {
    const Json request = spanish_request();
    // The type's sections besides the overall assessment and the deep recommendation.
    for (auto [type, sections] : {std::pair{"standard", 3}, {"deep", 7}, {"structural", 9}}) {
        SCOPED_TRACE(type);
        Json result = generate_analysis(request, type);
        EXPECT_EQ(result, generate_analysis(request, type));  // the same request, the same text
        // The string_view makes this a comparison of text; type is a plain char pointer, and == on
        // two pointers would compare addresses.
        EXPECT_EQ(result["deep_recommended"], std::string_view(type) == "standard");
        std::string overall = result["overall_assessment"];
        // The assessment has to carry the title, the language by its English name although the
        // request only says "es", a character and a quotation.
        for (const char* own : {"El patio", "Spanish", "Ximena", "Ximena abrió la puerta"})
            EXPECT_NE(overall.find(own), std::string::npos) << own;
        // The two extra members are overall_assessment and deep_recommended, which makes 5 members
        // for standard, 9 for deep and 11 for structural.
        EXPECT_EQ(result.size(), sections + 2u);
        for (const auto& [section, value] : result.items()) {
            if (section == "overall_assessment" || section == "deep_recommended")
                continue;
            SCOPED_TRACE(section);
            std::string text = value.dump(-1, ' ', false);
            // A name, a scene or chapter of this story, or its own words.
            bool own = text.find("Ximena") != std::string::npos ||
                       text.find("Oskar") != std::string::npos ||
                       text.find("Capítulo 1: La lluvia") != std::string::npos ||
                       text.find("patio") != std::string::npos;
            EXPECT_TRUE(own) << text;
            // None of these words occur in the Spanish request, so a section that holds one was
            // not written from it.
            for (const char* sample : {"Margaret", "harbour", "Thomas"})
                EXPECT_EQ(text.find(sample), std::string::npos) << sample;
            // A section split into confirmed and possible findings needs entries in both halves;
            // checking the object alone would pass with two empty lists.
            if (value.is_object() && value.contains("confirmed")) {
                EXPECT_FALSE(value["confirmed"].empty());
                EXPECT_FALSE(value["possible"].empty());
            } else {
                EXPECT_FALSE(value.empty());
            }
        }
    }
    // The reader's shapes: the structural continuity list is plain, the deep one split.
    EXPECT_TRUE(generate_analysis(request, "structural")["continuity_errors"].is_array());
    EXPECT_TRUE(generate_analysis(request, "deep")["continuity_errors"].is_object());
}

TEST(AnalysisGenerator, FactsComeFromTheScenesAndTheCast) {
    Json result = generate_analysis(spanish_request(), "structural");
    const Json& ximena = result["character_analyses"][0];
    EXPECT_EQ(ximena["name"], "Ximena");
    // The first and third scenes list her. The second does not, and that absence is what the
    // consistency notes are expected to mention.
    EXPECT_EQ(ximena["scene_count"], 2);
    EXPECT_EQ(ximena["first_appearance"], "Capítulo 1: La lluvia");
    // Her last scene has no title, so it goes by chapter and number, while the first one above
    // keeps its own title.
    EXPECT_EQ(ximena["last_appearance"], "Chapter 2, scene 1");
    // Oskar shares the first scene's character list with her, the only list that names two people.
    EXPECT_EQ(ximena["key_relationships"], Json::array({"Oskar"}));
    EXPECT_NE(ximena["consistency_notes"].get<std::string>().find("Chapter 1, scene 2"),
              std::string::npos);
    // One row per scene, the untitled ones by their chapter and number.
    std::vector<std::string> rows;
    for (const auto& row : result["pacing_map"])
        rows.push_back(row["chapter"]);
    EXPECT_EQ(rows, (std::vector<std::string>{"Capítulo 1: La lluvia", "Chapter 1, scene 2",
                                              "Chapter 2, scene 1"}));
    // "Patio" occurs in the text of all three scenes, "lluvia" in only two. The theme comes back
    // with a capital although the story writes it small.
    EXPECT_EQ(result["thematic_analysis"]["themes"][0]["name"], "Patio");
    // The only scene whose character list is empty.
    EXPECT_EQ(result["dead_weight_scenes"]["confirmed"][0]["scene"], "Chapter 1, scene 2");
    // The third scene lists only Ximena, yet this sentence reports a thought of Oskar's.
    EXPECT_EQ(result["pov_breaks"]["confirmed"][0]["quote"],
              "Oskar pensó que ella sabía la verdad.");
    // "Oskar dijo" in the first scene is the only line of speech in the story.
    EXPECT_EQ(result["dialogue_analysis"][0]["character"], "Oskar");
}

TEST(AnalysisGenerator, AnEmptyOrOddRequestStillGivesTheShape) {
    // Scenes that are a number, a string and an empty object, and a character whose name is a
    // number: the generator has to cope with wrong types as well as missing members.
    for (const Json& odd : {Json(), Json::object(), Json{{"scenes", {1, "x", Json::object()}}},
                            Json{{"characters", {{{"name", 3}}}}, {"scenes", Json::array()}}}) {
        Json result = generate_analysis(odd, "structural");
        EXPECT_TRUE(result["character_analyses"].is_array()) << odd.dump();
        EXPECT_TRUE(result["overall_assessment"].is_string()) << odd.dump();
    }
}

// The healthy service's account, through its own endpoints.
class FakeAccount : public ::testing::Test {
protected:
    // Asks the endpoint and not the fake object, so a reply queued for that endpoint is what this
    // returns.
    int64_t balance() {
        auto answer = client.Get("/v1/users/me");
        return Json::parse(answer->body)["credit_balance"].get<int64_t>();
    }
    // The sample request as the manuscript's version `version` (none: null).
    httplib::Result submit(const std::string& target, const Json& version = "v1",
                           const std::string& title = "El patio") {
        // Only the version and the title vary between submissions, so a difference in price comes
        // from the version or the type in the target.
        Json request = spanish_request();
        request["manuscript"]["version_hash"] = version;
        request["manuscript"]["title"] = title;
        return client.Post(target, request.dump(), "application/json");
    }
    Json job_result(const httplib::Result& submitted) {
        // Reads the job with a single request and no polling, which relies on the job being
        // complete when first asked.
        std::string job = Json::parse(submitted->body)["job_id"];
        return Json::parse(client.Get("/v1/analysis/job/" + job)->body)["result"];
    }

    // Declared before the client, whose initialiser needs the address of the running fake. The
    // fixture is built anew for each test, so each starts with its own account of 100 credits.
    FakeCloud fake{FakeCloud::Mode::Defaults};
    httplib::Client client{fake.base_url()};
};

TEST_F(FakeAccount, EachRunCostsItsTypeAndARunItCannotPayForIsRefused) {
    struct Step {
        const char* target;
        int status;
        int64_t balance_after;
    };
    fake.queue("GET /v1/users/me", json_reply(200, {{"credit_balance", 7}}));
    EXPECT_EQ(balance(), 7);  // a queued reply comes first, then the account again
    EXPECT_EQ(balance(), 100);
    // The costs are 1, 2 and 3 credits: 100 goes to 99, 97 and 94. "Deep" with a capital is not
    // the deep type and costs 1 like a standard run, leaving 93.
    const Step steps[] = {{"/v1/analysis", 200, 99},
                          {"/v1/analysis?type=deep", 200, 97},
                          {"/v1/analysis?type=structural", 200, 94},
                          {"/v1/analysis?type=Deep", 200, 93}};
    // Rises with each submission, because a repeated version of the same type would be free and
    // spoil the sums.
    int version = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.target);
        EXPECT_EQ(submit(step.target, "v" + std::to_string(++version))->status, step.status);
        EXPECT_EQ(balance(), step.balance_after);
    }
    // 31 structural runs at 3 credits use up exactly the 93 that are left.
    for (int i = 0; i < 31; ++i)
        submit("/v1/analysis?type=structural", "v" + std::to_string(++version));
    EXPECT_EQ(balance(), 0);
    // The version is new, so the refusal comes from the empty balance. The body names the price of
    // a deep run, and the balance must not drop below zero.
    auto refused = submit("/v1/analysis?type=deep", "v" + std::to_string(++version));
    EXPECT_EQ(refused->status, 402);
    EXPECT_EQ(Json::parse(refused->body),
              (Json{{"error", "insufficient_credits"}, {"credit_balance", 0}, {"cost", 2}}));
    EXPECT_EQ(balance(), 0);
}

// A re-imported manuscript is the same version: its run costs nothing, whatever the balance, and
// is written from what it sends; another type or version, or a request without a version, pays.
TEST_F(FakeAccount, AVersionAlreadyAnalysedWithItsTypeCostsNothingAgain) {
    submit("/v1/analysis?type=deep", "v1");
    EXPECT_EQ(balance(), 98);
    // Same version and type under a new title. The run is free, but the result has to show the new
    // title, so a stored copy of the first analysis would not pass.
    auto again = submit("/v1/analysis?type=deep", "v1", "El patio (re-imported)");
    EXPECT_EQ(again->status, 200);
    EXPECT_NE(
        job_result(again)["overall_assessment"].get<std::string>().find("El patio (re-imported)"),
        std::string::npos);
    EXPECT_EQ(balance(), 98);
    // The version was paid for as deep only, so the standard run costs 1; the new version costs 2
    // as deep. That takes 98 to 95.
    submit("/v1/analysis?type=standard", "v1");
    submit("/v1/analysis?type=deep", "v2");
    EXPECT_EQ(balance(), 95);
    // Two runs without a version are never matched with each other, so both pay and 95 becomes 93.
    submit("/v1/analysis", nullptr);
    submit("/v1/analysis", nullptr);
    EXPECT_EQ(balance(), 93);

    // The "w" prefix keeps these versions apart from those above, so all 31 are charged: 31 times
    // 3 is 93.
    for (int i = 0; i < 31; ++i)
        submit("/v1/analysis?type=structural", "w" + std::to_string(i));
    EXPECT_EQ(balance(), 0);
    // "Deep" counts as standard, and v1 has been paid for as standard above, so it runs on an
    // empty balance. The deep run of v3 is new and gets refused.
    EXPECT_EQ(submit("/v1/analysis?type=Deep", "v1")->status, 200);
    EXPECT_EQ(submit("/v1/analysis?type=deep", "v3")->status, 402);
    EXPECT_EQ(balance(), 0);
}

TEST_F(FakeAccount, AJobCompletesWithItsAnalysisAndTheResultIsKeptByVersion) {
    auto job = Json::parse(submit("/v1/analysis?type=deep")->body)["job_id"].get<std::string>();
    Json answer = Json::parse(client.Get("/v1/analysis/job/" + job)->body);
    EXPECT_EQ(answer["status"], "complete");
    // The generator gives the same text for the same request, so the service's result can be
    // compared with a direct call.
    EXPECT_EQ(answer["result"], generate_analysis(spanish_request(), "deep"));
    EXPECT_EQ(Json::parse(client.Get("/v1/analysis/result?version_hash=v1&type=deep")->body),
              (Json{{"result", answer["result"]}}));
    // A stored result is found by version and type together: v1 exists as deep, but not as
    // standard.
    EXPECT_EQ(client.Get("/v1/analysis/result?version_hash=v1&type=standard")->status, 404);
    EXPECT_EQ(client.Get("/v1/analysis/job/unknown")->status, 404);
}

TEST_F(FakeAccount, ACompletedCheckoutAddsItsPackOnce) {
    struct Case {
        const char* package;
        int status;
        int64_t added;
    };
    const Case cases[] = {{"pack_1", 200, 1},
                          {"pack_3", 200, 3},
                          {"pack_5", 200, 5},
                          {"pack_9", 400, 0},
                          {"", 400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        // The account carries over from row to row (100, 101, 104, 109), so each row compares with
        // the balance just before it.
        int64_t before = balance();
        auto answer = client.Post("/v1/credits/checkout", Json{{"package_id", c.package}}.dump(),
                                  "application/json");
        // An ASSERT, because the lines after it parse the body and need the expected answer.
        ASSERT_EQ(answer->status, c.status);
        if (c.status != 200)
            continue;
        EXPECT_EQ(balance(), before);  // nothing before the payment page approves
        std::string url = Json::parse(answer->body)["approval_url"];
        ASSERT_TRUE(url.starts_with(fake.base_url() + "/checkout/approve?session="));
        // The client is already bound to the host, so only the path and query are passed on.
        std::string path = url.substr(fake.base_url().size());
        // The client does not follow redirects by default, which keeps the Location header
        // readable; its quorvel: address is not one an HTTP client could fetch.
        auto approved = client.Get(path);
        EXPECT_EQ(approved->get_header_value("Location"), "quorvel://payment-success");
        EXPECT_EQ(balance(), before + c.added);
        // The same page again is no second payment.
        EXPECT_EQ(client.Get(path)->get_header_value("Location"), "quorvel://payment-cancel");
        EXPECT_EQ(balance(), before + c.added);
    }
}

}  // namespace
}  // namespace quorvel::testing
