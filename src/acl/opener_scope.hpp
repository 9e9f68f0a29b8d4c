// Which URLs the opener's open_url may hand to the system: one that an allow entry {"url": glob}
// of the "opener" scopes matches and no deny entry does. With the built-in tables these are
// "mailto:", "tel:", "http://" and "https://" addresses.
//
// In the opener's open_url:  TRY(check_opener_url(tables, checked.grants, url));
#pragma once

#include <span>
#include <string_view>

#include "acl/tables.hpp"
#include "util/result.hpp"

namespace quorvel::acl {

// Fails with "Not allowed to open url {}" (the URL in place of "{}").
Result<void> check_opener_url(const AccessControlTables& tables,
                              std::span<const CommandGrant> grants, std::string_view url);

}  // namespace quorvel::acl
