// Several candidates can stand for one listed character ("Anna" and "Anna Smith" for a sheet
// titled "Anna Smith"). Their values are combined rather than written over one another: the
// mentions add up, the first candidate gives the first scene and the last one the last scene,
// the best score is kept, every candidate's aliases are merged in turn, and all their scenes
// are linked.
#include "extractor/cast.hpp"

#include <algorithm>
#include <unordered_map>

#include "extractor/scoring.hpp"
#include "extractor/snippets.hpp"

namespace quorvel::extractor {
Cast decide_cast(std::span<const CharacterCandidate> candidates,
                 std::span<const parser::ParsedCharacter> listed,
                 std::span<const SceneText> scenes) {
    Cast cast;
    // Those awaiting review get their snippets at the end, all in one pass over the scenes.
    std::vector<const CharacterCandidate*> pending;
    std::vector<std::size_t> pending_characters;
    ListedCharacters known_characters(listed);
    std::unordered_map<std::size_t, std::size_t> update_of;  // listed index -> its update
    for (const auto& candidate : candidates) {
        std::ptrdiff_t known = known_characters.find(candidate.canonical_name);
        if (known >= 0) {
            auto index = static_cast<std::size_t>(known);
            double score = score_candidate(candidate, Known::Yes);
            auto [slot, first_time] = update_of.try_emplace(index, cast.listed_updates.size());
            if (first_time) {
                ListedUpdate first;
                first.listed = index;
                first.first_scene_id = candidate.first_scene_id;
                first.aliases = listed[index].aliases;
                first.confidence = score;
                cast.listed_updates.push_back(std::move(first));
            }
            ListedUpdate* update = &cast.listed_updates[slot->second];
            update->total_appearances += candidate.mentions;
            update->last_scene_id = candidate.last_scene_id;
            update->aliases = merge_alias_list(update->aliases, candidate.aliases);
            update->confidence = std::max(update->confidence, score);
            update->scene_ids.insert(update->scene_ids.end(), candidate.scene_ids.begin(),
                                     candidate.scene_ids.end());
            continue;
        }
        double score = score_candidate(candidate, Known::No);
        Decision decision = decide_new(score);
        if (decision == Decision::Dropped)
            continue;
        NewCharacter character;
        character.canonical_name = candidate.canonical_name;
        character.aliases = join_aliases(candidate.aliases);
        character.first_scene_id = candidate.first_scene_id;
        character.last_scene_id = candidate.last_scene_id;
        character.mentions = candidate.mentions;
        character.confidence = score;
        character.verified = decision == Decision::Verified;
        if (!character.verified) {
            pending.push_back(&candidate);
            pending_characters.push_back(cast.new_characters.size());
        }
        character.scene_ids = candidate.scene_ids;
        cast.new_characters.push_back(std::move(character));
    }
    auto snippets = collect_snippets(pending, scenes);
    for (std::size_t i = 0; i < pending.size(); ++i)
        cast.new_characters[pending_characters[i]].snippets = std::move(snippets[i]);
    return cast;
}

}  // namespace quorvel::extractor
