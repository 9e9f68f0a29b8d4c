// Build tool: turns every file of the built front end into a C++ source holding the embedded
// asset table (Brotli-compressed bytes sorted by path, plus the 'sha256-…' hashes of the page's
// inline scripts).
//
//     embed_assets <dist folder> <output .cpp> <function name> <cache folder>
//
// Each compressed file is kept in the cache folder under the hash of its bytes and the quality, so
// an unchanged file is compressed once, not at every build of the page.
#include <brotli/encode.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "util/base64.hpp"
#include "util/sha256.hpp"

namespace fs = std::filesystem;

namespace {

struct File {
    std::string key;  // "/" + the path inside the dist folder
    std::string plain;
    int quality = 0;
    std::string compressed;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

// Per type, the quality whose size is within a few percent of the maximum's. Formats that are
// compressed already gain nothing and are stored (quality 0 leaves them a few bytes longer);
// TrueType outlines lose 7-10 % below the maximum; CFF fonts, scripts and text lose 1-3 % at 10,
// in half the time.
int quality_for(const fs::path& path) {
    std::string extension = path.extension().string();
    for (std::string_view stored : {".woff2", ".woff", ".png", ".jpg", ".jpeg", ".webp", ".gif"})
        if (extension == stored)
            return 0;
    return extension == ".ttf" ? BROTLI_MAX_QUALITY : 10;
}

std::string compress(const std::string& plain, int quality) {
    std::string out(BrotliEncoderMaxCompressedSize(plain.size()) + 1024, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                               reinterpret_cast<const uint8_t*>(plain.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        throw std::runtime_error("Brotli compression failed");
    out.resize(size);
    return out;
}

// The compressed bytes from the cache, or compressed now and added to it. Two builds may share
// the folder: an entry appears whole, by rename.
std::string compress_cached(const std::string& plain, int quality, const fs::path& cache,
                            bool& from_cache) {
    fs::path entry = cache / (quorvel::sha256_hex(plain) + "-q" + std::to_string(quality) + ".br");
    if (fs::exists(entry)) {
        from_cache = true;
        return read_file(entry);
    }
    from_cache = false;
    std::string compressed = compress(plain, quality);
    fs::path partial = entry;
    partial += "." + std::to_string(::getpid()) + ".part";
    write_file(partial, compressed);
    fs::rename(partial, entry);
    return compressed;
}

// Compresses every file on a few threads, the largest first, so one large font does not end the
// step alone.
void compress_all(std::vector<File>& files, const fs::path& cache) {
    std::vector<File*> order;
    for (File& file : files)
        order.push_back(&file);
    std::sort(order.begin(), order.end(),
              [](const File* a, const File* b) { return a->plain.size() > b->plain.size(); });
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> cached = 0;
    std::exception_ptr failure;
    std::mutex failure_lock;
    auto work = [&] {
        for (std::size_t i; (i = next++) < order.size();) {
            try {
                bool hit = false;
                order[i]->compressed =
                    compress_cached(order[i]->plain, order[i]->quality, cache, hit);
                cached += hit ? 1 : 0;
            } catch (...) {
                std::lock_guard lock(failure_lock);
                failure = std::current_exception();
            }
        }
    };
    std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    std::printf("embed_assets: %zu files, %zu compressed now, %zu from the cache\n", files.size(),
                files.size() - cached, cached.load());
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The bodies of <script> elements without a src attribute.
std::vector<std::string> inline_scripts(const std::string& html) {
    std::vector<std::string> scripts;
    std::string folded = lower(html);
    std::size_t at = 0;
    while ((at = folded.find("<script", at)) != std::string::npos) {
        std::size_t tag_end = folded.find('>', at);
        if (tag_end == std::string::npos)
            break;
        std::string tag = folded.substr(at, tag_end - at);
        std::size_t close = folded.find("</script", tag_end);
        if (close == std::string::npos)
            break;
        if (tag.find(" src=") == std::string::npos && tag.find("\tsrc=") == std::string::npos &&
            tag.find("\nsrc=") == std::string::npos)
            scripts.push_back(html.substr(tag_end + 1, close - tag_end - 1));
        at = close;
    }
    return scripts;
}

// Every byte as a three-digit octal escape, 64 to a line: megabytes of fonts are written in a
// moment and read by the compiler as one literal.
std::string c_string(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 4 + bytes.size() / 64 * 3 + 2);
    out.push_back('"');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 64 == 0)
            out.append("\"\n\"");
        auto byte = static_cast<unsigned char>(bytes[i]);
        char octal[4] = {'\\', static_cast<char>('0' + (byte >> 6)),
                         static_cast<char>('0' + ((byte >> 3) & 7)),
                         static_cast<char>('0' + (byte & 7))};
        out.append(octal, 4);
    }
    out.push_back('"');
    return out;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: embed_assets <dist folder> <output.cpp> <function name> "
                     "<cache folder>\n");
        return 2;
    }
    try {
        fs::path dist = argv[1];
        fs::path cache = argv[4];
        fs::create_directories(cache);
        std::vector<File> files;
        for (const auto& entry : fs::recursive_directory_iterator(dist)) {
            if (!entry.is_regular_file())
                continue;
            File file;
            file.key = "/" + fs::relative(entry.path(), dist).generic_string();
            file.plain = read_file(entry.path());
            file.quality = quality_for(entry.path());
            files.push_back(std::move(file));
        }
        compress_all(files, cache);
        std::sort(files.begin(), files.end(),
                  [](const File& a, const File& b) { return a.key < b.key; });

        std::vector<std::string> hashes;
        for (const File& file : files) {
            if (file.key != "/index.html")
                continue;
            for (const std::string& script : inline_scripts(file.plain))
                hashes.push_back("'sha256-" + quorvel::base64_encode(quorvel::sha256(script)) +
                                 "'");
        }

        std::ostringstream out;
        out << "// Generated by embed_assets from " << dist.generic_string() << "; do not edit.\n"
            << "#include \"config/embedded_assets.hpp\"\n\nnamespace {\n\n";
        for (std::size_t i = 0; i < files.size(); ++i)
            out << "const unsigned char ASSET_" << i << "[] =\n"
                << c_string(files[i].compressed) << ";\n\n";
        out << "const quorvel::config::EmbeddedAsset ASSETS[] = {\n";
        for (std::size_t i = 0; i < files.size(); ++i)
            out << "    {" << quoted(files[i].key) << ", {ASSET_" << i << ", "
                << files[i].compressed.size() << "}, " << files[i].plain.size() << "},\n";
        if (files.empty())
            out << "    {\"\", {}, 0},\n";
        out << "};\n\n}  // namespace\n\nquorvel::config::EmbeddedAssetTable " << argv[3]
            << "() {\n    quorvel::config::EmbeddedAssetTable table;\n"
            << "    table.assets = std::span<const quorvel::config::EmbeddedAsset>(ASSETS, "
            << files.size() << ");\n";
        for (const std::string& hash : hashes)
            out << "    table.global_hashes.push_back(" << quoted(hash) << ");\n";
        out << "    return table;\n}\n";

        std::string text = out.str();
        fs::path output = argv[2];
        // Leave an unchanged output alone so nothing downstream rebuilds.
        if (!fs::exists(output) || read_file(output) != text)
            write_file(output, text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
