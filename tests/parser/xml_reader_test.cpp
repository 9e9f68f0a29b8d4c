/*
 * Runs short documents through XmlReader and compares the handler calls, which the recorder joins
 * into one string, with the string expected for that input. feed takes a chunk plus a flag that
 * says whether it is the last one, and a parse failure comes back as an error result. The recorder
 * only appends, so each document gets a recorder and reader of its own. The name and attribute
 * helpers are checked directly, without a parse.
 */
#include <gtest/gtest.h>

#include "parser/xml_reader.hpp"

namespace quorvel::parser {
namespace {

// Records events as "<name>", "<name/>", "</name>", "</name/>" and "[text]".
class Recorder final : public XmlHandler {
public:
    // The attributes are dropped here, so the case with x="/" and y='a/' shows only that a slash
    // inside quotes does not make the element self-closing.
    void on_start(std::string_view name, const char**, bool empty) override {
        events += "<" + std::string(name) + (empty ? "/>" : ">");
    }
    void on_end(std::string_view name, bool empty) override {
        events += "</" + std::string(name) + (empty ? "/>" : ">");
    }
    void on_text(std::string_view text) override { events += "[" + std::string(text) + "]"; }

    std::string events;
};

TEST(XmlReader, DeliversJoinedTextAndMarksSelfClosingElements) {
    struct Case {
        std::string xml;
        std::string events;
    } cases[] = {
        {"<a>x &amp; y\n z</a>", "<a>[x & y\n z]</a>"},
        {"<a><b/><c></c></a>", "<a><b/></b/><c></c></a>"},
        {"<a>one<!-- note -->two<?pi data?>three</a>", "<a>[one][two][three]</a>"},
        {"<a>keep<![CDATA[drop]]>keep</a>", "<a>[keep][keep]</a>"},
        {"<a x=\"/\" y='a/'>t</a>", "<a>[t]</a>"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\xC3\xA9</a>",
         "<a>[\xC3\xA9]</a>"},
    };
    // An entity and a newline leave a text run whole, while a comment or a processing instruction
    // cuts it: "one", "two" and "three" arrive as three calls. CDATA content is dropped and also
    // cuts the run. In the last case the UTF-8 byte order mark wins over the declared
    // windows-1252, so the two bytes of the accented letter come through unchanged.
    for (const auto& c : cases) {
        Recorder recorder;
        XmlReader reader(recorder);
        auto result = reader.feed(c.xml, true);
        ASSERT_FALSE(result.is_error()) << c.xml << ": " << result.error();
        EXPECT_EQ(recorder.events, c.events) << c.xml;
    }
}

TEST(XmlReader, TextSplitAcrossFeedsArrivesWhole) {
    Recorder recorder;
    XmlReader reader(recorder);
    // The first cut falls inside the text and the second inside the end tag. Passing text on at
    // each feed would record "[har][bour]".
    ASSERT_FALSE(reader.feed("<a>har", false).is_error());
    ASSERT_FALSE(reader.feed("bour</", false).is_error());
    ASSERT_FALSE(reader.feed("a>", true).is_error());
    EXPECT_EQ(recorder.events, "<a>[harbour]</a>");
}

TEST(XmlReader, RefusesEntityDeclarationsButNotABareDoctype) {
    for (std::string xml : {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "<!DOCTYPE a []><a/>",
                            "<!DOCTYPE a [<!ENTITY % p SYSTEM \"http://example.invalid/\">]><a/>",
                            "<!DOCTYPE a SYSTEM \"a.dtd\"><a>&x;</a>"}) {
        Recorder recorder;
        XmlReader reader(recorder);
        auto result = reader.feed(xml, true);
        ASSERT_TRUE(result.is_error()) << xml;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(result.error().rfind("XML error", 0), 0u) << result.error();
        // An expanded &e; would show up as "[x]". Element events from before the error may still
        // be recorded, so the string is not expected to be empty.
        EXPECT_EQ(recorder.events.find("x"), std::string::npos);
    }
    Recorder recorder;
    XmlReader reader(recorder);
    // The same external doctype was refused above only because its document uses the undeclared
    // &x;.
    EXPECT_FALSE(reader.feed("<!DOCTYPE a SYSTEM \"a.dtd\"><a>ok</a>", true).is_error());
    EXPECT_EQ(recorder.events, "<a>[ok]</a>");
}

TEST(XmlReader, NamesAndAttributes) {
    EXPECT_EQ(local_name("w:p"), "p");
    EXPECT_EQ(local_name("a:b:c"), "c");
    EXPECT_EQ(local_name("p"), "p");
    // Names and values alternate, and a null pointer in a name's place ends the list. Lookup
    // compares the whole name, prefix included, so "val" must skip "w:val" and find "other".
    const char* attributes[] = {"w:val", "Heading1", "val", "other", nullptr};
    EXPECT_EQ(xml_attribute(attributes, "w:val"), "Heading1");
    EXPECT_EQ(xml_attribute(attributes, "val"), "other");
    EXPECT_EQ(xml_attribute(attributes, "w:type"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::parser
