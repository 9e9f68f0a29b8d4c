// Reading speed of the source readers on large generated sources: a Word document (reported as
// MB/s of word/document.xml, stored and deflated) and a Scrivener project (MB/s of RTF).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "parser/docx/parse_docx.hpp"
#include "parser/scrivener/parse_scrivener_project.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::word_paragraph;

// Plain ASCII without characters that XML or RTF would need escaped, so sentences can be pasted
// into markup and cut at any byte.
const char* const WORDS[] = {"the",   "harbour", "light", "was",    "still",   "burning",
                             "when",  "Marta",   "came",  "down",   "to",      "the",
                             "quay,", "her",     "coat",  "soaked", "through", "and"};

// The same arguments give the same sentence. sentence(1, 3) takes entries 7, 20 % 18 = 2 and 33 %
// 18 = 15, which reads "Marta light soaked."
std::string sentence(std::size_t seed, std::size_t words) {
    std::string out;
    for (std::size_t i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        // The step 13 shares no factor with the 18 entries, so 18 words in a row use each entry
        // once. Seeds that differ by 18 give equal sentences.
        out += WORDS[(seed * 7 + i * 13) % std::size(WORDS)];
    }
    return out + ".";
}

// Owns a temporary folder with all the sources. The folder must exist before the two make
// functions run, as they write into it and record the byte counts that the speeds are based on.
class Fixture {
public:
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer and the
        // pattern cannot be const.
        m_dir = ::mkdtemp(pattern.data());
        make_docx_files();
        make_scrivener_project();
    }
    ~Fixture() {
        // With an error code a failed removal does not throw; an exception leaving a destructor
        // would end the program.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
    // Size of the XML before compression, shared by both Word files.
    std::size_t m_document_xml_bytes = 0;
    std::size_t m_rtf_bytes = 0;

private:
    // About 40 MB of document.xml in the shape Word writes: several runs per paragraph,
    // heading-styled chapters and page breaks between them.
    void make_docx_files() {
        std::string body;
        // 400 chapters of 120 paragraphs make 48,000 body paragraphs of 40 words, besides the
        // headings and page breaks.
        for (std::size_t chapter = 1; chapter <= 400; ++chapter) {
            body += word_paragraph({"Chapter " + std::to_string(chapter)}, "Heading1");
            for (std::size_t p = 0; p < 120; ++p) {
                std::string text = sentence(chapter * 131 + p, 40);
                // The cuts ignore word boundaries, so a word may be split between runs. The last
                // run takes the remainder: 200 bytes become 66, 66 and 68.
                std::size_t third = text.size() / 3;
                body +=
                    "<w:p><w:pPr><w:spacing w:after=\"120\"/></w:pPr>"
                    "<w:r><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr><w:t xml:space=\"preserve\">" +
                    text.substr(0, third) +
                    "</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">" +
                    text.substr(third, third) + "</w:t></w:r><w:r><w:t>" + text.substr(2 * third) +
                    "</w:t></w:r></w:p>";
            }
            body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
        }
        std::string xml = quorvel::testing::word_document(body);
        m_document_xml_bytes = xml.size();
        using quorvel::testing::ZipMethod;
        // Both files hold the same XML, so the two Word benchmarks differ only in how the entries
        // are packed.
        quorvel::testing::write_file(m_dir / "Stored.docx",
                                     quorvel::testing::make_docx(xml, ZipMethod::Stored));
        quorvel::testing::write_file(m_dir / "Deflated.docx",
                                     quorvel::testing::make_docx(xml, ZipMethod::Deflate));
    }

    // 2000 scene documents of about 4 KB of Windows-style RTF in 100 chapter folders.
    void make_scrivener_project() {
        fs::path root = m_dir / "Big.scriv";
        std::string draft;
        for (std::size_t chapter = 0; chapter < 100; ++chapter) {
            std::string children;
            for (std::size_t scene = 0; scene < 20; ++scene) {
                // The id is both the binder item's UUID and the name of the folder holding its
                // text, which is how a scene leads to its content.rtf. The two must stay equal.
                std::string id = "S" + std::to_string(chapter) + "-" + std::to_string(scene);
                children += "<BinderItem UUID=\"" + id + "\" Type=\"Text\"><Title>Scene " +
                            std::to_string(scene + 1) + "</Title></BinderItem>";
                // The uc1 control word says that one fallback character follows each Unicode
                // escape. In the paragraphs below, the byte 85 after u8230 is that fallback, so a
                // reader must skip it to get one ellipsis and not two.
                std::string rtf =
                    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil Calibri;}}"
                    "{\\colortbl;\\red0\\green0\\blue0;}\n\\pard\\plain \\f0\\fs26 ";
                for (std::size_t p = 0; p < 20; ++p)
                    rtf += "\\'93" + sentence(scene * 31 + p, 30) +
                           "\\'94 she said\\u8230\\'85\\par\n";
                rtf += "}";
                // Only the RTF is counted. The outline file is left out of the reported MB/s.
                m_rtf_bytes += rtf.size();
                quorvel::testing::write_file(root / "Files" / "Data" / id / "content.rtf", rtf);
            }
            draft += "<BinderItem UUID=\"C" + std::to_string(chapter) +
                     "\" Type=\"Folder\"><Title>Chapter</Title><Children>" + children +
                     "</Children></BinderItem>";
        }
        // Written last, because it nests the chapter folders gathered above under the draft
        // folder.
        quorvel::testing::write_file(
            root / "Big.scrivx",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ScrivenerProject><Binder><BinderItem "
            "UUID=\"D\" Type=\"DraftFolder\"><Title>Draft</Title><Children>" +
                draft + "</Children></BinderItem></Binder></ScrivenerProject>");
    }
};

// Built on the first call, so the files are made once, however often the library reruns a
// benchmark function, and removed at normal exit. The calls below come before the timed loop,
// which keeps the building out of the results.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// Reads the source at `path` once per iteration and reports `bytes` per read.
template <typename Parse>
void read_source(benchmark::State& state, Parse parse, const fs::path& path, std::size_t bytes) {
    // The time covers the parse and the release of its result, which goes out of scope in each
    // iteration.
    for (auto _ : state) {
        auto result = parse(path.string());
        if (result.is_error()) {
            // Returning here also skips the throughput figure, so a failed read reports no speed.
            state.SkipWithError(result.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(result.value().scenes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_ReadWordDocumentStored(benchmark::State& state) {
    read_source(state, quorvel::parser::parse_docx, fixture().m_dir / "Stored.docx",
                fixture().m_document_xml_bytes);
}
BENCHMARK(BM_ReadWordDocumentStored)->Unit(benchmark::kMillisecond);

// Uses the size of the unpacked XML, not of the smaller file, so the figure compares directly with
// the stored case and shows the cost of inflating.
void BM_ReadWordDocumentDeflated(benchmark::State& state) {
    read_source(state, quorvel::parser::parse_docx, fixture().m_dir / "Deflated.docx",
                fixture().m_document_xml_bytes);
}
BENCHMARK(BM_ReadWordDocumentDeflated)->Unit(benchmark::kMillisecond);

// The reader is given the project folder, not the outline file inside it.
void BM_ReadScrivenerProject(benchmark::State& state) {
    read_source(state, quorvel::parser::parse_scrivener_project, fixture().m_dir / "Big.scriv",
                fixture().m_rtf_bytes);
}
BENCHMARK(BM_ReadScrivenerProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
