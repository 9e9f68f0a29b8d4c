/*
 * Collects the rows an analysis request is made of and hands them to
 * cloud::shape_analysis_request. The three queries run first, so a failing one returns before
 * anything is built. Texts are then moved out of the rows into the cloud types, which leaves the
 * rows unfit for further reading.
 */
#include "commands/analysis_request_builder.hpp"

namespace quorvel::commands {

Result<cloud::AnalysisRequest> build_analysis_request(db::Database& database,
                                                      const std::string& manuscript_id,
                                                      const db::AnalysisManuscriptValues& values) {
    auto character_rows = TRY(db::query_verified_characters(database, manuscript_id));
    auto link_rows = TRY(db::query_scene_names(database, manuscript_id));
    auto scene_rows = TRY(db::query_analysis_scenes(database, manuscript_id));

    std::vector<cloud::AnalysisCharacter> characters;
    for (auto& row : character_rows)
        characters.push_back({std::move(row.canonical_name), cloud::split_aliases(row.aliases),
                              row.total_appearances});
    cloud::SceneNames names;
    // Groups the links by scene, keeping the order of the query: operator[] creates a scene's list
    // at its first link and later links append to it. A scene without links gets no entry.
    for (auto& row : link_rows)
        names[row.scene_id].push_back(std::move(row.canonical_name));
    std::vector<cloud::SceneSource> scenes;
    for (auto& row : scene_rows)
        scenes.push_back({std::move(row.id), row.chapter_number, row.scene_number, row.position,
                          std::move(row.title), row.word_count, std::move(row.synopsis),
                          std::move(row.text)});

    // Values are matched to fields by position, so their order has to follow
    // cloud::AnalysisManuscript. A missing language code becomes an empty text.
    cloud::AnalysisManuscript manuscript{
        values.title,        values.author,       values.language_code.value_or(""),
        values.word_count,   values.version_hash, values.narrative_perspective,
        values.narrator_name};
    return cloud::shape_analysis_request(std::move(manuscript), std::move(characters), names,
                                         scenes);
}

}  // namespace quorvel::commands
