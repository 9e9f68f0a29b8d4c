/*
 * Builds an analysis as JSON by applying fixed rules to the story's own text, so its quotes and
 * counts come from the request. The request is first read into a Story; section builders then walk
 * its scenes, sentences and cast without changing it. Rules that look for problems collect Spots,
 * and finding_list splits those into confirmed and possible entries, falling back to other
 * sentences when a rule finds too little. The core sections are built for every type, and the type
 * then decides which further sections are added.
 */
#include "fakes/analysis_generator.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "extractor/word_tables.hpp"
#include "fakes/story_facts.hpp"
#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"

namespace quorvel::testing {
namespace {

using Story = StoryFacts;

// A sentence with the index of its scene in story.scenes. The text is a copy, and finding_list
// compares spots by that text alone.
struct Spot {
    std::size_t scene = 0;
    std::string sentence;
};

// Three items give "A, B and C", two give "A and B", one stands alone and none gives an empty
// string.
std::string join(const std::vector<std::string>& items) {
    if (items.empty())
        return {};
    std::string out = items.front();
    for (std::size_t i = 1; i < items.size(); ++i)
        out += (i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// Only a count of 1 takes the first form, so 0 reads "0 scenes". Callers may put punctuation or a
// verb into the forms, as in "1 scene." or "2 stay".
std::string plural(int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The text with a full stop, unless it already ends a sentence (inside its closing quotes).
std::string closed(std::string text) {
    // Only this view is shortened; the text keeps its closing marks when it is returned.
    std::string_view bare = text;
    // Closers can be nested, as in a quotation inside brackets, so passes repeat until one removes
    // nothing.
    for (bool more = true; more;) {
        more = false;
        for (std::string_view closer : {"\u201D", "\"", "\u2019", "'", "\u00BB", ")"}) {
            if (bare.ends_with(closer)) {
                bare.remove_suffix(closer.size());
                more = true;
            }
        }
    }
    // A quoted "Go!" ends in an exclamation mark once its quotes are off, so it comes back
    // unchanged.
    for (std::string_view end : {".", "!", "?", "\u2026", "\u3002"})
        if (bare.ends_with(end))
            return text;
    // The stop goes after any closing marks, outside the quotes.
    return text + ".";
}

// Results come in reading order, scene by scene. Callers rely on this when they take the first
// spot as the earliest.
std::vector<Spot> spots_where(const Story& story,
                              const std::function<bool(const std::string&)>& keep) {
    std::vector<Spot> found;
    for (std::size_t i = 0; i < story.scenes.size(); ++i)
        for (const auto& sentence : story.scenes[i].sentences)
            if (keep(sentence))
                found.push_back({i, sentence});
    return found;
}

// The longest sentences first (by characters), each scene's order kept among equals.
std::vector<Spot> longest_sentences(const Story& story) {
    // A filter that accepts everything lists each sentence together with its scene.
    std::vector<Spot> all = spots_where(story, [](const std::string&) { return true; });
    std::stable_sort(all.begin(), all.end(), [](const Spot& a, const Spot& b) {
        return text::count_chars(a.sentence) > text::count_chars(b.sentence);
    });
    return all;
}

// The order of `words` decides, not the order in the sentence: with "felt" listed before "cold", a
// sentence holding both reports "felt". Without a match `which` is left untouched.
bool has_any_word(std::string_view sentence, std::span<const std::string_view> words,
                  std::string* which = nullptr) {
    for (auto word : words) {
        if (has_word(sentence, word)) {
            if (which)
                *which = std::string(word);
            return true;
        }
    }
    return false;
}

// Looks for straight, curly and angle double marks. Single quotes do not count, so the apostrophe
// in "don't" is not taken for speech.
bool has_quote_mark(std::string_view sentence) {
    return sentence.find('"') != std::string_view::npos ||
           sentence.find("\u201C") != std::string_view::npos ||
           sentence.find("\u00AB") != std::string_view::npos;
}

// The words inside the first pair of quotation marks, or the whole sentence.
std::string spoken_part(const std::string& sentence) {
    // Kinds of marks are tried in this order, so a curly pair wins over a straight pair that
    // stands earlier in the sentence.
    for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"\u201C", "\u201D"},
                               {"\u00AB", "\u00BB"},
                               {"\"", "\""}}) {
        std::size_t start = sentence.find(open);
        if (start == std::string::npos)
            continue;
        // Steps over the whole mark, which takes several bytes in UTF-8 for the curly and angle
        // kinds.
        start += open.size();
        // Searching from past the opening mark matters for straight quotes, where both marks are
        // the same character and the opening one would otherwise match itself.
        std::size_t end = sentence.find(close, start);
        // An empty or unclosed pair is passed over and the next kind of mark is tried.
        if (end != std::string::npos && end > start)
            return sentence.substr(start, end - start);
    }
    return sentence;
}

// The earliest in cast order wins, wherever the names stand in the sentence. The pointer refers
// into story.cast, so it must not outlive the story; it is null when nobody is named.
const StoryCharacter* character_in(const Story& story, std::string_view sentence) {
    for (const auto& character : story.cast)
        if (has_word(sentence, character.name))
            return &character;
    return nullptr;
}

// The "chapter" key carries the label of the scene, so spot.scene must be a valid index.
Json finding(const Story& story, const Spot& spot, std::string issue, std::string suggestion) {
    return Json{{"chapter", story.scenes[spot.scene].label},
                {"quote", spot.sentence},
                {"issue", std::move(issue)},
                {"suggestion", std::move(suggestion)}};
}

// Confirmed findings from the first `confirmed` spots, the next ones as possible texts; when the
// rule found nothing, the fallback spots stand in.
Json finding_list(std::vector<Spot> spots, const std::vector<Spot>& fallback, std::size_t confirmed,
                  const std::function<Json(const Spot&)>& confirm,
                  const std::function<std::string(const Spot&)>& maybe) {
    // After this swap no fallback sentence is left over, so `spare` below comes out false and the
    // last spot may move to the possible list.
    if (spots.empty())
        spots = fallback;
    // A short story may not hold enough for both lists: the last spot is then only possible.
    bool spare = std::any_of(fallback.begin(), fallback.end(), [&](const Spot& f) {
        // True when some fallback sentence is not among the spots, which means the possible list
        // can still be filled from there.
        return std::none_of(spots.begin(), spots.end(),
                            [&](const Spot& s) { return s.sentence == f.sentence; });
    });
    // With two spots, confirmed at 2 and nothing spare, confirmed drops to 1 and the second spot
    // becomes possible. A single spot stays confirmed and leaves the possible list empty.
    if (!spare && spots.size() > 1 && spots.size() <= confirmed)
        confirmed = spots.size() - 1;
    Json list = {{"confirmed", Json::array()}, {"possible", Json::array()}};
    // At most two spots follow the confirmed ones: with confirmed at 2 and five spots, two are
    // confirmed, two are possible and the fifth is dropped.
    for (std::size_t i = 0; i < spots.size() && i < confirmed + 2; ++i) {
        if (i < confirmed)
            list["confirmed"].push_back(confirm(spots[i]));
        else
            list["possible"].push_back(maybe(spots[i]));
    }
    // Too few for both: the first fallback sentence not yet used is worth a closer look.
    for (const Spot& spot : fallback) {
        // Tested before each fallback, so at most one is added, and none if the loop above already
        // supplied a possible entry.
        if (!list["possible"].empty())
            break;
        // Used means the same text, so a sentence repeated in another scene is not offered a
        // second time.
        bool used = std::any_of(spots.begin(), spots.end(),
                                [&](const Spot& s) { return s.sentence == spot.sentence; });
        if (!used)
            list["possible"].push_back(maybe(spot));
    }
    return list;
}

// ---- the core sections, in every type ----

std::vector<std::string> companions(const Story& story, const StoryCharacter& character) {
    // Pairs of the number of shared scenes and the other character's name, in cast order until the
    // sort.
    std::vector<std::pair<std::size_t, std::string>> shared;
    for (const auto& other : story.cast) {
        if (other.name == character.name)
            continue;
        std::size_t together = 0;
        // Scenes {0, 1, 3} against {1, 3, 4} give 2.
        for (std::size_t scene : other.scenes)
            together += std::count(character.scenes.begin(), character.scenes.end(), scene);
        if (together > 0)
            shared.emplace_back(together, other.name);
    }
    // The sort is stable, so characters sharing equally many scenes keep their cast order.
    std::stable_sort(shared.begin(), shared.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shared.size() && i < 3; ++i)
        names.push_back(shared[i].second);
    // An unnamed narrator has no cast entry to be counted, so it is added after the top three. It
    // therefore comes first only when nobody else shares a scene, which plot_thread_analysis
    // checks for.
    if (story.narrator.empty() && story.first_person())
        names.push_back("the narrator");
    return names;
}

// The first scene after `character` left the story and before it returns, if any.
std::optional<std::pair<std::size_t, std::size_t>> absence(const StoryCharacter& character) {
    // Scenes {0, 1, 4} give the pair (2, 4): the first scene missed and the scene of the return.
    // This needs ascending scene numbers and reports only the earliest gap; fewer than two scenes
    // give none.
    for (std::size_t i = 1; i < character.scenes.size(); ++i)
        if (character.scenes[i] > character.scenes[i - 1] + 1)
            return std::pair{character.scenes[i - 1] + 1, character.scenes[i]};
    return std::nullopt;
}

Json character_analyses(const Story& story) {
    Json list = Json::array();
    for (const auto& character : story.cast) {
        // Someone listed in the cast but placed in no scene is left out; front() and back() below
        // need at least one entry.
        if (character.scenes.empty())
            continue;
        // Taken as first and last appearance because the scene numbers ascend.
        std::size_t first = character.scenes.front(), last = character.scenes.back();
        const std::string& name = character.name;
        std::string arc = name + " enters in " + story.scenes[first].label;
        // The quotation is added only when a sentence naming the character was found; otherwise
        // the label alone ends the phrase.
        if (auto opening = story.sentence_naming(character, first); !opening.empty())
            arc += ": " + in_quotes(opening);
        // For a character in a single scene the first and last appearance coincide, so the second
        // sentence is skipped.
        if (last != first) {
            // The arc may end in a quotation that already has its own stop, so closed() adds one
            // only where it is lacking before the next sentence begins.
            arc = closed(arc) + " " + name + " is last seen in " + story.scenes[last].label;
            if (auto closing = story.last_sentence_naming(character, last); !closing.empty())
                arc += ": " + in_quotes(closing);
        }
        // The full stop is part of the noun, giving for instance "Anna is in 2 of 5 scenes."
        arc = closed(arc) + " " + name + " is in " + std::to_string(character.scenes.size()) +
              " of " + plural(static_cast<int64_t>(story.scenes.size()), "scene.", "scenes.");
        std::string consistency;
        // Without a gap the note stays an empty string, and the key is still written below.
        if (auto gap = absence(character))
            consistency = name + " is absent from " + story.scenes[gap->first].label +
                          " and returns in " + story.scenes[gap->second].label +
                          "; a line on where " + name + " has been would keep the thread.";
        list.push_back({{"name", name},
                        {"scene_count", character.scenes.size()},
                        {"first_appearance", story.scenes[first].label},
                        {"last_appearance", story.scenes[last].label},
                        {"arc_summary", arc},
                        {"consistency_notes", consistency},
                        {"key_relationships", companions(story, character)}});
    }
    return list;
}

// Scenes without sentences are skipped, so this may come from a later scene than the first. A
// story with no sentences gives an empty string.
std::string first_sentence(const Story& story) {
    for (const auto& scene : story.scenes)
        if (!scene.sentences.empty())
            return scene.sentences.front();
    return {};
}

// The mirror of first_sentence: walks the scenes backwards to the last one that has text.
std::string last_sentence(const Story& story) {
    for (auto it = story.scenes.rbegin(); it != story.scenes.rend(); ++it)
        if (!it->sentences.empty())
            return it->sentences.back();
    return {};
}

// A phrase to follow "told". Any perspective other than first or third person gives an empty
// string, and callers then leave out the ", told" part.
std::string telling(const Story& story) {
    if (story.first_person())
        return story.narrator.empty() ? "in the first person"
                                      : "in the first person, by " + story.narrator;
    if (story.perspective == "third_person")
        return "in the third person";
    return {};
}

Json timeline_analysis(const Story& story) {
    Json timeline = Json::object();
    std::size_t count = story.scenes.size();
    std::string told = telling(story);
    // The structure is always given as linear; only the counts and the way of telling come from
    // the story.
    timeline["structure"] = "Linear: " + plural(story.chapters.size(), "chapter", "chapters") +
                            " and " + plural(count, "scene", "scenes") + " in reading order" +
                            (told.empty() ? "" : ", told " + told) + ".";
    // With no scenes minmax_element would return the end iterator, which must not be dereferenced,
    // so the pacing key is left out.
    if (count > 0) {
        // Among scenes of equal length this yields the first as shortest and the last as longest.
        // With one scene both are the same.
        auto [shortest, longest] = std::minmax_element(
            story.scenes.begin(), story.scenes.end(),
            [](const StoryScene& a, const StoryScene& b) { return a.words < b.words; });
        timeline["pacing"] = "The longest scene is " + longest->label + " (" +
                             plural(longest->words, "word", "words") + "), the shortest " +
                             shortest->label + " (" + plural(shortest->words, "word", "words") +
                             ").";
    }
    timeline["notes"] = closed("The story opens on " + in_quotes(first_sentence(story)) +
                               " and closes on " + in_quotes(last_sentence(story)));
    Json gaps = Json::array();
    // Starts at the second scene because each is compared with the one before it, and stops after
    // two gaps.
    for (std::size_t i = 1; i < count && gaps.size() < 2; ++i) {
        // Several chapters count only the breaks between them; a story in one chapter counts each
        // change of scene instead.
        if (story.scenes[i].chapter != story.scenes[i - 1].chapter || story.chapters.size() == 1)
            gaps.push_back("Between " + story.scenes[i - 1].label + " and " +
                           story.scenes[i].label + " nothing says how much time passes.");
    }
    // Reached for a story of one scene, for example, where there is no pair to compare.
    if (gaps.empty() && count > 0)
        gaps.push_back(story.scenes[0].label + " never says when it takes place.");
    timeline["potential_gaps"] = gaps;
    return timeline;
}

Json plot_thread_analysis(const Story& story) {
    Json threads = Json::array();
    // Counts unresolved threads among those listed, for the closing notes.
    int open = 0;
    for (const auto& character : story.cast) {
        // Stops adding after three threads; a character without scenes has no start or end to
        // report.
        if (character.scenes.empty() || threads.size() == 3)
            continue;
        std::size_t first = character.scenes.front(), last = character.scenes.back();
        // A thread counts as resolved when its character is present in the final scene: in a story
        // of five scenes, last must be 4.
        bool resolved = last + 1 == story.scenes.size();
        auto partners = companions(story, character);
        // The first partner shares the most scenes. With no partner, or only the unnamed narrator,
        // the thread is named after the character alone.
        std::string name = partners.empty() || partners.front() == "the narrator"
                               ? character.name + "'s story"
                               : character.name + " and " + partners.front();
        std::string notes = "Opens with " + in_quotes(story.sentence_naming(character, first));
        // The resolved form ends in a quotation and so needs closed(); the other form brings its
        // own full stop.
        notes += resolved ? closed("; it reaches the last scene with " +
                                   in_quotes(story.last_sentence_naming(character, last)))
                          : "; " + character.name +
                                " is not in the final scene, so the thread stays open.";
        open += resolved ? 0 : 1;
        threads.push_back({{"name", name},
                           {"introduced", story.scenes[first].label},
                           {"resolved", resolved ? story.scenes[last].label : "unresolved"},
                           {"notes", notes}});
    }
    // When no cast member appears in a scene, the whole story becomes one thread from first scene
    // to last. It counts as resolved, so `open` stays 0.
    if (threads.empty() && !story.scenes.empty())
        threads.push_back({{"name", story.title},
                           {"introduced", story.scenes.front().label},
                           {"resolved", story.scenes.back().label},
                           {"notes", closed("Runs from " + in_quotes(first_sentence(story)) +
                                            " to " + in_quotes(last_sentence(story)))}});
    // With none open the notes end in "all reach the end."; with one open they read "1 stays open
    // at the end.", and with two "2 stay open at the end."
    std::string notes =
        plural(static_cast<int64_t>(threads.size()), "thread follows", "threads follow") +
        " the cast through " + plural(story.scenes.size(), "scene", "scenes") + "; " +
        (open == 0 ? "all reach the end." : plural(open, "stays", "stay")) +
        (open == 0 ? "" : " open at the end.");
    return Json{{"notes", notes}, {"threads", threads}};
}

// The first paragraph gives size, language, telling and cast; the second quotes the opening and
// closing sentences. generate_analysis appends a sentence for its type straight to the end, so the
// text must finish with a stop.
std::string overview(const Story& story) {
    std::string text = (story.title.empty() ? std::string("The manuscript") : story.title);
    if (!story.author.empty())
        text += " by " + story.author;
    text += " is a " + std::to_string(story.words) + "-word manuscript in " +
            story.language_name() + ", " + plural(story.chapters.size(), "chapter", "chapters") +
            " and " + plural(story.scenes.size(), "scene", "scenes");
    if (std::string told = telling(story); !told.empty())
        text += ", told " + told;
    text += ".";
    // Names at most three characters, in cast order, and only those who appear in a scene.
    std::vector<std::string> names;
    for (const auto& character : story.cast)
        if (!character.scenes.empty() && names.size() < 3)
            names.push_back(character.name);
    if (!names.empty()) {
        const StoryCharacter& lead = story.cast.front();
        text += " Its cast is " + join(names) + "; " + lead.name + " is in " +
                std::to_string(lead.scenes.size()) + " of " +
                plural(story.scenes.size(), "scene.", "scenes.");
    }
    text += "\n\n" + closed("It opens on " + in_quotes(first_sentence(story)) + " and ends on " +
                            in_quotes(last_sentence(story)));
    return text;
}

// ---- findings shared by deep and structural ----

std::vector<Spot> continuity_spots(const Story& story) {
    // Returns after an absence come first, then chapter openings. The order matters because
    // finding_list confirms from the front.
    std::vector<Spot> spots;
    // The spot lies in the scene of the return, quoting a sentence there that names the character.
    for (const auto& character : story.cast)
        if (auto gap = absence(character))
            spots.push_back({gap->second, story.sentence_naming(character, gap->second)});
    // The first scene opens a chapter too but has nothing before it to disagree with, so the loop
    // starts at the second.
    for (std::size_t i = 1; i < story.scenes.size(); ++i)
        if (story.scenes[i].chapter != story.scenes[i - 1].chapter &&
            !story.scenes[i].sentences.empty())
            spots.push_back({i, story.scenes[i].sentences.front()});
    return spots;
}

// A Spot does not record which rule produced it, so the reason is worked out again from its
// sentence. The absence text is used only if the first cast member named there returns in this
// very scene; all else gets the text on time.
Json continuity_finding(const Story& story, const Spot& spot) {
    if (const StoryCharacter* character = character_in(story, spot.sentence)) {
        if (auto gap = absence(*character); gap && gap->second == spot.scene)
            return finding(story, spot,
                           character->name + " is missing from " + story.scenes[gap->first].label +
                               " and returns here without a word on the time between.",
                           "Give " + character->name + " a line in " +
                               story.scenes[gap->first].label + ", or say here where " +
                               character->name + " has been.");
    }
    // Fallback sentences can lie in scene 0, where subtracting 1 from the unsigned index would
    // wrap around.
    std::string previous = spot.scene > 0 ? story.scenes[spot.scene - 1].label : "the start";
    return finding(story, spot,
                   "The scene opens without fixing when it takes place after " + previous + ".",
                   "Anchor the time in the first line (the next morning, weeks later).");
}

// Worded to suit any sentence, because fallback spots that match no continuity rule come here as
// well.
std::string continuity_maybe(const Story& story, const Spot& spot) {
    return "Check that " + in_quotes(spot.sentence) + " (" + story.scenes[spot.scene].label +
           ") agrees with what the scenes before it have established.";
}

// The name and a sign of speech, either a quotation mark or a speech verb, need only share a
// sentence. Who is speaking is not worked out.
std::vector<Spot> speech_spots(const Story& story, const StoryCharacter& character) {
    return spots_where(story, [&](const std::string& sentence) {
        return has_word(sentence, character.name) &&
               (has_quote_mark(sentence) || has_any_word(sentence, extractor::SPEECH_VERBS));
    });
}

Json dialogue_analysis(const Story& story) {
    Json voices = Json::array();
    for (const auto& character : story.cast) {
        auto spoken = speech_spots(story, character);
        // Only the first three speaking characters in cast order get an entry.
        if (spoken.empty() || voices.size() == 3)
            continue;
        // One quoted line is enough for "speaks in"; only when all lines rest on a speech verb are
        // the words called reported.
        bool quoted_lines = std::any_of(spoken.begin(), spoken.end(),
                                        [](const Spot& s) { return has_quote_mark(s.sentence); });
        // Holds each scene once, since several lines may fall in the same scene and the silent
        // scenes are counted from this.
        std::vector<std::size_t> scenes;
        for (const auto& spot : spoken)
            if (std::find(scenes.begin(), scenes.end(), spot.scene) == scenes.end())
                scenes.push_back(spot.scene);
        std::string description =
            character.name +
            (quoted_lines ? " speaks in " : "'s words are reported, not quoted, in ") +
            plural(spoken.size(), "line", "lines") + " across " +
            plural(scenes.size(), "scene", "scenes") + ", first in " +
            story.scenes[spoken.front().scene].label + ".";
        // Present in 5 scenes and speaking in 3 gives "silent in 2 of 5 scenes". The comparison
        // also keeps the unsigned subtraction from wrapping.
        std::string consistency =
            scenes.size() < character.scenes.size()
                ? character.name + " is silent in " +
                      std::to_string(character.scenes.size() - scenes.size()) + " of " +
                      plural(character.scenes.size(), "scene", "scenes") + " " + character.name +
                      " is in."
                : "";
        Json quotes = Json::array();
        // Two samples at most, cut down to the words inside the quotation marks where there are
        // any.
        for (std::size_t i = 0; i < spoken.size() && i < 2; ++i)
            quotes.push_back(spoken_part(spoken[i].sentence));
        voices.push_back({{"character", character.name},
                          {"voice_description", description},
                          {"consistency_notes", consistency},
                          {"sample_quotes", quotes}});
    }
    // If nobody speaks, the first cast member stands in with a note on the silence, and the sample
    // is a sentence of narration naming them.
    if (voices.empty() && !story.cast.empty() && !story.cast.front().scenes.empty()) {
        const StoryCharacter& lead = story.cast.front();
        voices.push_back(
            {{"character", lead.name},
             {"voice_description", lead.name + " never speaks on the page; the narration carries " +
                                       lead.name + " through " +
                                       plural(lead.scenes.size(), "scene", "scenes") + "."},
             {"consistency_notes", ""},
             {"sample_quotes", Json::array({story.sentence_naming(lead, lead.scenes.front())})}});
    }
    return voices;
}

// ---- deep ----

// Words that name a feeling instead of showing it, per language.
constexpr std::string_view FEELINGS[] = {
    "felt",    "feel",   "cold",    "afraid",  "angry",   "sad",   "happy",  "nervous", "wondered",
    "worried", "lonely", "ashamed", "sentía",  "sintió",  "miedo", "triste", "sentait", "sentit",
    "peur",    "fühlte", "Angst",   "traurig", "sentiva", "paura", "sentia", "medo"};

Json show_tell(const Story& story) {
    // Each sentence holding one of the listed feeling words is a candidate, in reading order; the
    // longest sentences are the fallback.
    auto spots = spots_where(story, [](const std::string& s) { return has_any_word(s, FEELINGS); });
    return finding_list(
        spots, longest_sentences(story), 2,
        [&](const Spot& spot) {
            // The search is repeated because the spot does not carry the word that matched, and
            // the advice names it.
            std::string word;
            if (has_any_word(spot.sentence, FEELINGS, &word))
                return finding(
                    story, spot,
                    "The sentence names the feeling (" + word + ") where the scene could show it.",
                    "Let what the character does or notices carry it, and cut \"" + word + "\".");
            // Reached for a fallback sentence, which was picked for its length and holds no
            // feeling word.
            return finding(story, spot,
                           "The longest sentence of " + story.scenes[spot.scene].label +
                               " summarises where the scene could show.",
                           "Split it, and turn the summary into one thing the reader sees.");
        },
        [&](const Spot& spot) {
            return in_quotes(spot.sentence) + " (" + story.scenes[spot.scene].label +
                   ") may explain more than the moment needs.";
        });
}

Json on_the_nose(const Story& story) {
    // Needs both a speech verb and a named cast member, so an unattributed line can enter only
    // through the fallback.
    auto spots = spots_where(story, [&](const std::string& s) {
        return has_any_word(s, extractor::SPEECH_VERBS) && character_in(story, s) != nullptr;
    });
    // The fallback prefers sentences with quotation marks and turns to the longest ones only when
    // there are none, so any story with text has something to offer.
    auto fallback = spots_where(story, [](const std::string& s) { return has_quote_mark(s); });
    if (fallback.empty())
        fallback = longest_sentences(story);
    return finding_list(
        spots, fallback, 1,
        [&](const Spot& spot) {
            return finding(story, spot,
                           "The exchange tells the reader exactly what is at stake instead of "
                           "letting it show under the words.",
                           "Give the actual line, and let the answer talk about something else.");
        },
        [&](const Spot& spot) {
            return in_quotes(spot.sentence) + " (" + story.scenes[spot.scene].label +
                   ") says the point outright; a line only this speaker would say would suit "
                   "better.";
        });
}

// ---- structural ----

Json pacing_map(const Story& story) {
    // Each scene gets a tension from its rank among all scenes and, where its length is far from
    // the average, a flag.
    std::size_t count = story.scenes.size();
    // An early return, since the mean below divides by the number of scenes.
    if (count == 0)
        return Json::array();
    // Named people per hundred words: a busier scene reads tenser.
    std::vector<std::pair<double, std::size_t>> density;
    int64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A character counts once per sentence however often the name is repeated there; two
        // characters in one sentence count as two.
        std::size_t mentions = 0;
        for (const auto& sentence : story.scenes[i].sentences)
            for (const auto& character : story.cast)
                mentions += has_word(sentence, character.name) ? 1 : 0;
        // At least 1, so a scene without words does not divide by zero.
        double words = static_cast<double>(std::max<int64_t>(story.scenes[i].words, 1));
        // 3 mentions in 150 words give a density of 2.0. The scene index travels along so it
        // survives the sort.
        density.emplace_back(static_cast<double>(mentions) * 100.0 / words, i);
        total += story.scenes[i].words;
    }
    // Indexed by scene and holding its place in the sorted order, where 0 is the busiest.
    std::vector<std::size_t> rank(count);
    auto sorted = density;
    // Being stable, it ranks the earlier scene as busier when densities are equal.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t r = 0; r < count; ++r)
        rank[sorted[r].second] = r;
    double mean = static_cast<double>(total) / static_cast<double>(count);
    Json map = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        const StoryScene& scene = story.scenes[i];
        static constexpr const char* LEVELS[] = {"high", "medium", "low"};
        // Splits the ranks into thirds with integer division: for 5 scenes, ranks 0 and 1 are
        // high, 2 and 3 medium, 4 low. A rank is below count, so the index stays under 3. A lone
        // scene has no rival and is medium.
        const char* tension = count == 1 ? "medium" : LEVELS[rank[i] * 3 / count];
        std::string notes = plural(scene.words, "word", "words");
        if (!scene.names.empty())
            notes += " with " + join(scene.names);
        if (!scene.sentences.empty())
            notes += "; it opens on " + in_quotes(scene.sentences.front());
        Json entry = {{"chapter", scene.label}, {"tension", tension}};
        double words = static_cast<double>(scene.words);
        // With a mean of 200 words, a scene over 300 is flagged as a sag and one under 120 as a
        // rush. Those between carry no flag key, nor does a lone scene.
        if (count > 1 && words > 1.5 * mean) {
            entry["flag"] = "sag";
            // The notes may end in the quoted opening, so they are closed before another sentence
            // is added.
            notes = closed(notes) +
                    " Half as long again as the average scene: check that every "
                    "beat moves.";
        } else if (count > 1 && words < 0.6 * mean) {
            entry["flag"] = "rush";
            notes = closed(notes) + " Much shorter than the others: a beat more would let it land.";
        } else {
            notes = closed(notes);
        }
        entry["notes"] = notes;
        map.push_back(entry);
    }
    return map;
}

// Frequent words of five letters or more that say nothing of a theme.
constexpr std::string_view COMMON[] = {
    "about",    "after",   "again",     "before", "being",   "could",      "every",   "first",
    "might",    "never",   "other",     "since",  "still",   "their",      "there",   "these",
    "thing",    "think",   "those",     "though", "three",   "under",      "until",   "where",
    "which",    "while",   "would",     "whose",  "through", "because",    "himself", "herself",
    "myself",   "nothing", "something", "should", "finally", "pretending", "cuando",  "porque",
    "entonces", "estaba",  "parce",     "avait",  "était",   "nicht",      "wieder",  "durch",
    "perché",   "quando",  "aveva",     "estava", "quando"};

// The runs of letters of a text, lower-cased; with `common_only`, only those written in lower
// case in the text itself, so names ("Mirela", "Captain Reyes") never count as themes.
std::vector<std::string> words_of(const std::string& sentence, bool common_only = false) {
    // Anything that is not a letter ends a word, so "don't" gives "don" and "t".
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < sentence.size()) {
        std::size_t start = i, length = 0;
        // Advances by the byte length decode_utf8 reports, so a letter of several bytes is never
        // split.
        while (i < sentence.size() && text::is_alphabetic(text::decode_utf8(sentence, i, length)))
            i += length;
        // No letter was read, so `length` belongs to the character that stopped the scan. Moving
        // on by at least one byte keeps the loop from standing still.
        if (i == start) {
            i += std::max<std::size_t>(length, 1);
            continue;
        }
        std::string_view word = std::string_view(sentence).substr(start, i - start);
        // Only the first letter is tested, and on the original text, because lower-casing would
        // erase the difference.
        if (!common_only || text::is_lowercase(text::decode_utf8(word, 0, length)))
            words.push_back(text::to_lower(word));
    }
    return words;
}

Json thematic_analysis(const Story& story) {
    // A name is split into its words, so "Anna Bell" keeps both "anna" and "bell" out of the
    // themes, even where the text writes them in lower case.
    std::set<std::string> cast_words;
    for (const auto& character : story.cast)
        for (const auto& word : words_of(character.name))
            cast_words.insert(word);
    std::map<std::string, std::pair<int, std::size_t>> counts;  // word -> (count, first seen)
    std::size_t order = 0;
    for (const auto& scene : story.scenes)
        for (const auto& sentence : scene.sentences)
            for (const auto& word : words_of(sentence, true)) {
                // Length is measured in characters, not bytes: "peur" is too short, while "était"
                // has five and is dropped by the list instead.
                if (text::count_chars(word) < 5 || cast_words.count(word) ||
                    std::find(std::begin(COMMON), std::end(COMMON), word) != std::end(COMMON))
                    continue;
                // `order` grows with each accepted occurrence, but a word keeps the number of its
                // first one. The numbers therefore have gaps and still rank words by first
                // appearance.
                auto [it, fresh] = counts.try_emplace(word, 0, order++);
                ++it->second.first;
            }
    // A map stays sorted by key, so the entries are copied to a vector to be ranked by count.
    std::vector<std::pair<std::string, std::pair<int, std::size_t>>> ranked(counts.begin(),
                                                                            counts.end());
    // The higher count goes first, then the earlier first appearance. No two words share an
    // appearance number, so the order is fully determined without a stable sort.
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.second.first != b.second.first ? a.second.first > b.second.first
                                                : a.second.second < b.second.second;
    });
    static constexpr const char* PRESENCE[] = {"dominant", "secondary", "minor"};
    Json themes = Json::array();
    std::vector<std::string> names;
    // The place in the ranking picks the presence label, so the limit of three must match the
    // length of PRESENCE.
    for (std::size_t t = 0; t < ranked.size() && t < 3; ++t) {
        const std::string& word = ranked[t].first;
        Json present = Json::array();
        std::vector<std::string> absent;
        for (std::size_t i = 0; i < story.scenes.size(); ++i) {
            const auto& sentences = story.scenes[i].sentences;
            // Here capitalised words count as well: a theme found as "water" is also present where
            // a sentence starts with "Water".
            bool here = std::any_of(sentences.begin(), sentences.end(), [&](const std::string& s) {
                auto words = words_of(s);
                return std::find(words.begin(), words.end(), word) != words.end();
            });
            // Lists at most three scenes as present. The test on `here` below keeps a fourth one
            // from being reported as absent.
            if (here && present.size() < 3)
                present.push_back(story.scenes[i].label);
            else if (!here)
                absent.push_back(story.scenes[i].label);
        }
        std::string gaps = absent.empty() ? "" : "Absent from " + join(absent) + ".";
        names.push_back("\"" + word + "\"");
        std::size_t length = 0;
        std::string title;
        // Capitalises the first character only. `length` receives its size in bytes, and the rest
        // of the word is appended from there, so an accented first letter works too.
        text::append_upper(text::decode_utf8(word, 0, length), title);
        title += word.substr(length);
        themes.push_back({{"name", title},
                          {"presence", PRESENCE[t]},
                          {"key_chapters", present},
                          {"gaps", gaps}});
    }
    // The checks for empty scenes keep front() and back() off an empty vector.
    std::string coherence =
        names.empty() ? "The text is too short for a word to recur."
                      : "The words " + join(names) + " recur most often across " +
                            plural(story.scenes.size(), "scene", "scenes") +
                            " and carry the manuscript's images from " +
                            (story.scenes.empty() ? "" : story.scenes.front().label) + " to " +
                            (story.scenes.empty() ? "" : story.scenes.back().label) + ".";
    return Json{{"coherence_notes", coherence}, {"themes", themes}};
}

Json dead_weight(const Story& story) {
    // The scenes with the fewest named people per word come first.
    std::vector<std::size_t> order(story.scenes.size());
    // Sorts indices rather than scenes, so each result still leads back to its scene and chapter.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Two named people in 400 words weigh 0.005, less than one in 100 at 0.01. The floor of 1
    // avoids dividing by zero.
    auto weight = [&](std::size_t i) {
        return static_cast<double>(story.scenes[i].names.size()) /
               static_cast<double>(std::max<int64_t>(story.scenes[i].words, 1));
    };
    // Of scenes with equal weight the earlier comes first.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return weight(a) < weight(b); });
    Json list = {{"confirmed", Json::array()}, {"possible", Json::array()}};
    // The lightest scene is confirmed and the next lightest is possible; the rest are not
    // mentioned.
    for (std::size_t r = 0; r < order.size() && r < 2; ++r) {
        const StoryScene& scene = story.scenes[order[r]];
        std::string who = scene.names.empty() ? "no named character" : join(scene.names);
        if (r == 0)
            list["confirmed"].push_back(
                {{"chapter", story.chapter_of(order[r])},
                 {"scene", scene.label},
                 {"issue", "Of all the scenes this one does the least with its cast (" + who +
                               " in " + plural(scene.words, "word", "words") +
                               "): it holds the story rather than moving it."},
                 {"suggestion",
                  "Fold it into the scene beside it, or give it a decision that "
                  "changes what comes next."}});
        else
            list["possible"].push_back(scene.label + " (" + who +
                                       ") could also be tightened if the manuscript runs long.");
    }
    // A story of one scene has no second place to fill the possible list, so a remark takes it.
    if (list["possible"].empty() && !story.scenes.empty())
        list["possible"].push_back("With one scene there is nothing to compare " +
                                   story.scenes.front().label + " with.");
    return list;
}

// Verbs of an inner life: a point of view that reports them for someone else has moved.
constexpr std::string_view THOUGHTS[] = {"thought", "wondered", "knew",       "felt",   "wanted",
                                         "hoped",   "feared",   "remembered", "pensó",  "sabía",
                                         "pensait", "savait",   "dachte",     "wusste", "pensava"};

Json pov_breaks(const Story& story) {
    // "Margaret knew", not "I wondered what Margaret wrote".
    auto spots = spots_where(story, [&](const std::string& s) {
        // Looks for a cast member other than the narrator followed directly by a verb of thought.
        return std::any_of(story.cast.begin(), story.cast.end(), [&](const StoryCharacter& c) {
            // The narrator may report their own thoughts without leaving the point of view.
            if (c.name == story.narrator)
                return false;
            return std::any_of(std::begin(THOUGHTS), std::end(THOUGHTS), [&](auto verb) {
                // The match is literal: "Margaret knew" is found, "Margaret never knew" is not.
                return s.find(c.name + " " + std::string(verb)) != std::string::npos;
            });
        });
    });
    // Sentences with two or more cast members, or with " as if ", are the nearest candidates when
    // no verb of thought follows a name.
    auto fallback = spots_where(story, [&](const std::string& s) {
        int named = 0;
        for (const auto& character : story.cast)
            named += has_word(s, character.name) ? 1 : 0;
        return named >= 2 || s.find(" as if ") != std::string::npos;
    });
    if (fallback.empty())
        fallback = longest_sentences(story);
    return finding_list(
        spots, fallback, 1,
        [&](const Spot& spot) {
            // A fallback sentence may name nobody, in which case the pointer is null and a general
            // phrase is used.
            const StoryCharacter* someone = character_in(story, spot.sentence);
            std::string who = someone ? someone->name : "another character";
            return finding(story, spot,
                           "The narration reports what " + who + " thinks or feels from outside, " +
                               "which leaves the point of view of the scene.",
                           "Keep to what the viewpoint can see or hear of " + who + ".");
        },
        [&](const Spot& spot) {
            return in_quotes(spot.sentence) + " (" + story.scenes[spot.scene].label +
                   ") is fine as it stands, but any reading of minds added to it would leave "
                   "the point of view.";
        });
}

}  // namespace

// The one entry point of this code. The story read here outlives all the lambdas below, which
// capture it by reference.
Json generate_analysis(const Json& request, std::string_view type) {
    Story story = read_story(request);
    Json result = Json::object();
    result["character_analyses"] = character_analyses(story);
    result["timeline_analysis"] = timeline_analysis(story);
    result["plot_thread_analysis"] = plot_thread_analysis(story);
    std::string overall = overview(story);
    // Shared by the deep and structural branches, which differ in how many of these spots they
    // confirm.
    auto continuity = continuity_spots(story);
    auto fallback = longest_sentences(story);
    if (type == "deep") {
        // Confirms up to two continuity spots; the structural branch confirms one.
        Json errors = finding_list(
            continuity, fallback, 2,
            [&](const Spot& spot) { return continuity_finding(story, spot); },
            [&](const Spot& spot) { return continuity_maybe(story, spot); });
        // Built before the assessment, because its closing sentence gives the number of confirmed
        // entries in each list.
        Json tell = show_tell(story);
        Json nose = on_the_nose(story);
        result["overall_assessment"] =
            overall + " Read sentence by sentence, it gives " +
            plural(errors["confirmed"].size(), "continuity point", "continuity points") + ", " +
            plural(tell["confirmed"].size(), "place", "places") +
            " that tell what the scene could show, and " +
            plural(nose["confirmed"].size(), "exchange", "exchanges") + " that say too much.";
        result["deep_recommended"] = false;
        result["continuity_errors"] = errors;
        result["dialogue_analysis"] = dialogue_analysis(story);
        result["show_tell_instances"] = tell;
        result["on_the_nose_dialogue"] = nose;
    } else if (type == "structural") {
        Json errors = finding_list(
            continuity, fallback, 1,
            [&](const Spot& spot) { return continuity_finding(story, spot); },
            [&](const Spot& spot) { return continuity_maybe(story, spot); });
        result["overall_assessment"] = overall + " Structurally it moves through " +
                                       plural(story.chapters.size(), "chapter", "chapters") +
                                       "; the pacing map below reads "
                                       "each scene by how busy it is with its cast.";
        result["deep_recommended"] = false;
        // Here the value is the plain array of confirmed findings, while the deep result stores an
        // object with both lists under the same key. Readers must tell them apart by type.
        result["continuity_errors"] = errors["confirmed"];
        result["dialogue_analysis"] = dialogue_analysis(story);
        result["pacing_map"] = pacing_map(story);
        result["thematic_analysis"] = thematic_analysis(story);
        result["dead_weight_scenes"] = dead_weight(story);
        result["pov_breaks"] = pov_breaks(story);
    } else {
        // Any type other than "deep" or "structural" ends up here, with the core sections only,
        // and this is the sole branch that recommends a deep analysis.
        result["overall_assessment"] =
            overall +
            " A deep analysis would read it sentence by sentence for continuity, "
            "dialogue and telling.";
        result["deep_recommended"] = true;
    }
    return result;
}

}  // namespace quorvel::testing
