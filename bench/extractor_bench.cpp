// Character extraction on texts that used to take it quadratic time: one long run of letters with
// a name after every letter, a great many distinct names, and many names awaiting review with
// snippets to find in long scenes. Reports characters per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "extractor/cast.hpp"
#include "extractor/extract_characters.hpp"

namespace {

using quorvel::extractor::extract_characters;
using quorvel::extractor::SceneText;

// "aAnnaaAnna...": no break anywhere, a name right after each lower-case letter.
void LongRunOfLetters(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += "aAnna";
    std::vector<SceneText> scenes = {{"scene", text}};
    for (auto _ : state)
        benchmark::DoNotOptimize(extract_characters(scenes));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(LongRunOfLetters)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A capitalised word of its own for every number: "Qab", "Qac", ...
std::string distinct_name(std::size_t number) {
    std::string name = "Q";
    do {
        name += static_cast<char>('a' + number % 26);
        number /= 26;
    } while (number > 0);
    return name + "en";
}

// Every name twice in running text, so each one is counted and merged.
void DistinctNames(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string name = distinct_name(static_cast<std::size_t>(i));
        text += "and " + name + " met " + name + " there.\n";
    }
    std::vector<SceneText> scenes = {{"scene", text}};
    for (auto _ : state)
        benchmark::DoNotOptimize(extract_characters(scenes));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["names"] = static_cast<double>(state.range(0));
}
BENCHMARK(DistinctNames)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The same names in two scenes: each awaits review and needs snippets from both long scenes.
void PendingNamesWithSnippets(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string name = distinct_name(static_cast<std::size_t>(i));
        text += "and " + name + " met " + name + " there.\n";
    }
    std::vector<SceneText> scenes = {{"first", text}, {"second", text}};
    for (auto _ : state) {
        auto candidates = extract_characters(scenes);
        benchmark::DoNotOptimize(quorvel::extractor::decide_cast(candidates, {}, scenes));
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(text.size()));
    state.counters["names"] = static_cast<double>(state.range(0));
}
BENCHMARK(PendingNamesWithSnippets)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
