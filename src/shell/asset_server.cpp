/*
 * Answers a request path from the embedded asset table. serve_asset() reduces the request to a
 * table path, looks it up, decodes the entry and takes the content type from that same path. An
 * unknown path gives an empty optional while a failed decode gives an error, so callers can tell
 * the two apart.
 */
#include "shell/asset_server.hpp"

#include <brotli/decode.h>

#include <array>
#include <utility>

namespace quorvel::shell {

std::string_view mime_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> TYPES = {{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".ico", "image/x-icon"},
        {".webp", "image/webp"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".txt", "text/plain"},
    }};
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/v1.2/readme" has no extension.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::string_view extension = path.substr(dot);
        // The comparison is case-sensitive, so ".PNG" is served as plain bytes.
        for (const auto& [known, type] : TYPES)
            if (known == extension)
                return type;
    }
    return "application/octet-stream";
}

Result<std::string> decode_asset(const config::EmbeddedAsset& asset) {
    std::string plain(asset.plain_size, '\0');
    // Goes in as the room available and comes out as the bytes written.
    std::size_t size = plain.size();
    BrotliDecoderResult result = BrotliDecoderDecompress(
        asset.data.size(), asset.data.data(), &size, reinterpret_cast<uint8_t*>(plain.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.plain_size)
        return Error("embedded asset " + std::string(asset.path) + " is damaged");
    return plain;
}

Result<std::optional<ServedAsset>> serve_asset(const config::EmbeddedAssetTable& table,
                                               std::string_view request_path) {
    // "/app.js?v=2" becomes "/app.js", and "?v=2" becomes empty, which means the page.
    std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
    if (path.empty() || path == "/")
        path = "/index.html";
    const config::EmbeddedAsset* asset = table.find(path);
    if (!asset)
        return std::optional<ServedAsset>();
    std::string body = TRY(decode_asset(*asset));
    return std::optional<ServedAsset>(
        ServedAsset{std::string(mime_type_for(path)), std::move(body)});
}

}  // namespace quorvel::shell
