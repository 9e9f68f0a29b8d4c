// Full import of a generated 200,000-word Scrivener project into a fresh database: reading,
// hashing, language and perspective, the source copy, character extraction and the one
// transaction. The manuscript has a cast of named characters, dialogue tags, speech lines and
// the capitalised noise (places, months, sentence starts) that real prose holds.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/dispatcher.hpp"
#include "app/setup.hpp"
#include "support/scrivener_project.hpp"
#include "support/temp_dir.hpp"

namespace quorvel {
namespace {

// Divided over 40 chapters of 5 scenes, this gives 200,000 / 200 = 1,000 words a scene. It is a
// lower bound, because a scene ends only with a whole paragraph.
constexpr std::size_t TARGET_WORDS = 200'000;
constexpr std::size_t CHAPTERS = 40;
constexpr std::size_t SCENES_PER_CHAPTER = 5;

// Stands in for the desktop. spawn runs the task on the calling thread, so work that a command
// hands over is finished before spawn returns and falls inside the measured time.
class NullShell final : public Shell {
public:
    void emit(const std::string&, const Json&) override {}
    void focus_main_window() override {}
    Result<void> open_url(const std::string&) override { return {}; }
    void spawn(std::function<void()> task) override { task(); }
};

// All choices draw from the one generator, so adding, removing or reordering a draw changes all
// the text after it.
class ProseWriter {
public:
    // One scene of about `words` words.
    std::string scene(std::size_t words) {
        std::string text;
        std::size_t written = 0;
        // The target is tested between paragraphs, so a scene can run over by part of its last
        // paragraph but never fall short.
        while (written < words) {
            std::string paragraph = paragraph_text();
            written += count(paragraph);
            text += paragraph;
            text += '\n';
        }
        return text;
    }

private:
    // Marcus Hale and Elena Vasquez here and Harriet below also have character sheets in novel().
    // Keep the spellings the same in both places.
    static constexpr std::array<const char*, 12> LEADS = {
        "Marcus Hale", "Elena Vasquez", "Thomas Reed", "Clara Whitfield",
        "Jonah Pike",  "Ada Morrow",    "Felix Crane", "Nora Quill",
        "Silas Grey",  "Iris Bell",     "Owen Marsh",  "Lydia Stone"};
    static constexpr std::array<const char*, 8> MINORS = {"Harriet", "Bram",  "Tobias", "Greta",
                                                          "Edwin",   "Mabel", "Rufus",  "Odette"};
    // Capitalised words that are not people, so extraction meets candidates it has to tell apart
    // from the cast.
    static constexpr std::array<const char*, 6> PLACES = {"Harrowgate", "Kingsmere", "Larkspur",
                                                          "Whitby",     "March",     "Sunday"};
    static constexpr std::array<const char*, 40> NOUNS = {
        "door",   "window", "letter",  "harbour", "street", "lamp",    "table", "coat",
        "rain",   "wind",   "bridge",  "boat",    "garden", "kitchen", "stair", "clock",
        "road",   "field",  "candle",  "river",   "house",  "gate",    "train", "station",
        "market", "church", "morning", "evening", "night",  "shadow",  "voice", "silence",
        "hand",   "face",   "eyes",    "book",    "key",    "box",     "ship",  "hill"};
    static constexpr std::array<const char*, 24> VERBS = {
        "watched", "opened",  "closed",   "crossed", "followed", "found",  "held",    "left",
        "carried", "touched", "searched", "counted", "reached",  "turned", "pressed", "lifted",
        "checked", "noticed", "studied",  "kept",    "dropped",  "passed", "pulled",  "brought"};
    static constexpr std::array<const char*, 16> ADJECTIVES = {
        "old",   "cold",   "narrow", "quiet", "grey", "heavy", "small",   "wet",
        "empty", "broken", "bright", "dark",  "long", "warm",  "distant", "pale"};
    static constexpr std::array<const char*, 10> SPEECH = {
        "said",   "asked",    "whispered", "replied", "muttered",
        "called", "answered", "shouted",   "sighed",  "laughed"};

    template <std::size_t N>
    const char* pick(const std::array<const char*, N>& words) {
        // Both bounds are inclusive, hence N - 1. The array must not be empty, or the upper bound
        // would wrap round.
        return words[std::uniform_int_distribution<std::size_t>(0, N - 1)(m_random)];
    }

    // One draw in four gives a minor name. Of the other three quarters a third keep the full name,
    // so overall 1/4 are minor names, 1/4 full names such as "Marcus Hale" and 1/2 first names
    // such as "Marcus".
    std::string name() {
        if (chance(4))
            return pick(MINORS);
        std::string full = pick(LEADS);
        // Leads go by their first name most of the time.
        return chance(3) ? full : full.substr(0, full.find(' '));
    }

    bool chance(int one_in) { return std::uniform_int_distribution<int>(1, one_in)(m_random) == 1; }

    std::string clause() {
        // pick() returns a plain pointer, and two of those cannot be joined with +. The leading
        // std::string makes the whole chain string concatenation.
        return std::string("the ") + pick(ADJECTIVES) + " " + pick(NOUNS) + " " + pick(VERBS) +
               " the " + pick(NOUNS);
    }

    std::string sentence() {
        // Six equally likely shapes. Only cases 1 and 3 name people, one and two of them, so a
        // sentence holds half a name on average.
        switch (std::uniform_int_distribution<int>(0, 5)(m_random)) {
            case 0:
                return "The " + std::string(pick(NOUNS)) + " " + pick(VERBS) + " " + clause() + ".";
            case 1:
                return "She " + std::string(pick(VERBS)) + " " + clause() + " and " + name() + " " +
                       pick(VERBS) + " the " + pick(NOUNS) + ".";
            case 2:
                return "They walked to " + std::string(pick(PLACES)) + " while " + clause() + ".";
            case 3:
                return name() + " " + pick(VERBS) + " " + clause() + " with " + name() + ".";
            case 4:
                return "He " + std::string(pick(VERBS)) + " the " + pick(NOUNS) + ", and " +
                       clause() + ".";
            default:
                return "It was " + std::string(pick(ADJECTIVES)) + " when " + clause() + ".";
        }
    }

    std::string paragraph_text() {
        // Cases 2 and 3 both reach the default, so half the paragraphs are narration and a quarter
        // each are dialogue tags and speech lines.
        switch (std::uniform_int_distribution<int>(0, 3)(m_random)) {
            case 0:  // a dialogue tag after the quotation
                return "\u201C" + clause() + ",\u201D " + name() + " " + pick(SPEECH) + ". " +
                       sentence();
            case 1:  // a speech line
                return name() + " " + pick(SPEECH) + ", \u201C" + clause() + ".\u201D";
            default: {
                std::string text = sentence();
                // Four more sentences after the first make five in a paragraph.
                for (int i = 0; i < 4; ++i)
                    text += " " + sentence();
                return text;
            }
        }
    }

    // Counts the places where a word starts, so repeated spaces or a final newline add nothing:
    // "He left.\nShe" gives 3. Quotation marks touch their words and are not counted apart.
    static std::size_t count(const std::string& text) {
        std::size_t words = 0;
        bool in_word = false;
        for (char c : text) {
            bool space = c == ' ' || c == '\n';
            // The condition is true only on the first character of a word, and adding the bool
            // adds 1 there.
            words += !space && !in_word;
            in_word = !space;
        }
        return words;
    }

    // The fixed seed makes each new writer repeat the same draws, so runs of one build import the
    // same manuscript.
    std::mt19937 m_random{20251217};
};

// Builds the project in memory: one writer fills all 200 scenes in order, so scenes differ from
// each other while every call returns the same novel.
testing::ScrivenerProjectSpec novel() {
    ProseWriter writer;
    testing::ScrivenerProjectSpec spec;
    spec.author = "Bench Author";
    std::size_t per_scene = TARGET_WORDS / (CHAPTERS * SCENES_PER_CHAPTER);
    for (std::size_t c = 0; c < CHAPTERS; ++c) {
        testing::ProjectChapter chapter{"Chapter " + std::to_string(c + 1), {}};
        for (std::size_t s = 0; s < SCENES_PER_CHAPTER; ++s)
            chapter.scenes.push_back({"Scene " + std::to_string(s + 1), writer.scene(per_scene)});
        spec.chapters.push_back(std::move(chapter));
    }
    // The sheets name people who also occur in the prose, but the aliases Marc and Hattie are
    // never words of the generated text.
    spec.characters = {{"Marcus Hale", "Role: detective\nAliases: Marc"},
                       {"Elena Vasquez", "Role: witness"},
                       {"Harriet", "Aliases: Hattie"}};
    return spec;
}

// Keeps nothing and reports no stored credentials. The signed-in state comes from the user_sub
// that FreshCore sets.
struct NoCredentials final : auth::CredentialStore {
    Result<void> save(const std::string&) override { return {}; }
    Result<std::optional<std::string>> load() override { return std::nullopt; }
    Result<void> remove() override { return {}; }
};

// A signed-in core around an empty database in a new data folder.
struct FreshCore {
    // Members are destroyed in reverse order, so the dispatcher and context go before the objects
    // they were built from, and the database goes before the folder it was opened in. Keep this
    // order.
    testing::TempDir data;
    std::unique_ptr<db::DbState> db;
    NullShell shell;
    auth::AuthStateWrapper auth;
    NoCredentials credentials;
    config::Settings settings = config::built_in_settings();
    std::unique_ptr<Context> context;
    std::unique_ptr<app::Dispatcher> dispatcher;

    FreshCore() {
        db = MUST(app::open_library(data.path()));
        MUST(auth.lock())->user_sub = "bench-user";
        context = std::make_unique<Context>(
            Context{shell, *db, auth, credentials, settings, data.path()});
        dispatcher = std::make_unique<app::Dispatcher>(*context);
    }
};

void BM_ImportManuscript(benchmark::State& state) {
    // The project is written once, before the timed loop, and every iteration imports that same
    // source.
    testing::TempDir sources;
    auto project = sources.path() / "Harbour Lights.scriv";
    testing::write_scrivener_project(project, novel());
    // Lives outside the loop so that a core is torn down while the timer is paused and not at the
    // end of a measured iteration.
    std::unique_ptr<FreshCore> core;
    int64_t words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core.reset();  // the previous run's folder goes outside the measured time
        core = std::make_unique<FreshCore>();
        // Starts as a failure, so a dispatch that never calls back is reported as an error and not
        // as a quick import.
        app::Answer answer{false, nullptr};
        state.ResumeTiming();

        // The callback writes to a local of this iteration, so it has to run before the iteration
        // ends. The inline spawn of NullShell serves that.
        core->dispatcher->dispatch("import_manuscript", Json{{"filePath", project.string()}},
                                   [&](app::Answer a) { answer = std::move(a); });

        state.PauseTiming();
        if (!answer.ok) {
            // The error text is the answer's JSON. The loop must be left after it, since the run
            // no longer counts.
            state.SkipWithError(answer.value.dump().c_str());
            break;
        }
        // The importer's own count, not the writer's. The source does not change, so the last
        // value holds for all iterations.
        words = answer.value["word_count"].get<int64_t>();
        // The timer must be running again when the iteration ends, because the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    core.reset();
    state.counters["words"] = static_cast<double>(words);
    // A rate counter is divided by the elapsed seconds, so it needs the total over all iterations:
    // 200,000 words imported 5 times in 2 seconds give 500,000 words per second.
    state.counters["words_per_second"] =
        benchmark::Counter(static_cast<double>(words) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
// Wall-clock time includes waiting for the disk, which CPU time would leave out. The rate above
// uses the same clock.
BENCHMARK(BM_ImportManuscript)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
