// Language detection through libexttextcat's n-gram fingerprints.
//
// The classifier is built once, from a configuration file of our own that names only the ten
// languages the cloud services understand (Debian's simplified and traditional Chinese
// fingerprints both answer "zh"). Its answer buffer belongs to the handle, so each handle is used
// under a mutex and the answer is copied out before the lock is released.
//
// Chinese, Japanese and Korean are told apart by their scripts, which the n-gram fingerprints do
// poorly (a few Latin letters in Chinese prose can make the detector give up). When at least half
// of the sample's letters are Han, kana or Hangul, the script decides: any kana is Japanese, else
// any Hangul is Korean, else Chinese. Other samples go to the detector with the letters of every
// script but the most frequent one left out, so quoted words in another alphabet do not pull it
// off course.
//
// Classical Chinese often scores closest to the Japanese fingerprint. Japanese prose always holds
// kana, so a Japanese answer for a sample without any is replaced by the best of the others: a
// second classifier without the Japanese fingerprint gives exactly that.
#include "text/language.hpp"

#include <textcat.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"
#include "util/file_descriptor.hpp"
#include "util/os_error.hpp"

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
    if (!FileDescriptor(mkstemp(conf.data())).is_open()) {
        std::fprintf(stderr, "language detection: cannot create the fingerprint list: %s\n",
                     os_error_text(errno).c_str());
        return nullptr;
    }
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

// The script of a letter, or nothing for letters shared by several scripts.
std::optional<UScriptCode> script_of_letter(char32_t c) {
    if (!is_alphabetic(c))
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
        script == USCRIPT_UNKNOWN)
        return std::nullopt;
    return script;
}

struct ScriptCounts {
    std::vector<std::size_t> letters = std::vector<std::size_t>(
        static_cast<std::size_t>(u_getIntPropertyMaxValue(UCHAR_SCRIPT)) + 1, 0);
    std::size_t total = 0;

    std::size_t of(UScriptCode script) const { return letters[script]; }

    UScriptCode most_frequent() const {
        std::size_t best = 0;
        for (std::size_t script = 1; script < letters.size(); ++script) {
            if (letters[script] > letters[best])
                best = script;
        }
        return static_cast<UScriptCode>(best);
    }
};

ScriptCounts count_scripts(std::string_view sample) {
    ScriptCounts counts;
    for (std::size_t pos = 0; pos < sample.size();) {
        std::size_t length;
        if (auto script = script_of_letter(decode_utf8(sample, pos, length))) {
            ++counts.letters[*script];
            ++counts.total;
        }
        pos += length;
    }
    return counts;
}

// The language the script gives, when Han, kana and Hangul make at least half of the letters.
std::optional<std::string> east_asian_by_script(const ScriptCounts& counts) {
    std::size_t kana = counts.of(USCRIPT_HIRAGANA) + counts.of(USCRIPT_KATAKANA);
    std::size_t hangul = counts.of(USCRIPT_HANGUL);
    std::size_t east_asian = counts.of(USCRIPT_HAN) + kana + hangul;
    if (counts.total == 0 || 2 * east_asian < counts.total)
        return std::nullopt;
    if (kana > 0)
        return "ja";
    if (hangul > 0)
        return "ko";
    return "zh";
}

std::string letters_of_one_script(std::string_view sample, UScriptCode keep) {
    std::string kept;
    kept.reserve(sample.size());
    for (std::size_t pos = 0; pos < sample.size();) {
        std::size_t length;
        auto script = script_of_letter(decode_utf8(sample, pos, length));
        if (!script || *script == keep)
            kept.append(sample.substr(pos, length));
        pos += length;
    }
    return kept;
}

}  // namespace

std::optional<std::string> detect_language_code(std::string_view full_text) {
    std::string_view sample = full_text.substr(0, prefix_bytes(full_text, SAMPLE_CHARS));
    if (trim(sample).empty())
        return std::nullopt;
    ScriptCounts counts = count_scripts(sample);
    if (auto code = east_asian_by_script(counts))
        return code;
    std::string kept = counts.total > 0 ? letters_of_one_script(sample, counts.most_frequent())
                                        : std::string(sample);
    auto code = all_languages().best(kept);
    if (code && *code == "ja" && !holds_kana(kept))
        code = without_japanese().best(kept);
    return code;
}

}  // namespace quorvel::text
