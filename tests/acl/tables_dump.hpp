// A line-per-record text form of the access-control tables, for comparing them with a reviewed
// copy. Absent values are left out and empty ones are printed, so the two stay apart.
#pragma once

#include <string>

#include "acl/tables.hpp"

namespace quorvel::acl {

std::string dump_tables(const AccessControlTables& tables);

}  // namespace quorvel::acl
