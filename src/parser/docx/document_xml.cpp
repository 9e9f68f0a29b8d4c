#include "parser/docx/document_xml.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <cstring>
#include <memory>
#include <vector>

#include "parser/source_file.hpp"

namespace quorvel::parser {

namespace {

constexpr std::string_view MEMBER = "word/document.xml";

struct FreeArchive {
    void operator()(archive* handle) const { archive_read_free(handle); }
};

// libarchive converts member names through the thread's locale; in the C locale a non-ASCII
// name comes back as NULL with a warning. A UTF-8 locale for this thread only keeps every name
// readable without touching the rest of the process.
class Utf8LocaleScope {
public:
    Utf8LocaleScope() : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~Utf8LocaleScope() {
        if (m_locale) {
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t m_locale;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};

std::string archive_text(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "unknown ZIP error";
}

}  // namespace

Result<void> read_document_xml(const std::string& path,
                               const std::function<Result<void>(std::string_view)>& sink) {
    FileDescriptor file = TRY(open_regular_file(path));
    Utf8LocaleScope utf8;
    std::unique_ptr<archive, FreeArchive> zip(archive_read_new());
    if (!zip)
        return Error("Could not read the Word document: out of memory");
    // The seekable reader trusts the central directory, as Word and every office suite do;
    // the streaming reader would also see deleted or shadowed local entries.
    archive_read_support_format_zip_seekable(zip.get());
    if (archive_read_open_fd(zip.get(), file.get(), 65536) != ARCHIVE_OK)
        return Error("Could not read the Word document: " + archive_text(zip.get()));

    for (;;) {
        archive_entry* entry = nullptr;
        int status = archive_read_next_header(zip.get(), &entry);
        if (status == ARCHIVE_EOF)
            return Error("word/document.xml not found: the archive has no such member");
        if (status < ARCHIVE_WARN)
            return Error("word/document.xml not found: " + archive_text(zip.get()));
        const char* name = archive_entry_pathname_utf8(entry);
        if (!name)
            name = archive_entry_pathname(entry);
        if (name && MEMBER == name)
            break;
    }

    std::vector<char> buffer(256 * 1024);
    uint64_t total = 0;
    for (;;) {
        la_ssize_t got = archive_read_data(zip.get(), buffer.data(), buffer.size());
        if (got < 0)
            return Error("Could not read word/document.xml: " + archive_text(zip.get()));
        if (got == 0)
            break;
        // Count what is decompressed: the sizes in the headers may lie.
        total += static_cast<uint64_t>(got);
        if (total > MAX_SOURCE_BYTES)
            return Error(too_large_text(MEMBER));
        TRY(sink(std::string_view(buffer.data(), static_cast<std::size_t>(got))));
    }
    return {};
}

}  // namespace quorvel::parser
