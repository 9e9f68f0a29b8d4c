/*
 * Merges stored cast links with a text search to settle who appears in each scene, then writes the
 * result as JSON. shape_analysis_request drives the work: it gathers the search texts of uncounted
 * characters, builds the scenes with them, counts those scenes for some characters and finally
 * brings in the narrator. The search texts have to be gathered while the counts are still zero,
 * and the recount reads the finished scene lists, so it comes after both.
 */
#include "cloud/analysis_request.hpp"

#include <algorithm>
#include <array>

#include "cloud/api_client.hpp"
#include "text/case_map.hpp"
#include "text/white_space.hpp"

namespace quorvel::cloud {
namespace {

// Entries must be lower-case, since they are compared with lower-cased text. Their order has no
// effect: "an apple" starts with "a", but the blank required after the article rules that entry
// out.
constexpr std::array<std::string_view, 14> LEADING_ARTICLES = {
    "a", "an", "the", "el", "la", "los", "las", "un", "una", "al", "del", "le", "les", "une"};

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Only presence counts: a zero, an empty string or an empty alias list is still written.
template <typename T>
void put_optional(Json& json, const char* key, const std::optional<T>& value) {
    if (value)
        json[key] = *value;
}

}  // namespace

std::vector<std::string> strip_leading_article(std::string_view text) {
    std::vector<std::string> variants{text::to_lower(text::trim(text))};
    std::string_view lower = variants.front();
    for (std::string_view article : LEADING_ARTICLES) {
        // The length test keeps the index in range and the remainder non-empty: for "the fox", 7 >
        // 4 holds, position 3 is a blank, and "fox" becomes the second variant. A bare "the"
        // yields only itself.
        if (lower.size() > article.size() + 1 && lower.starts_with(article) &&
            lower[article.size()] == ' ') {
            variants.emplace_back(lower.substr(article.size() + 1));
            // The loop has to end here: emplace_back may reallocate and leave `lower` dangling. It
            // also means that at most one article is dropped.
            break;
        }
    }
    return variants;
}

// A stored empty text gives an empty list, not an absent one, and shape_analysis_request treats
// the two differently when it recounts. "Ana, ,Bo," gives "Ana" and "Bo": the blank piece and the
// one after the last comma are dropped.
std::optional<std::vector<std::string>> split_aliases(const OptText& stored) {
    if (!stored)
        return std::nullopt;
    std::vector<std::string> aliases;
    std::string_view rest = *stored;
    for (;;) {
        auto comma = rest.find(',');
        std::string_view piece = text::trim(rest.substr(0, comma));
        if (!piece.empty())
            aliases.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return aliases;
}

namespace {

// A character without counted appearances and the lower-cased texts that find it in a scene.
struct NameVariants {
    // Keeps the stored spelling, because this is what goes into a scene's list.
    std::string name;
    std::vector<std::string> variants;
};

// The name and each alias pass through strip_leading_article, so "The Fox" with the alias "Red" is
// searched as "the fox", "fox" and "red".
std::vector<NameVariants> collect_name_variants(const std::vector<AnalysisCharacter>& characters) {
    std::vector<NameVariants> list;
    for (const auto& character : characters) {
        if (character.total_appearances != 0)
            continue;
        NameVariants entry{character.name, strip_leading_article(character.name)};
        if (character.aliases) {
            for (const auto& alias : *character.aliases) {
                for (auto& variant : strip_leading_article(alias))
                    entry.variants.push_back(std::move(variant));
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

AnalysisScene build_analysis_scene(const SceneSource& source, const SceneNames& names,
                                   const std::vector<NameVariants>& variants) {
    AnalysisScene scene;
    if (auto linked = names.find(source.id); linked != names.end())
        scene.characters = linked->second;
    if (!variants.empty()) {
        std::string lower = text::to_lower(source.text);
        for (const auto& entry : variants) {
            // A name already linked, or added by an earlier entry of the same name, must not be
            // listed twice.
            if (contains(scene.characters, entry.name))
                continue;
            // A plain substring test: no word boundaries, so "al" is found inside "walk".
            bool found = std::any_of(entry.variants.begin(), entry.variants.end(),
                                     [&](const std::string& variant) {
                                         return lower.find(variant) != std::string::npos;
                                     });
            if (found)
                scene.characters.push_back(entry.name);
        }
    }
    scene.chapter = source.chapter_number.value_or(1);
    scene.scene_number = source.scene_number;
    scene.position = source.position;
    scene.title = source.title;
    scene.word_count = source.word_count;
    scene.synopsis = source.synopsis;
    scene.content = source.text;
    return scene;
}

// Counts scenes, not mentions: a scene adds one at most, whether the name came from a stored link
// or the search.
std::size_t count_scenes_naming_character(const std::vector<AnalysisScene>& scenes,
                                          std::string_view name) {
    return static_cast<std::size_t>(std::count_if(
        scenes.begin(), scenes.end(),
        [&](const AnalysisScene& scene) { return contains(scene.characters, name); }));
}

// A narrator already listed keeps its place; only a missing one is inserted at the front.
void prepend_narrator(std::vector<AnalysisScene>& scenes, const std::string& narrator) {
    for (auto& scene : scenes) {
        if (!contains(scene.characters, narrator))
            scene.characters.insert(scene.characters.begin(), narrator);
    }
}

// Replaces any earlier count, even a non-zero one, because prepend_narrator has put the name in
// every scene: with 12 scenes the total is 12.
void set_narrator_appearances(std::vector<AnalysisCharacter>& characters,
                              const std::string& narrator, std::size_t scene_count) {
    for (auto& character : characters) {
        if (character.name == narrator)
            character.total_appearances = static_cast<int64_t>(scene_count);
    }
}

}  // namespace

AnalysisRequest shape_analysis_request(AnalysisManuscript manuscript,
                                       std::vector<AnalysisCharacter> characters,
                                       const SceneNames& names,
                                       const std::vector<SceneSource>& sources) {
    std::vector<NameVariants> variants = collect_name_variants(characters);
    std::vector<AnalysisScene> scenes;
    scenes.reserve(sources.size());
    for (const auto& source : sources)
        scenes.push_back(build_analysis_scene(source, names, variants));

    // Only characters with a stored alias text are recounted from the search above.
    for (auto& character : characters) {
        // If two scenes name a character that had zero, the total becomes 2 when an alias text was
        // stored, even an empty one; otherwise it stays 0 here although the scenes list the name.
        if (character.total_appearances == 0 && character.aliases)
            character.total_appearances =
                static_cast<int64_t>(count_scenes_naming_character(scenes, character.name));
    }
    if (manuscript.narrator_name) {
        prepend_narrator(scenes, *manuscript.narrator_name);
        set_narrator_appearances(characters, *manuscript.narrator_name, scenes.size());
    }
    return {std::move(manuscript), std::move(characters), std::move(scenes)};
}

Json to_json(const AnalysisManuscript& manuscript) {
    Json json = Json::object();
    json["title"] = manuscript.title;
    put_optional(json, "author", manuscript.author);
    json["language"] = manuscript.language;
    put_optional(json, "word_count", manuscript.word_count);
    put_optional(json, "version_hash", manuscript.version_hash);
    put_optional(json, "narrative_perspective", manuscript.narrative_perspective);
    put_optional(json, "narrator_name", manuscript.narrator_name);
    return json;
}

Json to_json(const AnalysisCharacter& character) {
    Json json = Json::object();
    json["name"] = character.name;
    put_optional(json, "aliases", character.aliases);
    json["total_appearances"] = character.total_appearances;
    return json;
}

Json to_json(const AnalysisScene& scene) {
    Json json = Json::object();
    json["chapter"] = scene.chapter;
    put_optional(json, "scene_number", scene.scene_number);
    json["position"] = scene.position;
    put_optional(json, "title", scene.title);
    put_optional(json, "word_count", scene.word_count);
    put_optional(json, "synopsis", scene.synopsis);
    json["characters"] = scene.characters;
    if (!scene.content.empty())
        json["content"] = scene.content;
    return json;
}

Json to_json(const AnalysisRequest& request) {
    Json json = Json::object();
    json["manuscript"] = to_json(request.manuscript);
    // json_array finds the to_json for each record type through argument-dependent lookup, so
    // those overloads must stay in the records' namespace.
    json["characters"] = json_array(request.characters);
    json["scenes"] = json_array(request.scenes);
    return json;
}

}  // namespace quorvel::cloud
