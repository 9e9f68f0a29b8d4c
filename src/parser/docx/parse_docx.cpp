/*
 * Chains the stages by callback: XML chunks drive the paragraph reader, and each paragraph it
 * finishes goes straight into the scene builder, whose scenes are collected once the stream has
 * ended.
 */
#include "parser/docx/parse_docx.hpp"

#include "parser/docx/document_xml.hpp"
#include "parser/docx/docx_paragraphs.hpp"
#include "parser/docx/scene_pass.hpp"
#include "parser/manuscript_text.hpp"
#include "parser/source_file.hpp"
#include "parser/xml_reader.hpp"

namespace quorvel::parser {

Result<ParsedManuscript> parse_docx(const std::string& path) {
    DocxSceneBuilder scenes;
    DocxParagraphReader paragraphs([&](const DocxParagraph& paragraph) { scenes.add(paragraph); });
    XmlReader xml(paragraphs);
    TRY(read_document_xml(path, [&](std::string_view chunk) { return xml.feed(chunk, false); }));
    // The empty last chunk marks the end of input; an error reported here returns before any scene
    // is collected.
    TRY(xml.feed({}, true));

    ParsedManuscript manuscript;
    manuscript.title = title_from_path(path);
    manuscript.file_format = "docx";
    manuscript.scenes = scenes.finish();
    manuscript.full_text = join_scene_contents(manuscript.scenes);
    return manuscript;
}

}  // namespace quorvel::parser
