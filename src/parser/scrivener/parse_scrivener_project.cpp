/*
 * Assembles a manuscript from a project folder: it locates and checks the project file, settles
 * the layout, parses the binder, then reads the documents the binder names. The layout comes
 * before the binder because it decides which attribute holds the ids, and those ids later become
 * file paths. Missing documents travel as an empty optional and are tolerated, while real read
 * errors pass up through TRY and end the whole parse. Characters and scenes are gathered
 * independently from the same item list.
 */
#include "parser/scrivener/parse_scrivener_project.hpp"

#include <limits>

#include "parser/manuscript_text.hpp"
#include "parser/rtf/rtf_to_text.hpp"
#include "parser/scrivener/binder.hpp"
#include "parser/scrivener/characters.hpp"
#include "parser/scrivener/draft.hpp"
#include "parser/scrivener/project_folder.hpp"
#include "parser/source_file.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::parser {

namespace {

// The converted text of a document, or nothing when its file does not exist.
Result<std::optional<std::string>> read_document(const ProjectFolder& project, std::string_view id,
                                                 ScrivenerLayout layout) {
    // An id that cannot be a plain file name is handled like a missing document, not as an error.
    auto relative = scrivener_document_path(id, layout);
    if (!relative)
        return std::optional<std::string>();
    auto rtf = TRY(project.read_file(*relative));
    if (!rtf)
        return std::optional<std::string>();
    return std::optional<std::string>(rtf_to_text(*rtf));
}

// synopsis.txt beside a document of the data layout; any failure means no synopsis.
std::optional<std::string> read_data_synopsis(const ProjectFolder& project, std::string_view id) {
    // The id becomes a path component below, so it gets the same check that document paths get.
    if (!is_plain_identifier(id))
        return std::nullopt;
    auto read = project.read_file(std::filesystem::path("Files") / "Data" / std::string(id) /
                                  "synopsis.txt");
    if (read.is_error() || !read.value() || !text::is_valid_utf8(*read.value()))
        return std::nullopt;
    std::string_view synopsis = text::trim(*read.value());
    if (synopsis.empty())
        return std::nullopt;
    return std::string(synopsis);
}

// A folder whose own document holds text opens its chapter with that text as scene 1, and the
// texts inside it follow from scene 2; a folder without text adds no scene.
Result<std::vector<ParsedScene>> read_scenes(const ProjectFolder& project,
                                             const std::vector<BinderItem>& items,
                                             ScrivenerLayout layout) {
    std::vector<ParsedScene> scenes;
    // Suppose a chapter's folder has text and holds two texts. The walk numbers them 0, 1 and 2;
    // the folder becomes scene 1 and the texts become 2 and 3. If the folder has no text, the
    // shift stays 0 and the texts keep 1 and 2.
    uint32_t shift = 0;  // 1 while the current chapter's folder gave a scene
    for (auto& entry : walk_draft(items)) {
        bool folder = entry.kind == DraftKind::Folder;
        // Reset before the content check, so a folder without text cannot inherit the shift of the
        // chapter before it.
        if (folder)
            shift = 0;
        auto content = TRY(read_document(project, entry.id, layout));
        // A skipped text leaves a gap: if scene 2 of 3 is blank, the chapter holds scenes 1 and 3.
        if (!content || text::trim(*content).empty())
            continue;
        if (folder) {
            entry.scene_number = 1;
            shift = 1;
        } else if (entry.scene_number < std::numeric_limits<uint32_t>::max()) {
            entry.scene_number += shift;
        }
        ParsedScene scene;
        // The words are counted before the content is moved into the scene.
        scene.word_count = static_cast<uint32_t>(text::count_words(*content));
        scene.content = std::move(*content);
        if (!entry.title.empty())
            scene.title = std::move(entry.title);
        // The data layout reads the synopsis from its own file and ignores the one in the binder.
        // The title was moved out above, but the id is still intact.
        scene.synopsis = layout == ScrivenerLayout::Data ? read_data_synopsis(project, entry.id)
                                                         : std::move(entry.synopsis);
        scene.chapter_number = entry.chapter_number;
        scene.scene_number = entry.scene_number;
        // Unlike the scene number, the position has no gaps: it is the index in the returned list.
        scene.position = scenes.size();
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

Result<std::vector<ParsedCharacter>> read_characters(const ProjectFolder& project,
                                                     const std::vector<BinderItem>& items,
                                                     ScrivenerLayout layout) {
    std::vector<ParsedCharacter> characters;
    const BinderItem* folder = find_characters_folder(items);
    if (!folder)
        return characters;
    for (auto& entry : find_character_documents(items, folder->id)) {
        auto text = TRY(read_document(project, entry.id, layout));
        if (!text) {
            // Without a document the character keeps its name, with archetype and aliases left
            // absent.
            characters.push_back(ParsedCharacter{std::move(entry.name), {}, {}});
            continue;
        }
        characters.push_back(character_from_text(std::move(entry.name), *text));
    }
    return characters;
}

}  // namespace

Result<ParsedManuscript> parse_scrivener_project(const std::string& path) {
    ProjectFolder project = TRY(ProjectFolder::open(path));
    auto project_file = TRY(project.find_project_file());
    if (!project_file)
        return Error("No .scrivx file found in " + text::to_utf8_lossy(path));
    auto xml = TRY(project.read_file(*project_file));
    // The file was listed a moment ago but may have vanished or been replaced since, so this gives
    // the same message as finding none.
    if (!xml)
        return Error("No .scrivx file found in " + text::to_utf8_lossy(path));
    // The encoding is checked before the XML reader sees the bytes.
    if (!text::is_valid_utf8(*xml))
        return Error(text::to_utf8_lossy(*project_file) + ": stream did not contain valid UTF-8");

    // The presence of Files/Data alone selects the layout; anything else is read as the older one.
    ScrivenerLayout layout = project.has_folder(std::filesystem::path("Files") / "Data")
                                 ? ScrivenerLayout::Data
                                 : ScrivenerLayout::Docs;
    // The attribute must agree with the layout, since the ids read here name the document files.
    ScrivenerBinder binder =
        TRY(read_scrivener_binder(*xml, layout == ScrivenerLayout::Data ? "UUID" : "ID"));

    ParsedManuscript manuscript;
    manuscript.title = title_from_path(path);
    manuscript.author = std::move(binder.author);
    manuscript.file_format = "scriv";
    // The cast is read first: when documents of both fail, the character's error is the one told.
    manuscript.characters = TRY(read_characters(project, binder.items, layout));
    manuscript.scenes = TRY(read_scenes(project, binder.items, layout));
    // Needs the finished scene list, so it comes after the scenes are read.
    manuscript.full_text = join_scene_contents(manuscript.scenes);
    return manuscript;
}

}  // namespace quorvel::parser
