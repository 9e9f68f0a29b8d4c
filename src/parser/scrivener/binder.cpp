/*
 * Turns the project file's XML into a flat list of binder items plus the author, using callbacks
 * from a push-style reader. Start tags create items and set flags, text is routed by those flags,
 * and end tags undo them. The nesting of the XML survives as parent ids, taken from a stack of the
 * items still open. Author tracking runs beside this and does not depend on the items. The result
 * is taken out once, after the whole input has been fed without error.
 */
#include "parser/scrivener/binder.hpp"

#include "parser/xml_reader.hpp"
#include "text/white_space.hpp"

namespace quorvel::parser {

namespace {

bool is_xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim_xml_space(std::string_view text) {
    while (!text.empty() && is_xml_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_xml_space(text.back()))
        text.remove_suffix(1);
    return text;
}

class BinderHandler final : public XmlHandler {
public:
    explicit BinderHandler(std::string_view id_attribute) : m_id_attribute(id_attribute) {}

    void on_start(std::string_view name, const char** attributes, bool empty) override {
        // While inside the author, each start tag raises the depth and each end tag lowers it, so
        // text in nested elements still counts as the author's. For an Author holding one child
        // the depth goes 1, 2, 1, 0, and 0 moves the state to Done, from which no later Author can
        // restart it.
        if (m_author_state == AuthorState::Inside)
            ++m_author_depth;
        else if (m_author_state == AuthorState::Before && name == "Author") {
            m_author_state = AuthorState::Inside;
            m_author_depth = 1;
        }
        if (name == "BinderItem") {
            // A self-closing item has neither title nor children: it is not an item.
            if (empty)
                return;
            // The check comes before the push: with 256 items open, a 257th nested one is refused.
            if (m_stack.size() == MAX_OPEN_BINDER_ITEMS) {
                refuse("XML error: binder items are nested more than " +
                       std::to_string(MAX_OPEN_BINDER_ITEMS) + " levels deep");
                return;
            }
            BinderItem item;
            item.id = std::string(xml_attribute(attributes, m_id_attribute).value_or(""));
            item.item_type = std::string(xml_attribute(attributes, "Type").value_or(""));
            // The parent is read before this item's own id is pushed; the other way round the item
            // would become its own parent.
            if (!m_stack.empty())
                item.parent_id = m_stack.back();
            // The id is copied to the stack before the item is moved from on the next line.
            m_stack.push_back(item.id);
            m_binder.items.push_back(std::move(item));
        } else if (name == "Title" && !m_stack.empty()) {
            m_in_title = true;
        } else if (name == "Synopsis" && !m_stack.empty()) {
            m_in_synopsis = true;
        }
    }

    void on_end(std::string_view name, bool empty) override {
        if (m_author_state == AuthorState::Inside && --m_author_depth == 0)
            m_author_state = AuthorState::Done;
        if (name == "BinderItem") {
            // A self-closing item was never pushed, so popping for it would drop its parent from
            // the stack.
            if (!empty && !m_stack.empty())
                m_stack.pop_back();
        } else if (name == "Title") {
            m_in_title = false;
        } else if (name == "Synopsis") {
            m_in_synopsis = false;
        }
    }

    void on_text(std::string_view raw) override {
        std::string_view text = trim_xml_space(raw);
        if (text.empty())
            return;
        if (m_author_state == AuthorState::Inside)
            m_author += text;
        if (m_binder.items.empty())
            return;
        // Text goes to the item started last, which is the open one as long as its Title and
        // Synopsis come before its children.
        BinderItem& item = m_binder.items.back();
        if (m_in_title)
            item.title += text;
        else if (m_in_synopsis)
            (item.synopsis ? *item.synopsis : item.synopsis.emplace()).append(text);
    }

    ScrivenerBinder finish() {
        // An author that is blank after trimming leaves the field absent rather than empty.
        std::string_view author = text::trim(m_author);
        if (!author.empty())
            m_binder.author = std::string(author);
        // A member is not moved implicitly on return. This empties the handler, so call it once.
        return std::move(m_binder);
    }

private:
    enum class AuthorState { Before, Inside, Done };

    std::string_view m_id_attribute;
    ScrivenerBinder m_binder;
    std::vector<std::string> m_stack;
    bool m_in_title = false;
    bool m_in_synopsis = false;
    AuthorState m_author_state = AuthorState::Before;
    int m_author_depth = 0;
    std::string m_author;
};

}  // namespace

Result<ScrivenerBinder> read_scrivener_binder(std::string_view xml, std::string_view id_attribute) {
    BinderHandler handler(id_attribute);
    XmlReader reader(handler);
    TRY(reader.feed(xml, true));
    return handler.finish();
}

}  // namespace quorvel::parser
