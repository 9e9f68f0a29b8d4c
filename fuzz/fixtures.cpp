/*
 * Supplies the fixed starting inputs of the fuzz targets: name and byte pairs, one project
 * description and one SQL script. Word bodies are bare paragraph markup that the seed writer still
 * has to wrap and zip, while the RTF, argument and answer texts go to disk unchanged. The project
 * description serves both the seed writer and the project-file target. Argument objects and SQL
 * rows are tied together by ids such as "m1" and "c2" and by the long version hash, so changing
 * one side means changing the other.
 */
#include "fixtures.hpp"

#include "fakes/fake_cloud.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::fuzz {

using testing::word_paragraph;

// Each name is a stem without an extension, because one body becomes two seeds: "runs" ends up as
// runs.xml and as runs.docx. Names have to differ, since they become file names in one folder.
std::vector<NamedInput> word_bodies() {
    // The last paragraph cuts "harbour" into "har" and "bour.", so a reader that puts anything
    // between runs would break the word.
    const std::string styled = word_paragraph({"Chapter One"}, "Heading1") +
                               word_paragraph({"The Harbour"}, "Heading2") +
                               word_paragraph({"Caf\u00e9 ", "au lait, har", "bour."});
    // Several cases reuse one element name in two roles. In "tabs_breaks", w:tab inside w:tabs
    // defines a tab stop, while w:tab inside a run is a tab character. In "changes", Heading1 is
    // the current style and the Normal nested in w:pPrChange is the former one. "text_box" puts a
    // whole paragraph inside a run, after which the outer paragraph goes on with "resumes".
    // "alternate" offers "chosen" and "fallback" as two renderings of the same content, and
    // "fields_ruby" places the reading "kan" before its base character.
    return {
        {"runs", word_paragraph({"Hello ", "world"}) + word_paragraph({"  "})},
        {"headings", styled + word_paragraph({"Chapter 12: Homecoming"}) +
                         word_paragraph({"* * *"}) + word_paragraph({"Parte II"})},
        {"tabs_breaks", R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>)"
                        R"(<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:cr/>)"
                        R"(<w:t xml:space="preserve"> d </w:t><w:t/></w:r></w:p>)"},
        {"page_break",
         R"(<w:p><w:r><w:t>before</w:t><w:br w:type="page"/><w:t>after</w:t>)"
         R"(</w:r></w:p><w:p><w:r><w:lastRenderedPageBreak/><w:t>x</w:t></w:r></w:p>)"},
        {"text_box", R"(<w:p><w:r><w:t>outer </w:t><w:pict><v:shape><v:textbox><w:txbxContent>)"
                     R"(<w:p><w:r><w:t>inner</w:t></w:r></w:p></w:txbxContent></v:textbox>)"
                     R"(</v:shape></w:pict><w:t>resumes</w:t></w:r></w:p>)"},
        {"alternate", R"(<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing>)"
                      R"(<w:txbxContent><w:p><w:r><w:t>chosen</w:t></w:r></w:p></w:txbxContent>)"
                      R"(</w:drawing></mc:Choice><mc:Fallback><w:pict><w:txbxContent><w:p><w:r>)"
                      R"(<w:t>fallback</w:t></w:r></w:p></w:txbxContent></w:pict></mc:Fallback>)"
                      R"(</mc:AlternateContent></w:r></w:p>)"},
        {"changes",
         R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:pPrChange><w:pPr>)"
         R"(<w:pStyle w:val="Normal"/></w:pPr></w:pPrChange></w:pPr><w:r><w:t>kept</w:t>)"
         R"(</w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:moveFrom>)"
         R"(<w:r><w:t>moved</w:t></w:r></w:moveFrom><w:ins><w:r><w:t>new</w:t></w:r>)"
         R"(</w:ins></w:p>)"},
        {"fields_ruby", R"(<w:p><w:r><w:instrText>PAGE</w:instrText></w:r><w:proofErr/>)"
                        R"(<w:bookmarkStart w:id="0"/><w:r><w:ruby><w:rt><w:r><w:t>kan</w:t>)"
                        R"(</w:r></w:rt><w:rubyBase><w:r><w:t>漢</w:t></w:r></w:rubyBase>)"
                        R"(</w:ruby></w:r><w:bookmarkEnd w:id="0"/></w:p>)"},
        {"entities", word_paragraph({"Tom &amp; Jerry &lt;&#x263A;&gt; &#233;"})},
    };
}

// The values fill the spec by position, so their order matters: the author, the chapters with
// their titled texts, then the named notes. Seed writer and project-file target both build from
// this one spec, which keeps the seed project file in step with the documents the target has on
// disk.
testing::ScrivenerProjectSpec fixture_project() {
    return {
        "Ann Writer",
        {
            {"Chapter 1", {{"Arrival", "Nora walked in.\nShe saw Tom."}, {"Night", "Quiet."}}},
            {"Chapter 2", {{"Leaving", "Tom left Nora at the station."}}},
        },
        {{"Nora Quill", "Role: protagonist\nAliases: Nor"}, {"Tom", "Aliases: Tommy, T."}},
    };
}

std::vector<NamedInput> rtf_documents() {
    return {
        {"plain", testing::rtf_document("Caf\u00e9 \u201cquoted\u201d\nSecond line \U0001F600")},
        {"tables",
         R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Times;}}{\colortbl;\red0\green0\blue0;})"
         R"({\stylesheet{\s0 Normal;}}{\info{\title T}}\f0 Body \'e9t\'e9\par)"
         R"({\*\generator x}{\header head}\tab next\line)"
         "\\\nafter break\\page end}"},
        {"unicode", R"({\rtf1\ansi\uc2 \u8212\'97\'97 dash {\uc1\u-3913 ?}\emdash\endash)"
                    R"(\lquote\rquote\ldblquote\rdblquote\bullet\emspace\enspace})"},
        {"codepages",
         R"({\rtf1\mac \'8e\'8f}{\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8}{\rtf1\ansicpg932 \'82\'a0})"},
        {"pictures",
         R"({\rtf1{\pict\pngblip 89504e47}{\footnote note}{\field{\*\fldinst HYPERLINK}{\fldrslt link}}})"},
    };
}

// The dispatch target runs this script before each input it can parse, so it clears the five
// tables first and undoes what earlier commands did to them. Deletes go from the linking rows up
// to manuscripts and inserts go the other way, so no row ever points at a missing one. The
// analysis row "a1" carries the same version hash as "m1". The rows of "m2" leave many columns
// NULL, which gives readers of optional values something to meet.
const char* const LIBRARY_ROWS = R"sql(
DELETE FROM scene_characters;
DELETE FROM analysis_cache;
DELETE FROM characters;
DELETE FROM scenes;
DELETE FROM manuscripts;
INSERT INTO manuscripts (id, title, author, file_path, file_format, word_count, language_code,
    version_hash, imported_at, last_modified_at, user_sub)
VALUES ('m1', 'Book', 'Ann', NULL, 'docx', 12, 'en',
        'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa',
        '2024-01-01T00:00:00+00:00', '2024-01-01T00:00:00+00:00', 'alice'),
       ('m2', 'Other', NULL, NULL, 'scriv', 3, 'de', NULL, NULL, NULL, 'bob');
INSERT INTO scenes (id, manuscript_id, chapter_number, scene_number, position, title,
    content_preview, word_count, content)
VALUES ('s1', 'm1', 1, 1, 0, 'Arrival', 'Nora walked in.', 3, 'Nora walked in. Tom waved.'),
       ('s2', 'm1', 1, 2, 1, NULL, 'Quiet.', 1, 'Quiet.'),
       ('s3', 'm2', 1, 1, 0, NULL, NULL, 2, 'Other text.');
INSERT INTO characters (id, manuscript_id, canonical_name, aliases, first_scene_id, last_scene_id,
    total_appearances, confidence, nlp_verified, context_snippets)
VALUES ('c1', 'm1', 'Nora', '["Nor"]', 's1', 's1', 2, 0.9, 1, '["Nora walked in."]'),
       ('c2', 'm1', 'Tom', NULL, 's1', 's1', 1, 0.5, 0, '["Tom waved."]'),
       ('c3', 'm2', 'Otto', NULL, 's3', 's3', 1, 0.5, 0, NULL);
INSERT INTO scene_characters (scene_id, character_id) VALUES ('s1', 'c1'), ('s1', 'c2');
INSERT INTO analysis_cache (id, manuscript_id, version_hash, character_analyses,
    timeline_analysis, plot_thread_analysis, full_report, prompt_version, generated_at,
    credits_used, analysis_type)
VALUES ('a1', 'm1', 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', '[]', '{}',
        '[]', 'Fine.', 'v1', '2024-01-02T00:00:00+00:00', 2, 'deep');
)sql";

// Each object goes to every command in turn, so it mixes keys that no single command needs
// together. "edit" sends an explicit null author, which is not the same as leaving the key out.
// "character" names c2 and c1 of one manuscript, "self_merge" names c1 twice, and "other_user"
// pairs bob's c3 with alice's c1, crossing the ownership border. "not_object" is an array, so
// looking up a key in it finds nothing.
std::vector<NamedInput> dispatch_arguments() {
    return {
        {"empty", "{}"},
        {"manuscript", R"({"id":"m1","manuscriptId":"m1"})"},
        {"edit", R"({"manuscriptId":"m1","title":"New","author":null,"narratorName":"Nora"})"},
        {"character", R"({"manuscriptId":"m1","name":"Ines","aliases":"Inez, I.",)"
                      R"("characterId":"c2","sourceId":"c2","targetId":"c1"})"},
        {"self_merge", R"({"sourceId":"c1","targetId":"c1"})"},
        {"other_user", R"({"id":"m2","manuscriptId":"m2","characterId":"c3","sourceId":"c3",)"
                       R"("targetId":"c1"})"},
        {"analysis", R"({"manuscriptId":"m1","versionHash":)"
                     R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",)"
                     R"("analysisType":"deep","accessToken":"tok"})"},
        {"cloud", R"({"accessToken":"tok","email":"a b@example.test","packageId":"p1",)"
                  R"("body":"Great app"})"},
        {"session", R"({"accessToken":"a","idToken":"e30.e30.c2ln"})"},
        {"import", R"({"filePath":"/nonexistent/Book.docx"})"},
        {"wrong_types", R"({"id":1,"manuscriptId":null,"title":[],"author":{},"aliases":true})"},
        {"not_object", R"(["m1"])"},
        {"every_key", R"({"id":"m1","manuscriptId":"m1","title":"T","author":"A",)"
                      R"("narratorName":null,"name":"Ines","aliases":null,"characterId":"c2",)"
                      R"("sourceId":"c2","targetId":"c1","versionHash":"v","analysisType":"x",)"
                      R"("accessToken":null,"idToken":"a.b.c","email":null,"packageId":"p",)"
                      R"("body":"b","filePath":"Book.scriv"})"},
    };
}

std::vector<NamedInput> analysis_answers() {
    Json sample = testing::FakeCloud::sample_result();
    // The same kind of result as a bare list, where place replaces member names. Json::array is
    // spelled out because nlohmann may read nested braces as an object. The values -0.0 and 1e300
    // test whether numbers survive being written and read again.
    Json positional = Json::array(
        {Json::array(), Json::object(), nullptr, "Report", true, Json::array({1.5, -0.0, 1e300})});
    return {
        {"complete", Json{{"status", "complete"}, {"result", sample}}.dump()},
        {"fallback", Json{{"result", sample}}.dump()},
        {"positional", Json{{"result", positional}}.dump()},
        {"wrong_types", R"({"result":{"deep_recommended":"yes","overall_assessment":5}})"},
        {"unsorted", R"({"result":{"timeline_analysis":{"b":1,"a":[0.1,2e-9,"\u0007"]},)"
                     R"("character_analyses":null,"plot_thread_analysis":"ab",)"
                     R"("overall_assessment":"","pacing_map":null,"extra":1}})"},
    };
}

}  // namespace quorvel::fuzz
