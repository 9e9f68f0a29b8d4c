// Serving the compiled-in front end by request path, for both hosts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/embedded_assets.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

struct ServedAsset {
    std::string mime_type;
    std::string body;  // decoded
};

// The Content-Type for a path, by its extension; unknown ones are served as bytes.
std::string_view mime_type_for(std::string_view path);

// Brotli-decodes one table entry; its recorded plain size bounds the output.
Result<std::string> decode_asset(const config::EmbeddedAsset& asset);

// Looks up a request path ("/" means the page); the query and fragment are ignored. None when no
// such asset exists.
Result<std::optional<ServedAsset>> serve_asset(const config::EmbeddedAssetTable& table,
                                               std::string_view request_path);

}  // namespace quorvel::shell
