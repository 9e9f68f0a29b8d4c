// The library's list commands against a large generated library, and the JSON text of large
// replies as the page receives it.
//
// The library: 10,000 manuscripts of one user with 4 to 16 scenes each (100,000 scenes, each with
// a preview and a full text of about 2 KB), 6 to 10 characters each (80,000), about 1.93 scene
// links per scene (193,000) and a stored analysis for every fourth manuscript (2,500). It is
// written once per run with SQL, then every command is called through the dispatcher as the page
// calls it: the time covers the statement, the row reading and the JSON text the page receives.
// Lists are written as text row by row; BM_GetManuscriptsAsTree keeps the way they were answered
// before (a JSON value of every record, then written) beside it for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "commands/manuscript_commands.hpp"
#include "db/record_json.hpp"
#include "db/statement.hpp"
#include "shell/bridge_protocol.hpp"
#include "support/fake_shell.hpp"
#include "support/temp_dir.hpp"

namespace quorvel {
namespace {

constexpr int MANUSCRIPTS = 10'000;
constexpr const char* USER = "bench-user";

// A manuscript's id and its sizes follow from its number, so a benchmark can pick one by shape.
constexpr const char* GENERATE = R"sql(
BEGIN;
CREATE TEMP TABLE numbers AS
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) SELECT i FROM n;
CREATE TEMP TABLE shape AS
  SELECT i, printf('%08x-7d3e-4c1a-9b2f-%012d', i * 2654435761 % 4294967296, i) AS id,
         4 + (i * 7) % 13 AS scenes, 6 + i % 5 AS characters
  FROM numbers;
INSERT INTO manuscripts (id, title, author, file_path, file_format, word_count, language_code,
                         version_hash, imported_at, last_modified_at, narrative_perspective,
                         narrator_name, user_sub)
  SELECT id, 'The Harbour at Kingsmere, volume ' || i, 'Author ' || (i % 97),
         '/home/writer/.local/share/com.quorvel.desktop/manuscripts/' || id || '.docx', 'docx',
         1000 * scenes, 'en', printf('%064x', i),
         strftime('%Y-%m-%dT%H:%M:%SZ', 1700000000 + i * 600, 'unixepoch'),
         strftime('%Y-%m-%dT%H:%M:%SZ', 1700000000 + i * 600, 'unixepoch'),
         'third_person', NULL, 'bench-user'
  FROM shape;
CREATE TEMP TABLE scene_numbers AS
  WITH RECURSIVE s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < 15) SELECT k FROM s;
INSERT INTO scenes (id, manuscript_id, chapter_number, scene_number, position, title,
                    content_preview, word_count, location, timeline_marker, synopsis, content)
  SELECT shape.id || '-s' || k, shape.id, 1 + k / 3, 1 + k % 3, k, 'Scene ' || (k + 1),
         printf('%.300c', 'p'), 400, NULL, NULL, 'Somebody crosses the harbour at night.',
         printf('%.2000c', 't')
  FROM shape JOIN scene_numbers ON k < shape.scenes;
CREATE TEMP TABLE character_numbers AS
  WITH RECURSIVE c(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM c WHERE j < 9) SELECT j FROM c;
INSERT INTO characters (id, manuscript_id, canonical_name, aliases, archetype, first_scene_id,
                        last_scene_id, total_appearances, extracted_at, confidence, nlp_verified,
                        context_snippets)
  SELECT shape.id || '-c' || j, shape.id, 'Character ' || j, '["C' || j || '"]', NULL,
         shape.id || '-s0', shape.id || '-s' || (shape.scenes - 1), 40 - j,
         '2025-01-01T00:00:00Z', 0.8, j % 3 != 0,
         CASE WHEN j % 3 = 0 THEN '["a line where the name appears"]' END
  FROM shape JOIN character_numbers ON j < shape.characters;
INSERT INTO scene_characters (scene_id, character_id)
  SELECT shape.id || '-s' || k, shape.id || '-c' || (k % shape.characters)
  FROM shape JOIN scene_numbers ON k < shape.scenes;
INSERT INTO scene_characters (scene_id, character_id)
  SELECT shape.id || '-s' || k, shape.id || '-c' || ((k + 1) % shape.characters)
  FROM shape JOIN scene_numbers ON k < shape.scenes
  WHERE (shape.i * 16 + k) % 100 < 93;
INSERT INTO analysis_cache (id, manuscript_id, version_hash, character_analyses,
                            timeline_analysis, dialogue_analysis, plot_thread_analysis,
                            full_report, prompt_version, generated_at, credits_used, analysis_type)
  SELECT shape.id || '-a', shape.id, printf('%064x', i), '[' || printf('%.2000c', ' ') || ']',
         '{}', '{}', '[]', 'A report.', 'v1', '2025-01-02T00:00:00Z', 1, 'standard'
  FROM shape WHERE i % 4 = 0;
COMMIT;
)sql";

std::string manuscript_id(int i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08llx-7d3e-4c1a-9b2f-%012d",
                  static_cast<unsigned long long>(i) * 2654435761ULL % 4294967296ULL, i);
    return id;
}

std::string version_hash(int i) {
    char hash[65];
    std::snprintf(hash, sizeof hash, "%064x", i);
    return hash;
}

// Manuscript 0 has 4 scenes and 6 characters, manuscript 24 has 16 scenes and 10 characters; both
// have a stored analysis.
constexpr int SMALL = 0;
constexpr int LARGEST = 24;

testing::TestCore& library() {
    static testing::TempDir dir;
    static std::unique_ptr<testing::TestCore> core = [] {
        auto made = std::make_unique<testing::TestCore>(dir.path() / "com.quorvel.desktop");
        auto db = MUST(made->db->lock());
        MUST(db::execute_batch(*db, GENERATE));
        return made;
    }();
    core->sign_in(USER);
    return *core;
}

// The envelope text the page receives for one call, as the desktop host sends it.
std::string call(benchmark::State& state, std::string_view command, const Json& args) {
    std::optional<app::Answer> answer;
    library().dispatcher->dispatch(command, args, [&](app::Answer a) { answer = std::move(a); });
    if (!answer || !answer->ok) {
        state.SkipWithError((std::string(command) + " failed").c_str());
        return {};
    }
    return shell::envelope_wire(*answer);
}

// How many records an envelope holds (read once, outside the timed loop).
double rows_in(const std::string& envelope) {
    Json value = parse_json(envelope).value_or(Json::object())["value"];
    return static_cast<double>(value.is_array() ? value.size() : value.is_null() ? 0 : 1);
}

void BM_GetManuscripts(benchmark::State& state) {
    library();
    std::string wire;
    for (auto _ : state)
        wire = call(state, "get_manuscripts", Json::object());
    state.counters["rows"] = rows_in(wire);
    state.counters["bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(BM_GetManuscripts)->Unit(benchmark::kMillisecond);

// The same reply as a JSON value of every record, then written: the way it was built before.
void BM_GetManuscriptsAsTree(benchmark::State& state) {
    testing::TestCore& core = library();
    std::string wire;
    for (auto _ : state) {
        auto rows = commands::get_manuscripts(*core.context);
        if (rows.is_error()) {
            state.SkipWithError(rows.error().c_str());
            break;
        }
        wire = shell::envelope_wire({true, Json(rows.release_value())});
    }
    state.counters["rows"] = rows_in(wire);
    state.counters["bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(BM_GetManuscriptsAsTree)->Unit(benchmark::kMillisecond);

// One per-manuscript command for the manuscript numbered state.range(0).
void per_manuscript(benchmark::State& state, std::string_view command, const char* key) {
    library();
    int number = static_cast<int>(state.range(0));
    Json args = {{key, manuscript_id(number)}};
    if (command == "get_analysis_cache")
        args["versionHash"] = version_hash(number);
    std::string wire;
    for (auto _ : state)
        wire = call(state, command, args);
    state.counters["rows"] = rows_in(wire);
}

#define PER_MANUSCRIPT(name, command, key)   \
    void name(benchmark::State& state) {     \
        per_manuscript(state, command, key); \
    }                                        \
    BENCHMARK(name)->Arg(SMALL)->Arg(LARGEST)->Unit(benchmark::kMicrosecond)

PER_MANUSCRIPT(BM_GetManuscript, "get_manuscript", "id");
PER_MANUSCRIPT(BM_GetScenes, "get_scenes", "manuscriptId");
PER_MANUSCRIPT(BM_GetCharacters, "get_characters", "manuscriptId");
PER_MANUSCRIPT(BM_GetSceneCharacters, "get_scene_characters", "manuscriptId");
PER_MANUSCRIPT(BM_GetCharacterConnections, "get_character_connections", "manuscriptId");
PER_MANUSCRIPT(BM_GetAnalysisCache, "get_analysis_cache", "manuscriptId");

// The JSON text the page receives for an answer, from the answer's JSON value.
void encode(benchmark::State& state, const Json& value) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string wire = shell::envelope_wire({true, value});
        bytes = wire.size();
        benchmark::DoNotOptimize(wire.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

// The writing alone, from the 10,000 records already read: as a tree then text (range 0, the
// way it was), or row by row (range 1).
void BM_WriteManuscripts(benchmark::State& state) {
    auto rows = commands::get_manuscripts(*library().context);
    if (rows.is_error()) {
        state.SkipWithError(rows.error().c_str());
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = state.range(0) == 0 ? json_text(Json(rows.value()))
                                               : db::records_json_text(rows.value());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteManuscripts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stored analysis whose sections hold 4 MB of JSON text, which travels as escaped strings.
void BM_EncodeLargeAnalysis(benchmark::State& state) {
    std::string section = "[";
    while (section.size() < 1'000'000)
        section +=
            R"({"name": "Marcus Hale", "note": "He says \"no\" twice.\nThen \u00e9l\u00e8ve."},)";
    section.back() = ']';
    Json analysis = {{"id", "a"},
                     {"character_analyses", section},
                     {"timeline_analysis", section},
                     {"dialogue_analysis", section},
                     {"plot_thread_analysis", section}};
    encode(state, analysis);
}
BENCHMARK(BM_EncodeLargeAnalysis)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
