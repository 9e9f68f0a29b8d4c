#include "db/schema.hpp"

namespace quorvel::db {

Result<void> prepare_schema(Database&) {
    return {};
}

}  // namespace quorvel::db
