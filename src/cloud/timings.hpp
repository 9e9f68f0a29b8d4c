// The waits and time limits of the cloud requests, in one place so tests can shorten them.
#pragma once

#include <chrono>

namespace quorvel::cloud {

using std::chrono::milliseconds;

struct Timings {
    milliseconds balance_limit{10'000};
    milliseconds checkout_limit{15'000};
    milliseconds submit_limit{30'000};
    milliseconds poll_limit{10'000};  // each job poll and the result fallback, until the answer
    // A result's body may be large and the line slow: after the answer arrived, it has this long.
    milliseconds download_limit{120'000};
    // Feedback and name verification have no limit of their own; this generous one only keeps a
    // silent service from holding the task forever.
    milliseconds open_limit{120'000};

    milliseconds poll_interval{3'000};   // before each job poll
    milliseconds resend_delay{5'000};    // before resending a poll whose request failed
    milliseconds job_deadline{600'000};  // from the job id to the last poll that may start
    // From the job id to when a job whose looks get no answer is given up: a day.
    milliseconds job_unanswered_limit{86'400'000};
};

}  // namespace quorvel::cloud
