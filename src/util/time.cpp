/*
 * Formats a system clock time as UTC text, splitting it into whole seconds for the calendar fields
 * and leftover nanoseconds for the fraction.
 */
#include "util/time.hpp"

#include <cstdio>
#include <ctime>

namespace quorvel {

std::string rfc3339_utc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto since_epoch = duration_cast<nanoseconds>(when.time_since_epoch());
    // Rounds down rather than toward zero, so half a second before 1970 gives -1 s and 500000000
    // ns, and the remainder is not negative.
    auto secs = floor<seconds>(since_epoch);
    long long nanos = (since_epoch - secs).count();
    std::time_t t = static_cast<std::time_t>(secs.count());
    std::tm tm{};
    gmtime_r(&t, &tm);

    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string text(buffer, static_cast<std::size_t>(n));
    if (nanos != 0) {
        // Coarsest unit first: 500000000 ns gives ".500" and 1500000 ns gives ".001500", where the
        // padding keeps each digit in its place.
        if (nanos % 1000000 == 0)
            n = std::snprintf(buffer, sizeof buffer, ".%03lld", nanos / 1000000);
        else if (nanos % 1000 == 0)
            n = std::snprintf(buffer, sizeof buffer, ".%06lld", nanos / 1000);
        else
            n = std::snprintf(buffer, sizeof buffer, ".%09lld", nanos);
        text.append(buffer, static_cast<std::size_t>(n));
    }
    text += "+00:00";
    return text;
}

std::string now_rfc3339() {
    return rfc3339_utc(std::chrono::system_clock::now());
}

}  // namespace quorvel
