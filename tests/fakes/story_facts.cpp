/*
 * Turns an analysis request into StoryFacts and answers lookups on it. The scenes are read first,
 * then neighbouring scenes are grouped into chapters, and last the cast is matched against the
 * scenes. Chapters and characters hold indices into the scene list, so reordering or removing
 * scenes afterwards would break them. Members that are missing or of the wrong type read as empty
 * or as a fallback, and name matching goes through has_word.
 */
#include "fakes/story_facts.hpp"

#include <algorithm>
#include <map>

#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::testing {
namespace {

// The order of the tests matters: a const Json cannot add a missing key, so the member is indexed
// only once it is known to exist.
std::string text_member(const Json& object, const char* name) {
    return object.is_object() && object.contains(name) && object[name].is_string()
               ? object[name].get<std::string>()
               : std::string();
}

// Only a JSON integer counts: 3 is taken, while 3.0 and "3" give the fallback.
int64_t int_member(const Json& object, const char* name, int64_t fallback) {
    return object.is_object() && object.contains(name) && object[name].is_number_integer()
               ? object[name].get<int64_t>()
               : fallback;
}

std::vector<std::string> text_list(const Json& object, const char* name) {
    std::vector<std::string> texts;
    if (object.is_object() && object.contains(name) && object[name].is_array()) {
        for (const auto& item : object[name])
            if (item.is_string())
                texts.push_back(item.get<std::string>());
    }
    return texts;
}

// A position at or past the end counts as no letter, so a word that closes the text still passes
// as whole.
bool letter_at(std::string_view text, std::size_t pos) {
    std::size_t length = 0;
    return pos < text.size() && text::is_alphabetic(text::decode_utf8(text, pos, length));
}

bool letter_before(std::string_view text, std::size_t pos) {
    if (pos == 0)
        return false;
    // The byte at pos - 1 may be the tail of a multi-byte character, such as the second byte of
    // "é", so decoding has to begin at that character's start.
    return letter_at(text, text::char_start(text, pos - 1));
}

bool names(std::string_view sentence, const StoryCharacter& character) {
    if (has_word(sentence, character.name))
        return true;
    return std::any_of(character.aliases.begin(), character.aliases.end(),
                       [&](const std::string& alias) { return has_word(sentence, alias); });
}

std::string trimmed(std::string_view text) {
    return std::string(text::trim(text));
}

}  // namespace

bool has_word(std::string_view text, std::string_view word) {
    if (word.empty())
        return false;
    // A rejected hit moves the search on by one byte. In "Annabel met Ann", the "Ann" at 0 fails
    // because "a" follows it, and the one at 12 passes. The comparison is case-sensitive, and
    // "Ann's" matches because an apostrophe is not a letter.
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        if (!letter_before(text, at) && !letter_at(text, at + word.size()))
            return true;
    }
    return false;
}

std::vector<std::string> split_sentences(std::string_view text) {
    static constexpr std::string_view CLOSERS[] = {"\"", "'", "\u201D", "\u2019", "\u00BB", ")"};
    static constexpr std::string_view CJK_ENDS[] = {"\u3002", "\uFF01", "\uFF1F"};
    std::vector<std::string> sentences;
    std::size_t start = 0;
    // Moves start even when the trimmed piece is empty and dropped, so no text is taken twice.
    auto cut = [&](std::size_t end) {
        std::string piece = trimmed(text.substr(start, end - start));
        if (!piece.empty())
            sentences.push_back(std::move(piece));
        start = end;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            cut(i);
            start = ++i;
            continue;
        }
        bool cjk = std::any_of(std::begin(CJK_ENDS), std::end(CJK_ENDS), [&](std::string_view end) {
            return text.substr(i).starts_with(end);
        });
        if (cjk) {
            // These marks are three bytes each in UTF-8. The cut needs no white space after them,
            // since Chinese and Japanese text usually has none there.
            i += 3;
            cut(i);
            continue;
        }
        // end stays equal to i unless a sentence mark begins here; that equality is the test for
        // an ordinary byte below.
        std::size_t end = i;
        if (text[i] == '.' || text[i] == '!' || text[i] == '?')
            end = i + 1;
        else if (text.substr(i).starts_with("\u2026"))
            end = i + 3;
        if (end == i) {
            ++i;
            continue;
        }
        // Repeats until a whole pass takes nothing, because closers can follow each other in an
        // order other than the table's: in `.)"` the first pass takes only the bracket, the second
        // the quote.
        for (bool more = true; more;) {
            more = false;
            for (auto closer : CLOSERS) {
                if (text.substr(end).starts_with(closer)) {
                    end += closer.size();
                    more = true;
                }
            }
        }
        // Without white space or the end of the text after the mark there is no cut, so "3.14"
        // stays whole and "Wait... no" is cut only after its third dot.
        if (end >= text.size() || text[end] == ' ' || text[end] == '\t' || text[end] == '\n' ||
            text[end] == '\r')
            cut(end);
        i = end;
    }
    // Keeps a last piece that has no closing mark.
    cut(text.size());
    return sentences;
}

std::string in_quotes(std::string_view sentence) {
    // Counted in characters, not bytes. The quotes and the ellipsis come on top, so a shortened
    // result can reach 163 characters.
    constexpr std::size_t LIMIT = 160;
    if (text::count_chars(sentence) <= LIMIT)
        return "\u201C" + std::string(sentence) + "\u201D";
    std::string_view head = sentence.substr(0, text::prefix_bytes(sentence, LIMIT));
    return "\u201C" + trimmed(head) + "\u2026\u201D";
}

// The scene index is not checked. The result can be empty even for a scene in character.scenes,
// since the request may list a character whom the text does not name.
std::string StoryFacts::sentence_naming(const StoryCharacter& character, std::size_t scene) const {
    for (const auto& sentence : scenes[scene].sentences)
        if (names(sentence, character))
            return sentence;
    return {};
}

std::string StoryFacts::last_sentence_naming(const StoryCharacter& character,
                                             std::size_t scene) const {
    const auto& sentences = scenes[scene].sentences;
    for (auto it = sentences.rbegin(); it != sentences.rend(); ++it)
        if (names(*it, character))
            return *it;
    return {};
}

// read_story puts each scene into a chapter, so the fallback matters only for facts put together
// another way. The reference points into this object and lasts no longer than it.
const std::string& StoryFacts::chapter_of(std::size_t scene) const {
    for (const auto& chapter : chapters)
        if (std::find(chapter.scenes.begin(), chapter.scenes.end(), scene) != chapter.scenes.end())
            return chapter.label;
    return scenes[scene].label;
}

std::string StoryFacts::language_name() const {
    static const std::map<std::string, std::string> NAMES = {
        {"en", "English"},  {"es", "Spanish"},    {"fr", "French"},  {"de", "German"},
        {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"zh", "Chinese"},
        {"ja", "Japanese"}, {"ko", "Korean"},     {"nl", "Dutch"},   {"ca", "Catalan"}};
    // The code must match exactly: "en-GB" is not in the table and comes back unchanged.
    auto found = NAMES.find(language);
    return found == NAMES.end() ? language : found->second;
}

StoryFacts read_story(const Json& request) {
    StoryFacts story;
    // Both branches below are const lvalues, so manuscript is a reference and not a copy; empty
    // must therefore live as long as it does.
    const Json empty = Json::object();
    const Json& manuscript =
        request.is_object() && request.contains("manuscript") ? request["manuscript"] : empty;
    story.title = text_member(manuscript, "title");
    story.author = text_member(manuscript, "author");
    story.language = text_member(manuscript, "language");
    story.perspective = text_member(manuscript, "narrative_perspective");
    story.narrator = text_member(manuscript, "narrator_name");

    if (request.is_object() && request.contains("scenes") && request["scenes"].is_array()) {
        std::map<int64_t, int64_t> scenes_in_chapter;
        for (const auto& item : request["scenes"]) {
            if (!item.is_object())
                continue;
            StoryScene scene;
            scene.chapter = int_member(item, "chapter", 1);
            std::string content = text_member(item, "content");
            scene.sentences = split_sentences(content);
            scene.words =
                int_member(item, "word_count", static_cast<int64_t>(text::count_words(content)));
            scene.names = text_list(item, "characters");
            // The counter goes up even when the request gives a number, because the fallback
            // argument is evaluated either way. A second scene of a chapter without a number thus
            // becomes scene 2.
            int64_t number = int_member(item, "scene_number", ++scenes_in_chapter[scene.chapter]);
            scene.label = trimmed(text_member(item, "title"));
            if (scene.label.empty())
                scene.label = "Chapter " + std::to_string(scene.chapter) + ", scene " +
                              std::to_string(number);
            story.words += scene.words;
            story.scenes.push_back(std::move(scene));
        }
    }
    // The manuscript's own count wins over the sum of the scenes, which serves only as the
    // fallback.
    story.words = int_member(manuscript, "word_count", story.words);

    for (std::size_t i = 0; i < story.scenes.size(); ++i) {
        const StoryScene& scene = story.scenes[i];
        // Only neighbours are compared: chapter numbers 1, 1, 2 make two chapters, but 1, 2, 1
        // make three.
        if (i == 0 || story.scenes[i - 1].chapter != scene.chapter) {
            StoryChapter chapter;
            // A label with ", scene " in it is taken for one made above, so "Chapter 2, scene 1"
            // gives the chapter label "Chapter 2".
            bool titled = scene.label.find(", scene ") == std::string::npos;
            chapter.label = titled ? scene.label : "Chapter " + std::to_string(scene.chapter);
            story.chapters.push_back(std::move(chapter));
        }
        story.chapters.back().scenes.push_back(i);
        story.chapters.back().words += scene.words;
    }

    if (request.is_object() && request.contains("characters") && request["characters"].is_array()) {
        for (const auto& item : request["characters"]) {
            StoryCharacter character;
            character.name = text_member(item, "name");
            if (character.name.empty())
                continue;
            character.aliases = text_list(item, "aliases");
            // The scenes that list it, and those whose text names it where the library's count
            // missed it (a name that opens a sentence is not counted).
            for (std::size_t i = 0; i < story.scenes.size(); ++i) {
                // The list is searched for the main name only, the sentences for aliases too. Each
                // index is added at most once and in rising order; in the sample request Eleanor
                // gets 1 and 2.
                const auto& listed = story.scenes[i].names;
                const auto& sentences = story.scenes[i].sentences;
                if (std::find(listed.begin(), listed.end(), character.name) != listed.end() ||
                    std::any_of(sentences.begin(), sentences.end(),
                                [&](const std::string& s) { return names(s, character); }))
                    character.scenes.push_back(i);
            }
            story.cast.push_back(std::move(character));
        }
    }
    return story;
}

}  // namespace quorvel::testing
