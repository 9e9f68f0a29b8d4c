/*
 * Admits a URL only when the opener scopes allow it, using the shared scope check in text mode.
 */
#include "acl/opener_scope.hpp"

#include "acl/plugin_scope.hpp"

namespace quorvel::acl {

Result<void> check_opener_url(const AccessControlTables& tables,
                              std::span<const CommandGrant> grants, std::string_view url) {
    auto verdict = TRY(scope_verdict(tables, "opener", grants, "url", url, GlobMode::Text));
    // Unmatched fails like Forbidden, so empty scopes admit nothing.
    if (verdict != ScopeVerdict::Allowed)
        return Error("Not allowed to open url " + std::string(url));
    return {};
}

}  // namespace quorvel::acl
