/*
 * Turns a plain description of a book into a project folder on disk. The binder XML is built up as
 * one string while each scene's or character's text is converted from UTF-8 to RTF and written
 * under the same id its binder entry carries. The project file that holds the binder is written
 * last.
 */
#include "support/scrivener_project.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Decodes the UTF-8 sequence at pos and moves pos past it. The input must be valid UTF-8, as
// continuation bytes are not checked. For C3 A9, extra is 1, the mask 0x1F leaves 3, and (3 << 6)
// | 0x29 gives U+00E9.
char32_t next_code_point(const std::string& text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
    char32_t c = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        c = (c << 6) | (byte(pos + i) & 0x3F);
    pos += extra + 1;
    return c;
}

void append_unicode(std::string& out, uint32_t unit) {
    out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
}

class Ids {
public:
    // Counts up from 1, so the same spec yields the same ids on each run. The 24-character prefix,
    // 12 digits and the terminator fill the 37 bytes exactly.
    std::string next() {
        char id[37];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012u", ++m_count);
        return id;
    }

private:
    unsigned m_count = 0;
};

}  // namespace

std::string rtf_document(const std::string& text) {
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = next_code_point(text, pos);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            // The newline ends the control word; RTF readers ignore raw line breaks, so \par alone
            // makes the paragraph.
            out += "\\par\n";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x10000) {
            append_unicode(out, c);
        } else {
            // Code points above U+FFFF need a UTF-16 surrogate pair: U+1F600 gives v = 0xF600,
            // then 0xD83D and 0xDE00.
            char32_t v = c - 0x10000;
            append_unicode(out, 0xD800 + (v >> 10));
            append_unicode(out, 0xDC00 + (v & 0x3FF));
        }
    }
    out += "}";
    return out;
}

void write_scrivener_project(const fs::path& folder, const ScrivenerProjectSpec& spec) {
    Ids ids;
    auto document = [&](const std::string& id, const std::string& text) {
        write_file(folder / "Files" / "Data" / id / "content.rtf", rtf_document(text));
    };
    std::string binder;
    // Leaves the item's Children element open, so items opened before the matching close_item()
    // nest inside it.
    auto open_item = [&](const std::string& id, const char* type, const std::string& title) {
        binder += "<BinderItem UUID=\"" + id + "\" Type=\"" + type + "\"><Title>" +
                  xml_escaped(title) + "</Title><Children>\n";
    };
    auto close_item = [&] { binder += "</Children></BinderItem>\n"; };

    open_item(ids.next(), "DraftFolder", "Manuscript");
    for (const auto& chapter : spec.chapters) {
        open_item(ids.next(), "Folder", chapter.title);
        for (const auto& scene : chapter.scenes) {
            std::string id = ids.next();
            open_item(id, "Text", scene.title);
            close_item();
            document(id, scene.text);
        }
        close_item();
    }
    close_item();
    if (!spec.characters.empty()) {
        open_item(ids.next(), "Folder", "Characters");
        for (const auto& character : spec.characters) {
            std::string id = ids.next();
            open_item(id, "Text", character.name);
            close_item();
            document(id, character.sheet);
        }
        close_item();
    }
    std::string project =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<ScrivenerProject Version=\"2.0\">\n<Binder>\n" +
        binder + "</Binder>\n<ProjectProperties><Author>" + xml_escaped(spec.author) +
        "</Author></ProjectProperties>\n</ScrivenerProject>\n";
    // The project file takes the folder's name without its extension: "Novel.scriv" holds
    // "Novel.scrivx".
    std::string name = folder.stem().string();
    write_file(folder / (name + ".scrivx"), project);
}

}  // namespace quorvel::testing
