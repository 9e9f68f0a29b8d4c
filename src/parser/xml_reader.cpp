/*
 * Turns expat's callbacks into handler events. feed() passes bytes to XML_Parse, which calls the
 * static functions here with the reader as user data; character data gathers in m_text until the
 * next markup flushes it to the handler. The first refusal, from the reader or from the handler,
 * is kept in m_refusal, stops expat and becomes the error feed() returns. Because expat can still
 * make a callback after a stop, the element and text paths test m_refusal before they call the
 * handler.
 */
#include "parser/xml_reader.hpp"

#include <expat.h>

#include <climits>

namespace quorvel::parser {

void XmlReader::Free::operator()(XML_Parser parser) const {
    XML_ParserFree(parser);
}

XmlReader::XmlReader(XmlHandler& handler) : m_handler(handler) {
    // The encoding is fixed: sources are UTF-8 whatever their declaration claims.
    m_parser.reset(XML_ParserCreate("UTF-8"));
    XML_Parser parser = m_parser.get();
    // Expat returns null when it cannot allocate. No callbacks are set then, and feed() reports
    // the failure, since a constructor has no result to return.
    if (!parser)
        return;
    // Expat keeps this pointer for its callbacks, so the reader has to stay at one address.
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, on_start_element, on_end_element);
    XML_SetCharacterDataHandler(parser, on_characters);
    XML_SetCdataSectionHandler(parser, on_cdata_start, on_cdata_end);
    XML_SetStartDoctypeDeclHandler(parser, on_doctype);
    XML_SetEntityDeclHandler(parser, on_entity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Behind an external DTD expat would drop an undefined reference silently.
    XML_SetSkippedEntityHandler(parser, on_skipped_entity);
    XML_SetProcessingInstructionHandler(parser, on_other);
    XML_SetCommentHandler(
        parser, [](void* self, const char*) { static_cast<XmlReader*>(self)->flush_text(); });
}

XmlReader::~XmlReader() = default;

void XmlReader::flush_text() {
    if (m_text.empty() || m_refusal)
        return;
    // The handler gets a view into m_text that the next line clears, so it must copy what it wants
    // to keep.
    m_handler.on_text(m_text);
    m_text.clear();
    check_handler();
}

// Called after each handler event, so a refusal made inside the event stops the parse before the
// next one.
void XmlReader::check_handler() {
    if (m_handler.m_refusal)
        refuse(*m_handler.m_refusal);
}

void XmlReader::refuse(std::string text) {
    // The first reason wins; a later refusal cannot replace it.
    if (!m_refusal)
        m_refusal = std::move(text);
    // XML_FALSE makes the stop final: XML_Parse returns an error and cannot be resumed.
    XML_StopParser(m_parser.get(), XML_FALSE);
}

void XmlReader::on_start_element(void* user, const char* name, const char** attributes) {
    auto* self = static_cast<XmlReader*>(user);
    self->flush_text();
    if (self->m_refusal)
        return;
    // The root element has depth 1, so level 10000 is still delivered and level 10001 is refused
    // before the handler sees it.
    if (++self->m_depth > MAX_ELEMENT_DEPTH) {
        self->refuse("XML error: elements are nested more than " +
                     std::to_string(MAX_ELEMENT_DEPTH) + " levels deep");
        return;
    }
    // Expat does not say whether a start tag closes itself, so the tag's raw bytes are looked up
    // in its input buffer. For <br/> the count is 5 and the byte at offset + 3 is "/"; for <br> it
    // is "r". Without a usable buffer, empty stays false.
    bool empty = false;
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(self->m_parser.get(), &offset, &size);
    int count = XML_GetCurrentByteCount(self->m_parser.get());
    if (context && count >= 2 && offset + count <= size)
        empty = context[offset + count - 2] == '/';
    self->m_handler.on_start(name, attributes, empty);
    self->check_handler();
}

void XmlReader::on_end_element(void* user, const char* name) {
    auto* self = static_cast<XmlReader*>(user);
    self->flush_text();
    if (self->m_refusal)
        return;
    --self->m_depth;
    // Expat reports no bytes for the end of a self-closing element.
    self->m_handler.on_end(name, XML_GetCurrentByteCount(self->m_parser.get()) == 0);
    self->check_handler();
}

void XmlReader::on_characters(void* user, const char* data, int length) {
    auto* self = static_cast<XmlReader*>(user);
    if (!self->m_in_cdata)
        self->m_text.append(data, static_cast<std::size_t>(length));
}

void XmlReader::on_cdata_start(void* user) {
    auto* self = static_cast<XmlReader*>(user);
    // Text before the section goes out now, so "a", a CDATA section and "c" arrive as two texts,
    // not as "ac".
    self->flush_text();
    self->m_in_cdata = true;
}

void XmlReader::on_cdata_end(void* user) {
    static_cast<XmlReader*>(user)->m_in_cdata = false;
}

void XmlReader::on_doctype(void* user, const char*, const char*, const char*,
                           int has_internal_subset) {
    if (has_internal_subset)
        static_cast<XmlReader*>(user)->refuse(
            "XML error: document type declarations with an internal subset are not supported");
}

void XmlReader::on_entity(void* user, const char*, int, const char*, int, const char*, const char*,
                          const char*, const char*) {
    static_cast<XmlReader*>(user)->refuse("XML error: entity declarations are not supported");
}

void XmlReader::on_skipped_entity(void* user, const char* name, int) {
    static_cast<XmlReader*>(user)->refuse(std::string("XML error: undefined entity &") + name +
                                          ";");
}

void XmlReader::on_other(void* user, const char*, const char*) {
    static_cast<XmlReader*>(user)->flush_text();
}

Result<void> XmlReader::feed(std::string_view data, bool last) {
    XML_Parser parser = m_parser.get();
    if (!parser)
        return Error("XML error: out of memory");
    // With last set, the loop runs even on empty data, because expat reports an unfinished
    // document only on its final call.
    while (!data.empty() || last) {
        // XML_Parse takes an int length. 3 GiB goes in as 2147483647 bytes and then 1073741825,
        // and only the second can be final.
        std::size_t piece = data.size() < INT_MAX ? data.size() : INT_MAX;
        bool final_piece = last && piece == data.size();
        if (XML_Parse(parser, data.data(), static_cast<int>(piece), final_piece) != XML_STATUS_OK) {
            // After a refusal expat's own code says just that parsing was aborted, so the stored
            // text comes first.
            if (m_refusal)
                return Error(*m_refusal);
            return Error("XML error at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                         ", column " + std::to_string(XML_GetCurrentColumnNumber(parser)) + ": " +
                         XML_ErrorString(XML_GetErrorCode(parser)));
        }
        data.remove_prefix(piece);
        // The data is empty by now but last still holds; without the break a finished document
        // would be parsed again.
        if (final_piece)
            break;
    }
    return {};
}

std::string_view local_name(std::string_view name) {
    std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::string_view> xml_attribute(const char** attributes, std::string_view name) {
    // Names and values alternate, hence the step of two. The view returned points into expat's
    // memory and is valid only during the callback.
    for (; attributes && attributes[0]; attributes += 2) {
        if (name == attributes[0])
            return std::string_view(attributes[1]);
    }
    return std::nullopt;
}

}  // namespace quorvel::parser
