// Balance, checkout, feedback and name verification through the dispatcher, and the analysis
// request as it leaves for the service.
#include "commands/cloud_fixture.hpp"
#include "db/pending_characters.hpp"
#include "db/statement.hpp"

namespace quorvel::testing {
namespace {

// The base class has already pointed the API address at 'fake', so a test queues the replies it
// needs, runs a command and reads back the request that was sent.
class CloudCommands : public CloudTest {
protected:
    // Three characters are pending, each with different snippets: a valid list, text that is not
    // JSON, and NULL. The scenes cover full text, a preview only, and neither. 'm-nolang' and
    // 'm-empty' lack a language in two ways, NULL and an empty string.
    CloudCommands() {
        sql(R"sql(
            INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash, author,
                    word_count, narrator_name) VALUES
                ('m1', 'Harbour', 'alice', 'en', 'h1', 'Ann', 900, NULL),
                ('m-nolang', 'Mute', 'alice', NULL, 'h2', NULL, NULL, NULL),
                ('m-empty', 'Empty', 'alice', '', 'h3', NULL, NULL, NULL),
                ('mb', 'Theirs', 'bob', 'en', 'h4', NULL, NULL, NULL);
            INSERT INTO scenes (id, manuscript_id, chapter_number, scene_number, position, title,
                    content_preview, content) VALUES
                ('s2', 'm1', 1, 2, 1, NULL, 'preview only', NULL),
                ('s1', 'm1', NULL, 1, 0, 'Arrival', 'Anna...', 'Anna sees the Door.'),
                ('s3', 'm1', 2, 1, 2, NULL, NULL, NULL);
            INSERT INTO characters (id, manuscript_id, canonical_name, aliases, total_appearances,
                    nlp_verified, context_snippets) VALUES
                ('c-anna', 'm1', 'Anna', NULL, 0, 0, '["Anna sees"]'),
                ('c-door', 'm1', 'The Door', NULL, 1, 0, 'not json'),
                ('c-bob', 'm1', 'Bob', NULL, 1, 0, NULL),
                ('c-eve', 'm1', 'Eve', 'Evie, ', 3, 1, NULL),
                ('c-pre', 'm1', 'Preview', '', 0, 1, NULL);
            INSERT INTO scene_characters VALUES ('s1', 'c-door'), ('s1', 'c-eve'), ('s3', 'c-eve');
        )sql");
    }

    // Each entry is the id and its verification state, such as "c-anna:0", so one comparison shows
    // who was removed and who was confirmed.
    std::vector<std::string> characters() {
        return rows("SELECT id || ':' || nlp_verified FROM characters ORDER BY id");
    }
    // ORDER BY 1 sorts by the first result column, here the joined text.
    std::vector<std::string> links() {
        return rows("SELECT scene_id || ':' || character_id FROM scene_characters ORDER BY 1");
    }
};

TEST_F(CloudCommands, CreditBalance) {
    fake.queue("GET /v1/users/me", json_reply(200, {{"credit_balance", -3}}));
    // A negative balance is a valid answer and is passed on unchanged.
    EXPECT_EQ(ok("get_credit_balance", R"({"accessToken":"t","email":"a b@c.d"})"), -3);
    // The address is form-encoded in the query: the space becomes a plus sign and the @ becomes
    // %40, while the dot stays.
    EXPECT_EQ(fake.requests().back().target, "/v1/users/me?email=a+b%40c.d");
    EXPECT_EQ(fake.requests().back().header("Authorization"), "Bearer t");

    // 5.0 is a floating-point value in JSON. The command accepts only an integer and reports this
    // field as missing.
    fake.queue("GET /v1/users/me", json_reply(200, {{"credit_balance", 5.0}}));
    EXPECT_EQ(fails("get_credit_balance", R"({"email":null})"),
              "missing credit_balance in response");
    // A null email leaves out the whole query string, and without a token no Authorization header
    // is sent.
    EXPECT_EQ(fake.requests().back().target, "/v1/users/me");
    EXPECT_EQ(fake.requests().back().header("Authorization"), std::nullopt);

    // The fake holds the request without answering, so the command ends by its time limit, which
    // CloudTest shortens to one second.
    fake.queue("GET /v1/users/me", hang());
    EXPECT_EQ(fails("get_credit_balance"), "backend unreachable: error sending request for url (" +
                                               fake.base_url() + "/v1/users/me)");
    EXPECT_TRUE(fails("get_credit_balance", R"({"accessToken":5})").starts_with("invalid args"));
}

TEST_F(CloudCommands, CheckoutSession) {
    // The extra field "x" shows that unknown keys in the reply are ignored.
    fake.queue("POST /v1/credits/checkout",
               json_reply(200, {{"approval_url", "https://pay.example/a?b=1"}, {"x", 1}}));
    EXPECT_EQ(ok("create_checkout_session", R"({"accessToken":"t","packageId":"pack_5"})"),
              "https://pay.example/a?b=1");
    EXPECT_EQ(fake.requests().back().body, R"({"package_id":"pack_5"})");

    // Status 200 alone is not enough: a body that is not JSON fails in decoding.
    fake.queue("POST /v1/credits/checkout", reply(200, "<html>pay</html>", "text/html"));
    // An empty packageId is sent on for the service to judge, whereas a missing one is refused as
    // an invalid argument at the end of this test.
    EXPECT_EQ(fails("create_checkout_session", R"({"packageId":""})"),
              "error decoding response body");
    EXPECT_EQ(fake.requests().back().body, R"({"package_id":""})");
    fake.queue("POST /v1/credits/checkout", reply(403, "forbidden"));
    EXPECT_EQ(fails("create_checkout_session", R"({"packageId":"x"})"),
              "backend error 403: forbidden");
    EXPECT_TRUE(fails("create_checkout_session", "{}").starts_with("invalid args `packageId`"));
}

TEST_F(CloudCommands, FeedbackCountsEveryManuscript) {
    fake.queue("POST /v1/feedback", reply(204, ""));
    EXPECT_EQ(ok("submit_feedback", R"({"body":" Great app "})"), nullptr);
    // The text goes out with its outer spaces, although a text of blanks alone is refused. The
    // count of 4 includes bob's manuscript.
    EXPECT_EQ(fake.requests().back().body,
              R"({"body":" Great app ","app_version":"0.1.0","os":"Linux","manuscript_count":4})");

    fake.queue("POST /v1/feedback", reply(429, "later"));
    // Status 429 becomes a fixed code of its own; other failures, like the 500 below, carry the
    // status and the body.
    EXPECT_EQ(fails("submit_feedback", R"({"body":"again","accessToken":"t"})"), "rate_limited");
    fake.queue("POST /v1/feedback", reply(500, "down"));
    EXPECT_EQ(fails("submit_feedback", R"({"body":"again"})"), "backend error 500: down");

    // Remembering the number of requests proves that both refusals below happen before anything is
    // sent. 2001 characters is one past the limit.
    std::size_t sent = fake.requests().size();
    EXPECT_EQ(fails("submit_feedback", R"({"body":"  \n "})"), "feedback body cannot be empty");
    EXPECT_EQ(fails("submit_feedback", R"({"body":")" + std::string(2001, 'x') + "\"}"),
              "feedback body must be 2000 characters or fewer");
    EXPECT_EQ(fake.requests().size(), sent);

    // A count that fails sends 0.
    sql("ALTER TABLE manuscripts RENAME TO manuscripts_gone");
    fake.queue("POST /v1/feedback", reply(200, ""));
    EXPECT_EQ(ok("submit_feedback", R"({"body":"x"})"), nullptr);
    EXPECT_EQ(fake.requests().back().json()["manuscript_count"], 0);
}

TEST_F(CloudCommands, VerificationAppliesTheVerdicts) {
    // Covers four kinds of verdict: Anna is confirmed, The Door is rejected, "bob" misses the
    // stored "Bob" by letter case, and "Unknown" names nobody. The command answers 1, the number
    // confirmed.
    fake.queue(
        "POST /v1/names/verify",
        json_reply(200,
                   {{"results",
                     {{"Anna", true}, {"The Door", false}, {"bob", true}, {"Unknown", false}}}}));
    EXPECT_EQ(ok("verify_pending_characters", R"({"manuscriptId":"m1","accessToken":"t"})"), 1);
    Json sent = fake.requests().back().json();
    EXPECT_EQ(sent["language"], "en");
    // Only pending characters are candidates; Eve and Preview are already verified.
    EXPECT_EQ(sent["candidates"].size(), 3u);
    // Candidates are told apart by name, so their order does not matter. Snippets that are NULL or
    // not valid JSON are sent as an empty list and do not fail the request.
    for (const auto& candidate : sent["candidates"]) {
        if (candidate["name"] == "Anna")
            EXPECT_EQ(candidate["context"], Json::parse(R"(["Anna sees"])"));
        else
            EXPECT_EQ(candidate["context"], Json::array());
    }
    EXPECT_EQ(characters(),
              (std::vector<std::string>{"c-anna:1", "c-bob:0", "c-eve:1", "c-pre:1"}));
    // The rejected character's link to s1 went with its row, while Eve's link to the same scene
    // stays.
    EXPECT_EQ(links(), (std::vector<std::string>{"s1:c-eve", "s3:c-eve"}));

    // Only Bob is pending now; an undecodable answer changes nothing.
    auto before = snapshot();
    // The verdict is a string where a boolean is needed, so the reply is refused as a whole and
    // Bob stays pending.
    fake.queue("POST /v1/names/verify", reply(200, R"({"results":{"Bob":"yes"}})"));
    EXPECT_EQ(fails("verify_pending_characters", R"({"manuscriptId":"m1"})"),
              "error decoding response body");
    fake.queue("POST /v1/names/verify", reply(401, "no"));
    EXPECT_EQ(fails("verify_pending_characters", R"({"manuscriptId":"m1"})"),
              "backend error 401: no");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CloudCommands, VerificationWithoutWorkOrLanguageSendsNothing) {
    std::string gone;
    {
        // The inner scope ends this server before the commands run and leaves an address without a
        // listener. A command that did send something would fail with an unreachable backend
        // instead of giving the results expected below.
        FakeCloud closed;
        gone = closed.base_url();
    }
    core.settings.api_base_url = gone;  // nothing answers there
    sql("UPDATE characters SET nlp_verified = 1");
    // No candidates is a success with 0, not an error.
    EXPECT_EQ(ok("verify_pending_characters", R"({"manuscriptId":"m1"})"), 0);
    // None of these has a pending character either, so the message shows that the language is
    // checked before the command can answer 0 for lack of work. Another user's manuscript and a
    // missing one get the same message.
    for (const char* id : {"m-nolang", "m-empty", "mb", "missing"}) {
        EXPECT_EQ(
            fails("verify_pending_characters", R"({"manuscriptId":")" + std::string(id) + "\"}"),
            "manuscript language not detected")
            << id;
    }
    // The guard is a temporary, so the lock is released at the end of this statement, before the
    // next command needs the session.
    MUST(core.auth.lock())->user_sub.reset();
    EXPECT_EQ(fails("verify_pending_characters", R"({"manuscriptId":"m1"})"), "Not authenticated");
}

TEST_F(CloudCommands, VerdictsTouchOnlyCharactersStillPending) {
    // The lock is held to the end of the test, so the steps use the connection directly and not
    // the commands, which lock the same database.
    auto db = MUST(core.db->lock());
    // Stands for the writer approving The Door while the service was still working on its answer.
    MUST(db::execute(*db, "UPDATE characters SET nlp_verified = 1 WHERE id = 'c-door'"));
    // The result tells whether a pending row was confirmed: false for Eve, who was verified
    // before, and true for Anna.
    EXPECT_FALSE(MUST(db::confirm_pending_character(*db, "c-eve")));
    EXPECT_TRUE(MUST(db::confirm_pending_character(*db, "c-anna")));
    MUST(db::reject_pending_character(*db, "c-door"));  // approved meanwhile: kept
    MUST(db::reject_pending_character(*db, "c-bob"));
    EXPECT_EQ(text_rows(*db, "SELECT id FROM characters ORDER BY id"),
              (std::vector<std::string>{"c-anna", "c-door", "c-eve", "c-pre"}));
    // The Door's link must survive along with its row; a rejection that removed links before
    // checking the state would lose it.
    EXPECT_EQ(text_rows(*db,
                        "SELECT character_id FROM scene_characters WHERE scene_id = 's1' "
                        "ORDER BY 1"),
              (std::vector<std::string>{"c-door", "c-eve"}));
}

TEST_F(CloudCommands, AnalysisRequestAsSent) {
    // Bob is left pending and must therefore be missing from the request. The narrator is set
    // because it affects the scene casts.
    sql("UPDATE characters SET nlp_verified = 1 WHERE id IN ('c-anna', 'c-door');"
        "UPDATE manuscripts SET narrator_name = 'Eve' WHERE id = 'm1';");
    // run_analysis checks the balance first, and a standard run costs 1 credit, so this is just
    // enough.
    balance(1);
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j"}}));
    // The POST only returns a job id; the result is fetched from this second address, which
    // reports completion at once.
    fake.queue("GET /v1/analysis/job/*",
               json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
    ok("run_analysis", R"({"manuscriptId":"m1"})");
    // NULL aliases leave the key out, '' gives an empty list, and 'Evie, ' gives one alias. Scenes
    // go by position; s1 has no chapter and is sent with 1, s2 falls back to its preview, and s3
    // has no content key. Casts go beyond the stored links: s1 gains Anna from its text, and s2,
    // which has no links, lists the narrator Eve and Preview, whose name occurs in its text.
    EXPECT_EQ(fake.requests("POST /v1/analysis").back().body,
              R"({"manuscript":{"title":"Harbour","author":"Ann","language":"en","word_count":900,)"
              R"("version_hash":"h1","narrator_name":"Eve"},)"
              R"("characters":[{"name":"Eve","aliases":["Evie"],"total_appearances":3},)"
              R"({"name":"The Door","total_appearances":1},{"name":"Anna","total_appearances":0},)"
              R"({"name":"Preview","aliases":[],"total_appearances":1}],)"
              R"("scenes":[{"chapter":1,"scene_number":1,"position":0,"title":"Arrival",)"
              R"("characters":["The Door","Eve","Anna"],"content":"Anna sees the Door."},)"
              R"({"chapter":1,"scene_number":2,"position":1,"characters":["Eve","Preview"],)"
              R"("content":"preview only"},)"
              R"({"chapter":2,"scene_number":1,"position":2,"characters":["Eve"]}]})");
}

}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

// The browser host's --fake-services answers like a healthy service.
TEST_F(CloudCommands, DefaultFakeServesEveryCommand) {
    // A second server beside the inherited 'fake', in a mode that needs no queued replies; the
    // address has to be switched to it before the first command.
    FakeCloud healthy(FakeCloud::Mode::Defaults);
    core.settings.api_base_url = healthy.base_url();
    EXPECT_EQ(ok("get_credit_balance", R"({"accessToken":"t"})"), 100);
    std::string approval = ok("create_checkout_session", R"({"packageId":"pack_1"})");
    EXPECT_TRUE(approval.starts_with(healthy.base_url() + "/checkout/approve?session="));
    EXPECT_EQ(ok("submit_feedback", R"({"body":"hi"})"), nullptr);
    // Only Anna's snippet shows her doing something; The Door and Bob stay for the writer.
    EXPECT_EQ(ok("verify_pending_characters", R"({"manuscriptId":"m1"})"), 1);
    // A false verdict would have deleted The Door and Bob, as VerificationAppliesTheVerdicts
    // shows, so their rows still being here means that none was applied to them.
    EXPECT_EQ(characters(),
              (std::vector<std::string>{"c-anna:1", "c-bob:0", "c-door:0", "c-eve:1", "c-pre:1"}));
    Json analysis = ok("run_analysis", R"({"manuscriptId":"m1","analysisType":"structural"})");
    EXPECT_NE(analysis["full_report"].get<std::string>().find("Harbour by Ann"), std::string::npos);
    // A structural run costs 3 credits: 100 - 3 = 97.
    EXPECT_EQ(ok("get_credit_balance", R"({"accessToken":"t"})"), 97);
    // The stored result costs nothing.
    EXPECT_EQ(ok("run_analysis", R"({"manuscriptId":"m1","analysisType":"structural"})")["id"],
              analysis["id"]);
    EXPECT_EQ(ok("get_credit_balance", R"({"accessToken":"t"})"), 97);
}

// A version the account has had analysed costs nothing again, also once its stored result is
// gone; runs of new versions charge the fake account until the program's own check refuses the
// next one.
TEST_F(CloudCommands, DefaultFakeChargesEachRunUntilTheBalanceRunsOut) {
    FakeCloud healthy(FakeCloud::Mode::Defaults);
    core.settings.api_base_url = healthy.base_url();
    const std::string structural = R"({"manuscriptId":"m1","analysisType":"structural"})";
    ok("run_analysis", structural);
    // Without this the next run would be answered from the stored result and would not reach the
    // service.
    sql("DELETE FROM analysis_cache");
    ok("run_analysis", structural);
    EXPECT_EQ(ok("get_credit_balance", "{}"), 97);
    // 32 runs at 3 credits each take 96, which brings the balance from 97 down to 1.
    for (int run = 1; run < 33; ++run) {
        sql("DELETE FROM analysis_cache");
        // A new hash makes the manuscript a version the fake has not charged for yet.
        sql("UPDATE manuscripts SET version_hash = 'v" + std::to_string(run) + "' WHERE id = 'm1'");
        ok("run_analysis", structural);
    }
    EXPECT_EQ(ok("get_credit_balance", "{}"), 1);
    sql("DELETE FROM analysis_cache");
    // The code carries the balance and then the price: 1 credit held, 2 needed for a deep run.
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1","analysisType":"deep"})"),
              "insufficient_credits:1:2");
    // This version, v32, was already analysed as structural, yet the standard run takes the last
    // credit: what has been paid for counts per type, not per version alone.
    ok("run_analysis", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(ok("get_credit_balance", "{}"), 0);
}

// Each type's job completes with that type's result, every section it shows filled.
TEST_F(CloudCommands, DefaultFakeAnswersEachTypeWithItsOwnResult) {
    FakeCloud healthy(FakeCloud::Mode::Defaults);
    core.settings.api_base_url = healthy.base_url();
    struct Case {
        const char* type;
        // Lists the columns to check beyond the three that the loop below expects for each type.
        std::vector<const char*> filled;
        bool deep_recommended;
    };
    const Case cases[] = {
        {"standard", {}, true},
        {"deep",
         {"continuity_errors", "dialogue_analysis", "show_tell_instances", "on_the_nose_dialogue"},
         false},
        {"structural",
         {"dialogue_analysis", "pacing_map", "thematic_analysis", "dead_weight_scenes",
          "pov_breaks"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The manuscript keeps its version throughout. Results are stored per type, so each pass
        // starts a run of its own and does not get the previous row back.
        Json row =
            ok("run_analysis", Json{{"manuscriptId", "m1"}, {"analysisType", c.type}}.dump());
        EXPECT_EQ(row["analysis_type"], c.type);
        EXPECT_NE(row["full_report"].get<std::string>().find("Harbour by Ann"), std::string::npos);
        EXPECT_EQ(row["deep_recommended"], c.deep_recommended);
        // The columns hold JSON as text, so they are parsed first; is_structured() then accepts an
        // object or an array but not a bare value.
        for (const char* column :
             {"character_analyses", "timeline_analysis", "plot_thread_analysis"})
            EXPECT_TRUE(Json::parse(row[column].get<std::string>()).is_structured()) << column;
        for (const char* column : c.filled) {
            // ASSERT ends the test here, because reading a null column as a string on the next
            // line would throw.
            ASSERT_TRUE(row[column].is_string()) << column;
            Json section = Json::parse(row[column].get<std::string>());
            // Not each section has this key, and contains() answers false for an array, so the
            // check applies only where the key exists.
            if (section.contains("possible")) {
                EXPECT_FALSE(section["possible"].empty()) << column;
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

TEST_F(CloudCommands, PoisonedLockStopsTheCommandsThatReadTheLibrary) {
    poison(*core.db);
    // A poisoned lock is reported as an error, unlike the failed count in
    // FeedbackCountsEveryManuscript, which still sends the feedback with 0.
    EXPECT_EQ(fails("submit_feedback", R"({"body":"hi"})"),
              "poisoned lock: another task failed inside");
    EXPECT_EQ(fails("verify_pending_characters", R"({"manuscriptId":"m1"})"),
              "poisoned lock: another task failed inside");
    // Both commands take the lock before they contact the service, so a failure there leaves
    // nothing half done on the other side.
    EXPECT_TRUE(fake.requests().empty());
    // The balance needs no database.
    fake.queue("GET /v1/users/me", json_reply(200, {{"credit_balance", 1}}));
    EXPECT_EQ(ok("get_credit_balance"), 1);
}

}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

// Uses no fixture, since the table can be built and searched without a library or a server.
TEST(CloudCommandTable, HoldsTheFiveCommandsAsTasks) {
    app::CommandTable table(app::cloud_commands());
    // The size together with the five lookups below shows that the table holds these commands and
    // no others.
    EXPECT_EQ(table.size(), 5u);
    for (const char* command : {"run_analysis", "verify_pending_characters", "get_credit_balance",
                                "create_checkout_session", "submit_feedback"}) {
        const app::CommandSpec* spec = table.find(command);
        // ASSERT stops before the null pointer would be dereferenced on the next line.
        ASSERT_NE(spec, nullptr) << command;
        EXPECT_EQ(spec->runs, app::Runs::Task) << command;
    }
}

}  // namespace
}  // namespace quorvel::testing
