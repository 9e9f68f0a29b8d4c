#include "parser/docx/document_xml.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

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

// Word keeps an encrypted document, and wrote the old .doc format, in an OLE compound file.
constexpr unsigned char COMPOUND_FILE_SIGNATURE[] = {0xD0, 0xCF, 0x11, 0xE0};

Result<bool> is_compound_file(const FileDescriptor& file, const std::string& path) {
    unsigned char head[sizeof COMPOUND_FILE_SIGNATURE];
    // pread leaves the offset where the ZIP reader starts.
    ssize_t got = ::pread(file.get(), head, sizeof head, 0);
    if (got < 0)
        return Error(path_error_text(path, errno));
    return got == static_cast<ssize_t>(sizeof head) &&
           std::memcmp(head, COMPOUND_FILE_SIGNATURE, sizeof head) == 0;
}

std::string archive_text(archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? text : "unknown ZIP error";
}

}  // namespace

Result<void> read_document_xml(const std::string& path,
                               const std::function<Result<void>(std::string_view)>& sink) {
    FileDescriptor file = TRY(open_regular_file(path));
    if (TRY(is_compound_file(file, path)))
        return Error(PROTECTED_OR_OLD_WORD_TEXT);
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

    // Blocks come straight from libarchive's own buffer: the XML parser copies what it keeps.
    int64_t total = 0;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        int status = archive_read_data_block(zip.get(), &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN)
            return Error("Could not read word/document.xml: " + archive_text(zip.get()));
        // A ZIP member has no holes; anything else is not a member this reader understands.
        if (offset != total)
            return Error("Could not read word/document.xml: unexpected gap in the member");
        // Count what is decompressed: the sizes in the headers may lie.
        total += static_cast<int64_t>(size);
        if (static_cast<uint64_t>(total) > MAX_SOURCE_BYTES)
            return Error(too_large_text(MEMBER));
        TRY(sink(std::string_view(static_cast<const char*>(block), size)));
    }
    return {};
}

}  // namespace quorvel::parser
