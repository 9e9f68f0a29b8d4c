// Language detection through libexttextcat's n-gram fingerprints.
//
// The classifier is built once, from a configuration file of our own that names only the ten
// languages the cloud services understand (Debian's simplified and traditional Chinese
// fingerprints both answer "zh"). Its answer buffer belongs to the handle, so each handle is used
// under a mutex and the answer is copied out before the lock is released.
//
// Classical Chinese often scores closest to the Japanese fingerprint. Japanese prose always holds
// kana, so a Japanese answer for a sample without any is replaced by the best of the others: a
// second classifier without the Japanese fingerprint gives exactly that.
#include "text/language.hpp"

#include <textcat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "text/white_space.hpp"

#ifndef QUORVEL_TEXTCAT_DIR
#define QUORVEL_TEXTCAT_DIR "/usr/share/libexttextcat"
#endif

namespace quorvel::text {
namespace {

constexpr std::size_t SAMPLE_CHARS = 2000;

struct Fingerprint {
    const char* file;
    const char* code;
};

constexpr Fingerprint FINGERPRINTS[] = {
    {"en.lm", "en"}, {"es.lm", "es"}, {"fr.lm", "fr"},      {"de.lm", "de"},
    {"pt.lm", "pt"}, {"it.lm", "it"}, {"ru.lm", "ru"},      {"zh-Hans.lm", "zh"},
    {"ja.lm", "ja"}, {"ko.lm", "ko"}, {"zh-Hant.lm", "zh"},
};

struct TextcatCloser {
    void operator()(void* handle) const { textcat_Done(handle); }
};
using TextcatHandle = std::unique_ptr<void, TextcatCloser>;

enum class WithJapanese { Yes, No };

// Writes the configuration to a private temporary file, since the library reads only files.
TextcatHandle open_classifier(WithJapanese japanese) {
    std::string conf = (std::filesystem::temp_directory_path() / "quorvel-textcat-XXXXXX").string();
    int fd = mkstemp(conf.data());
    if (fd < 0) {
        std::perror("language detection: cannot create the fingerprint list");
        return nullptr;
    }
    close(fd);
    {
        std::ofstream out(conf, std::ios::trunc);
        for (const auto& fingerprint : FINGERPRINTS) {
            if (japanese == WithJapanese::No && std::string_view(fingerprint.code) == "ja")
                continue;
            out << fingerprint.file << ' ' << fingerprint.code << '\n';
        }
    }
    TextcatHandle handle(special_textcat_Init(conf.c_str(), QUORVEL_TEXTCAT_DIR "/"));
    std::remove(conf.c_str());
    if (!handle) {
        std::fprintf(stderr, "language detection: cannot load the fingerprints in %s\n",
                     QUORVEL_TEXTCAT_DIR);
        return nullptr;
    }
    textcat_SetProperty(handle.get(), TCPROP_UTF8AWARE, TC_TRUE);
    return handle;
}

class Classifier {
public:
    explicit Classifier(WithJapanese japanese) : m_handle(open_classifier(japanese)) {}

    // The best language's code, or nothing when the classifier gives none.
    std::optional<std::string> best(std::string_view sample) {
        std::lock_guard lock(m_mutex);
        if (!m_handle)
            return std::nullopt;
        const char* answer = textcat_Classify(m_handle.get(), sample.data(), sample.size());
        // The answer is "[xx][yy]...", best first, or a word such as UNKNOWN or SHORT.
        if (!answer || answer[0] != '[')
            return std::nullopt;
        std::string_view text(answer);
        auto end = text.find(']');
        if (end == std::string_view::npos || end < 2)
            return std::nullopt;
        return std::string(text.substr(1, end - 1));
    }

private:
    std::mutex m_mutex;
    TextcatHandle m_handle;
};

Classifier& all_languages() {
    static Classifier classifier(WithJapanese::Yes);
    return classifier;
}

Classifier& without_japanese() {
    static Classifier classifier(WithJapanese::No);
    return classifier;
}

bool holds_kana(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length;
        char32_t c = decode_utf8(text, pos, length);
        // Hiragana, katakana, katakana phonetic extensions and half-width katakana.
        if ((c >= 0x3041 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
            (c >= 0xFF66 && c <= 0xFF9D))
            return true;
        pos += length;
    }
    return false;
}

}  // namespace

std::optional<std::string> detect_language_code(std::string_view full_text) {
    std::string_view sample = full_text.substr(0, prefix_bytes(full_text, SAMPLE_CHARS));
    if (trim(sample).empty())
        return std::nullopt;
    auto code = all_languages().best(sample);
    if (code && *code == "ja" && !holds_kana(sample))
        code = without_japanese().best(sample);
    return code;
}

}  // namespace quorvel::text
