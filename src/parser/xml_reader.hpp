// A push parser over expat that delivers the events the source readers need.
//
// Text between two pieces of markup arrives as one on_text call, however expat splits it (it
// splits at references and line breaks), and is passed untouched: callers trim when they need
// to. CDATA sections, comments and processing instructions deliver nothing. A document type
// declaration with an internal subset or an entity declaration is refused, so no entity can
// expand into the text or reach outside the file; a bare declaration is ignored. A reference to
// an entity that is not defined is an error, with or without a declaration.
//
// Elements nested deeper than MAX_ELEMENT_DEPTH end the parse, so a small hostile file cannot
// make the parser (or a handler's stack) grow without bound; a handler may end it too, with a
// text of its own, through refuse().
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.hpp"

struct XML_ParserStruct;

namespace quorvel::parser {

inline constexpr std::size_t MAX_ELEMENT_DEPTH = 10000;

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes` is expat's null-terminated name/value array. `empty` is true for a
    // self-closing element, whose on_end follows at once with `empty` true as well.
    virtual void on_start(std::string_view name, const char** attributes, bool empty) = 0;
    virtual void on_end(std::string_view name, bool empty) = 0;
    virtual void on_text(std::string_view text) = 0;

protected:
    // Ends the parse after the current event: the reader fails with `text`.
    void refuse(std::string text) {
        if (!m_refusal)
            m_refusal = std::move(text);
    }

private:
    friend class XmlReader;
    std::optional<std::string> m_refusal;
};

class XmlReader {
public:
    explicit XmlReader(XmlHandler& handler);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Parses the next piece of the document; `last` marks its final piece.
    Result<void> feed(std::string_view data, bool last);

private:
    struct Free {
        void operator()(XML_ParserStruct* parser) const;
    };
    static void on_start_element(void* self, const char* name, const char** attributes);
    static void on_end_element(void* self, const char* name);
    static void on_characters(void* self, const char* data, int length);
    static void on_cdata_start(void* self);
    static void on_cdata_end(void* self);
    static void on_doctype(void* self, const char* name, const char* system_id,
                           const char* public_id, int has_internal_subset);
    static void on_entity(void* self, const char* name, int is_parameter, const char* value,
                          int length, const char* base, const char* system_id,
                          const char* public_id, const char* notation);
    static void on_skipped_entity(void* self, const char* name, int is_parameter);
    static void on_other(void* self, const char* a, const char* b);
    void flush_text();
    void refuse(std::string text);
    // Stops the parse when the handler refused the document.
    void check_handler();

    XmlHandler& m_handler;
    std::unique_ptr<XML_ParserStruct, Free> m_parser;
    std::string m_text;
    bool m_in_cdata = false;
    std::size_t m_depth = 0;
    std::optional<std::string> m_refusal;
};

// The part of a qualified name after its last ":".
std::string_view local_name(std::string_view name);

// The value of the attribute with exactly the qualified name `name`.
std::optional<std::string_view> xml_attribute(const char** attributes, std::string_view name);

}  // namespace quorvel::parser
