#pragma once

#include <chrono>
#include <string>

namespace quorvel {

// UTC in RFC 3339 with 0, 3, 6 or 9 fraction digits (as few as keep the value exact) and the
// offset written "+00:00". Texts of one form sort in time order.
std::string rfc3339_utc(std::chrono::system_clock::time_point when);
std::string now_rfc3339();

}  // namespace quorvel
