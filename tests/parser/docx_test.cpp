/*
 * Feeds the Word reader documents built in memory and checks the scenes, texts and errors that
 * come out. Most tests hand a piece of body XML to the fixture, which wraps it in a document,
 * packs it into a ZIP file in a temporary directory and calls parse_docx. Those about the
 * container or broken XML write the file themselves, and one drives DocxParagraphReader through
 * XmlReader to see paragraphs before they are grouped into scenes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "parser/docx/document_xml.hpp"
#include "parser/docx/docx_paragraphs.hpp"
#include "parser/docx/parse_docx.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::parser {
namespace {

using testing::make_docx;
using testing::word_document;
using testing::word_paragraph;
using testing::ZipMethod;

// GoogleTest makes a new fixture for each test, so files do not carry over. Within a test,
// parse_body reuses one file name and replaces the previous document; that name is also where the
// title "Book" comes from.
class DocxTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& data) {
        std::string path = (m_dir.path() / name).string();
        testing::write_file(path, data);
        return path;
    }

    Result<ParsedManuscript> parse_body(const std::string& body,
                                        ZipMethod method = ZipMethod::Deflate) {
        return parse_docx(write("Book.docx", make_docx(word_document(body), method)));
    }

    // EXPECT is used because ASSERT needs a function that returns void. After a failure the list
    // stays empty, so the caller's comparison fails as well instead of reading a missing value.
    std::vector<std::string> scene_contents(const std::string& body) {
        auto result = parse_body(body);
        EXPECT_FALSE(result.is_error()) << result.error();
        std::vector<std::string> contents;
        if (!result.is_error()) {
            for (const auto& scene : result.value().scenes)
                contents.push_back(scene.content);
        }
        return contents;
    }

    testing::TempDir m_dir;
};

TEST_F(DocxTest, ReadsEveryCompressionMethodWordCanBeGiven) {
    std::string body = word_paragraph({"Caf\u00e9 ", "au lait"}) + word_paragraph({"Second."});
    for (ZipMethod method : {ZipMethod::Stored, ZipMethod::Deflate, ZipMethod::Bzip2,
                             ZipMethod::Lzma, ZipMethod::Xz, ZipMethod::Zstandard}) {
        SCOPED_TRACE(static_cast<int>(method));
        auto result = parse_body(body, method);
        ASSERT_FALSE(result.is_error()) << result.error();
        const ParsedManuscript& book = result.value();
        EXPECT_EQ(book.title, "Book");
        EXPECT_EQ(book.file_format, "docx");
        EXPECT_EQ(book.author, std::nullopt);
        EXPECT_TRUE(book.characters.empty());
        ASSERT_EQ(book.scenes.size(), 1u);
        EXPECT_EQ(book.scenes[0].content, "Caf\u00e9 au lait\nSecond.");
        // The words are "Café", "au", "lait" and "Second."; the newline between the paragraphs
        // separates words like a space.
        EXPECT_EQ(book.scenes[0].word_count, 4u);
        EXPECT_EQ(book.full_text, book.scenes[0].content);
    }
}

TEST_F(DocxTest, ContainerFailuresGiveClearErrors) {
    auto deflate64 = parse_body(word_paragraph({"x"}), ZipMethod::Deflate64);
    ASSERT_TRUE(deflate64.is_error());
    // Deflate64 is method 9 in the ZIP format. The message has to name the number, so that an
    // archive with an unsupported method is not taken for a damaged one.
    EXPECT_NE(deflate64.error().find("Unsupported ZIP compression method (9"), std::string::npos)
        << deflate64.error();

    auto missing =
        parse_docx(write("NoBody.docx", testing::make_zip({{"word/other.xml", "<a/>"}})));
    ASSERT_TRUE(missing.is_error());
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(missing.error().rfind("word/document.xml not found: ", 0), 0u) << missing.error();

    // The member's name is compared exactly.
    auto upper = parse_docx(
        write("Upper.docx", testing::make_zip({{"Word/Document.xml", word_document("")}})));
    ASSERT_TRUE(upper.is_error());
    EXPECT_EQ(upper.error().rfind("word/document.xml not found: ", 0), 0u);

    auto not_zip = parse_docx(write("Plain.docx", "just some text, not an archive"));
    ASSERT_TRUE(not_zip.is_error());
    EXPECT_NE(not_zip.error().find("Could not read the Word document"), std::string::npos);

    auto absent = parse_docx((m_dir.path() / "absent.docx").string());
    ASSERT_TRUE(absent.is_error());
    EXPECT_NE(absent.error().find("No such file or directory"), std::string::npos);

    std::string fifo = (m_dir.path() / "pipe.docx").string();
    // A pipe without a writer would block a plain open for reading, so the reader has to notice
    // the file type without waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto special = parse_docx(fifo);
    ASSERT_TRUE(special.is_error());
    EXPECT_NE(special.error().find("not a regular file"), std::string::npos);
}

TEST_F(DocxTest, ACompoundFileIsRefusedAsProtectedOrOld) {
    // An encrypted .docx and an old .doc both begin with the compound-file signature.
    std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Pads the 8 signature bytes to 512, the size of a compound file's header, so the file is not
    // refused for being short.
    compound += std::string(504, '\0');
    auto refused = parse_docx(write("Locked.docx", compound));
    ASSERT_TRUE(refused.is_error());
    EXPECT_EQ(refused.error(),
              "This Word document is password-protected or in the old .doc format; save it as a "
              ".docx without a password and import it again");
    // A file that only starts like one, or is too short to tell, goes to the ZIP reader.
    for (std::string head : {std::string("\xD0\xCF\x11\xE1", 4), std::string("\xD0\xCF", 2)}) {
        auto other = parse_docx(write("Other.docx", head));
        ASSERT_TRUE(other.is_error());
        EXPECT_NE(other.error().find("Could not read the Word document"), std::string::npos)
            << other.error();
    }
}

TEST_F(DocxTest, NestingPastTheLimitsIsRefusedWithoutGrowing) {
    // Puts one run with the text "deep" inside the given number of levels, so each accepted case
    // must read as exactly "deep" whatever its depth.
    auto nested = [](std::size_t depth, const std::string& open, const std::string& close) {
        std::string xml;
        for (std::size_t i = 0; i < depth; ++i)
            xml += open;
        xml += "<w:r><w:t>deep</w:t></w:r>";
        for (std::size_t i = 0; i < depth; ++i)
            xml += close;
        return xml;
    };
    // Each limit is tried at its last accepted depth and one beyond. Five elements surround the
    // w:sdt levels, so 9995 of them reach the limit of 10000 and are read, while 9996 make 10001
    // and are refused. An empty error means the document must be read.
    struct Case {
        std::string body;
        std::optional<std::string> error;
    } cases[] = {
        {nested(MAX_OPEN_PARAGRAPHS, "<w:p>", "</w:p>"), std::nullopt},
        {nested(MAX_OPEN_PARAGRAPHS + 1, "<w:p>", "</w:p>"),
         "XML error: paragraphs are nested more than 256 levels deep"},
        // Around the w:sdt levels: w:document, w:body, the paragraph, the run and its text.
        {"<w:p>" + nested(MAX_ELEMENT_DEPTH - 5, "<w:sdt>", "</w:sdt>") + "</w:p>", std::nullopt},
        {"<w:p>" + nested(MAX_ELEMENT_DEPTH - 4, "<w:sdt>", "</w:sdt>") + "</w:p>",
         "XML error: elements are nested more than 10000 levels deep"},
        // A million levels, a few kilobytes once compressed: refused as soon as the limit is
        // passed.
        {nested(1'000'000, "<w:p>", "</w:p>"),
         "XML error: paragraphs are nested more than 256 levels deep"},
    };
    for (const auto& c : cases) {
        auto result = parse_body(c.body);
        if (c.error) {
            // A failure prints the size of the body, because the largest one has about 11 million
            // characters.
            ASSERT_TRUE(result.is_error()) << c.body.size();
            EXPECT_EQ(result.error(), *c.error);
        } else {
            ASSERT_FALSE(result.is_error()) << result.error();
            EXPECT_EQ(result.value().full_text, "deep");
        }
    }
}

TEST_F(DocxTest, XmlFailuresGiveTheReadersError) {
    // The fragments tell the causes apart. An entity declared in the document type is refused for
    // its declaration, before its target could matter, and a lone \xe9 is Latin-1 and not valid
    // UTF-8.
    struct Case {
        std::string xml;
        std::string fragment;
    } cases[] = {
        {"<w:document><w:body><w:p></w:body></w:document>", "mismatched tag"},
        {"<w:document><w:body><w:p><w:r><w:t>&nope;</w:t></w:r></w:p></w:body></w:document>",
         "undefined entity"},
        {"<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><w:document><w:body><w:p><w:r>"
         "<w:t>&x;</w:t></w:r></w:p></w:body></w:document>",
         "internal subset"},
        {"<w:document><w:body><w:p><w:r><w:t>caf\xe9</w:t></w:r></w:p></w:body></w:document>",
         "XML error"},
    };
    for (const auto& c : cases) {
        auto result = parse_docx(write("Bad.docx", make_docx(c.xml)));
        ASSERT_TRUE(result.is_error()) << c.xml;
        EXPECT_NE(result.error().find(c.fragment), std::string::npos) << result.error();
    }
    // A bare document type declaration is ignored.
    auto bare = parse_docx(
        write("Bare.docx", make_docx("<!DOCTYPE w:document><w:document><w:body>" +
                                     word_paragraph({"ok"}) + "</w:body></w:document>")));
    ASSERT_FALSE(bare.is_error()) << bare.error();
    EXPECT_EQ(bare.value().full_text, "ok");
}

TEST_F(DocxTest, RunsAreJoinedExactlyAsWritten) {
    // Nothing is added or lost where two runs meet: "har" and "bour" make one word, and a run
    // holding a single space keeps it. Spaces at the outer ends of the text are trimmed, and
    // character entities are decoded.
    struct Case {
        std::vector<std::string> runs;
        std::string text;
    } cases[] = {
        {{"Hello ", "world"}, "Hello world"}, {{"har", "bour"}, "harbour"},
        {{"one", " ", "two"}, "one two"},     {{"a &amp; ", "b &lt;c&gt;"}, "a & b <c>"},
        {{"  lead", "trail  "}, "leadtrail"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene_contents(word_paragraph(c.runs)), std::vector<std::string>{c.text});
    // Tabs and line breaks inside runs; tab stops in the paragraph properties give nothing.
    EXPECT_EQ(scene_contents("<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs>"
                             "</w:pPr><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t>"
                             "<w:cr/><w:t>d</w:t></w:r></w:p>"),
              std::vector<std::string>{"a\tb\nc\nd"});
    // An empty w:t does not switch text mode on for what follows it.
    EXPECT_EQ(scene_contents("<w:p><w:r><w:t/><w:instrText>PAGE</w:instrText></w:r>"
                             "<w:r><w:t>shown</w:t></w:r></w:p>"),
              std::vector<std::string>{"shown"});
}

// The shape a word processor writes: words split over runs, paragraphs that end in a page
// break, a text box anchored in a paragraph with its VML copy in mc:Fallback.
TEST_F(DocxTest, WordProcessorDocumentGivesEachParagraphOnceInOrder) {
    // The same boxed paragraph stands in mc:Choice, split over two runs, and in mc:Fallback, in
    // one. Reading both branches would give "Boxed note" twice.
    std::string text_box =
        "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wps:txbx>"
        "<w:txbxContent>" +
        word_paragraph({"Boxed ", "note"}) +
        "</w:txbxContent></wps:txbx></w:drawing></mc:Choice><mc:Fallback><w:pict><v:textbox>"
        "<w:txbxContent>" +
        word_paragraph({"Boxed note"}) +
        "</w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r>";
    // Besides split words, the runs are interrupted by spelling marks and bookmarks, which must
    // not break "harbour" apart or add spaces. The box is anchored in the middle of a paragraph,
    // so the outer text has to be kept while the inner paragraph is read.
    std::string body =
        word_paragraph({"Chapter 1"}, "Heading1") +
        "<w:p><w:r><w:t>It was a dark and storm</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>"
        "<w:t>y night</w:t></w:r><w:r><w:t xml:space=\"preserve\">, </w:t></w:r>"
        "<w:r><w:t>said he.</w:t></w:r></w:p>"
        "<w:p w:rsidR=\"00A1\"><w:r><w:t>The har</w:t></w:r><w:proofErr w:type=\"spellStart\"/>"
        "<w:r><w:rPr><w:i/></w:rPr><w:t>bour</w:t></w:r><w:proofErr w:type=\"spellEnd\"/>"
        "<w:bookmarkStart w:id=\"0\" w:name=\"x\"/><w:r><w:t xml:space=\"preserve\"> lights."
        "</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Before the box </w:t></w:r>" +
        text_box +
        "<w:r><w:t>after the box.</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>The end of the chapter.</w:t></w:r>"
        "<w:r><w:br w:type=\"page\"/></w:r></w:p>" +
        word_paragraph({"Chapter 2"}, "Heading1") +
        "<w:p><w:r><w:lastRenderedPageBreak/><w:t>Morning </w:t></w:r><w:r><w:t>came.</w:t>"
        "</w:r></w:p>";
    auto result = parse_body(body);
    ASSERT_FALSE(result.is_error()) << result.error();
    const auto& scenes = result.value().scenes;
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].title, "Chapter 1");
    // The box comes before the paragraph that holds it because the inner paragraph ends first. The
    // outer one is then completed as a single line, with the text from both sides of the box. The
    // heading became the title and is not repeated in the content.
    EXPECT_EQ(scenes[0].content,
              "It was a dark and stormy night, said he.\nThe harbour lights.\nBoxed note\n"
              "Before the box after the box.\nThe end of the chapter.");
    EXPECT_EQ(scenes[0].chapter_number, 1u);
    EXPECT_EQ(scenes[0].scene_number, 1u);
    // The page break after the chapter's last words opens no empty scene of its own.
    EXPECT_EQ(scenes[1].title, "Chapter 2");
    EXPECT_EQ(scenes[1].content, "Morning came.");
    // The page break and the heading after it open one chapter between them. If both counted, this
    // would be chapter 3.
    EXPECT_EQ(scenes[1].chapter_number, 2u);
    EXPECT_EQ(scenes[1].scene_number, 1u);
}

TEST_F(DocxTest, PageBreakSplitsTheParagraphItIsIn) {
    std::vector<DocxParagraph> paragraphs;
    // The callback copies each paragraph into the vector, so the pieces can be compared once the
    // XML has been read to its end.
    DocxParagraphReader reader(
        [&](const DocxParagraph& paragraph) { paragraphs.push_back(paragraph); });
    XmlReader xml(reader);
    ASSERT_FALSE(xml.feed("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>before"
                          "</w:t><w:br w:type=\"page\"/><w:t>after</w:t><w:br w:type=\"page\"/>"
                          "<w:t>last</w:t></w:r></w:p>",
                          true)
                     .is_error());
    // Two breaks cut one paragraph into three pieces. page_break marks a piece that follows a
    // break, so it is false for the first and true for the others.
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].text, "before");
    EXPECT_FALSE(paragraphs[0].page_break);
    // The first piece belongs to the page before the break, so it is marked as body text and
    // carries no style. The heading style goes with the last piece.
    EXPECT_TRUE(paragraphs[0].body_only);
    EXPECT_EQ(paragraphs[0].style, std::nullopt);
    EXPECT_EQ(paragraphs[1].text, "after");
    EXPECT_TRUE(paragraphs[1].page_break);
    EXPECT_FALSE(paragraphs[1].body_only);
    EXPECT_EQ(paragraphs[2].text, "last");
    EXPECT_TRUE(paragraphs[2].page_break);
    EXPECT_EQ(paragraphs[2].style, "Heading1");
    EXPECT_FALSE(paragraphs[2].body_only);
}

TEST_F(DocxTest, TextBeforeAPageBreakStaysInTheSceneItEnds) {
    auto result = parse_body(word_paragraph({"Opening."}) +
                             "<w:p><w:r><w:t>Chapter 3 was the hardest to write.</w:t>"
                             "<w:br w:type=\"page\"/></w:r></w:p>" +
                             word_paragraph({"Next page."}));
    ASSERT_FALSE(result.is_error()) << result.error();
    const auto& scenes = result.value().scenes;
    ASSERT_EQ(scenes.size(), 2u);
    // The sentence starts like a chapter heading, but it stands before the break in its paragraph.
    // It is therefore added to the open scene as text, and the scene gets no title from it.
    EXPECT_EQ(scenes[0].content, "Opening.\nChapter 3 was the hardest to write.");
    EXPECT_EQ(scenes[0].title, std::nullopt);
    EXPECT_EQ(scenes[0].chapter_number, 1u);
    EXPECT_EQ(scenes[1].content, "Next page.");
    // There is no heading in this document, so the page break alone moves the count on to chapter
    // 2.
    EXPECT_EQ(scenes[1].chapter_number, 2u);
}

TEST_F(DocxTest, MovedTextAndRubyReadingsAreReadOnce) {
    // The whole text is compared, so a passage read twice fails just as one that is missing. In
    // the first case the tab and line break inside the moved run have to go with its words. In the
    // second, the empty w:moveFrom marks just the paragraph mark, and the runs after it must still
    // be read.
    struct Case {
        std::string body;
        std::string text;
    } cases[] = {
        // Text moved with tracked changes stands at its old and its new place.
        {"<w:p><w:moveFrom w:id=\"1\" w:author=\"A\"><w:r><w:t>Moved away.</w:t><w:tab/>"
         "<w:br/></w:r></w:moveFrom><w:r><w:t>Stays.</w:t></w:r></w:p>"
         "<w:p><w:moveToRangeStart w:id=\"2\" w:name=\"m\"/><w:moveTo w:id=\"3\">"
         "<w:r><w:t>Moved away.</w:t></w:r></w:moveTo><w:moveToRangeEnd w:id=\"2\"/></w:p>",
         "Stays.\nMoved away."},
        // A moved paragraph mark and a deleted run; an insertion is read.
        {"<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"4\"/></w:rPr></w:pPr><w:r><w:t>Kept </w:t></w:r>"
         "<w:del w:id=\"5\"><w:r><w:delText>gone </w:delText></w:r></w:del>"
         "<w:ins w:id=\"6\"><w:r><w:t>added</w:t></w:r></w:ins></w:p>",
         "Kept added"},
        // Ruby: the reading above the base text is left out.
        {"<w:p><w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"distributeSpace\"/></w:rubyPr>"
         "<w:rt><w:r><w:t>\u3068\u3046\u304d\u3087\u3046</w:t></w:r></w:rt><w:rubyBase><w:r>"
         "<w:t>\u6771\u4eac</w:t></w:r></w:rubyBase></w:ruby></w:r><w:r><w:t>\u3078</w:t></w:r>"
         "</w:p>",
         "\u6771\u4eac\u3078"},
    };
    for (const auto& c : cases) {
        auto result = parse_body(c.body);
        ASSERT_FALSE(result.is_error()) << result.error();
        EXPECT_EQ(result.value().full_text, c.text);
    }
    // A page break inside moved-away text breaks nothing.
    EXPECT_EQ(scene_contents("<w:p><w:r><w:t>One</w:t></w:r><w:moveFrom><w:r>"
                             "<w:br w:type=\"page\"/></w:r></w:moveFrom></w:p>" +
                             word_paragraph({"Two"})),
              std::vector<std::string>{"One\nTwo"});
}

// w:pPrChange keeps the former properties in a second w:pPr, which comes after the current style.
// A reader that took the last w:pStyle would see "Normal", and "Prologue" would end up in the
// content instead of the title.
TEST_F(DocxTest, TrackedStyleChangeKeepsTheCurrentStyle) {
    auto result = parse_body(
        "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:pPrChange w:id=\"1\" w:author=\"A\">"
        "<w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr></w:pPrChange></w:pPr><w:r><w:t>Prologue"
        "</w:t></w:r></w:p>" +
        word_paragraph({"Dawn."}));
    ASSERT_FALSE(result.is_error()) << result.error();
    ASSERT_EQ(result.value().scenes.size(), 1u);
    EXPECT_EQ(result.value().scenes[0].title, "Prologue");
    EXPECT_EQ(result.value().scenes[0].chapter_number, 1u);
}

// One paragraph is empty and the other holds three spaces. Neither adds text, yet the book still
// gets one scene, so code that looks at the first scene of a parsed document finds one.
TEST_F(DocxTest, DocumentWithoutTextGivesOneEmptyScene) {
    auto result = parse_body("<w:p/><w:p><w:r><w:t>   </w:t></w:r></w:p>");
    ASSERT_FALSE(result.is_error()) << result.error();
    ASSERT_EQ(result.value().scenes.size(), 1u);
    EXPECT_EQ(result.value().scenes[0].content, "");
    EXPECT_EQ(result.value().scenes[0].word_count, 0u);
    EXPECT_EQ(result.value().full_text, "");
}

}  // namespace
}  // namespace quorvel::parser
