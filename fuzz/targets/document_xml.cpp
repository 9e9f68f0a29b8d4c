#include "fuzz_target.hpp"
#include "parser/docx/docx_paragraphs.hpp"
#include "parser/docx/scene_pass.hpp"
#include "parser/xml_reader.hpp"

namespace quorvel::fuzz {

void document_xml(std::string_view input) {
    parser::DocxSceneBuilder scenes;
    parser::DocxParagraphReader paragraphs(
        [&](const parser::DocxParagraph& paragraph) { scenes.add(paragraph); });
    parser::XmlReader xml(paragraphs);
    // Two pieces, as the ZIP reader hands the text over in blocks that split it anywhere.
    std::size_t half = input.size() / 2;
    if (xml.feed(input.substr(0, half), false).is_error())
        return;
    if (xml.feed(input.substr(half), true).is_error())
        return;
    if (scenes.finish().empty())
        fail("the scene pass gave no scene");
}

}  // namespace quorvel::fuzz
