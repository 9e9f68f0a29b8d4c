/*
 * Decides what becomes of a job by looking it up in a constant table: the answer picks the row,
 * the phase the column. A row is found by the number behind its Answer, so a compile-time check
 * ties the order of the table to the enum.
 */
#include "cloud/job_life.hpp"

#include <cstddef>
#include <iterator>

namespace quorvel::cloud {
namespace {

struct Row {
    Answer answer;
    Turn before_deadline;
    Turn past_deadline;
    Turn day_past;
};

// clang-format off
constexpr Row LIFE[] = {
    // the look met       before the deadline  past the deadline  a day past submitted_at
    {Answer::Result,      Turn::Stored,        Turn::Stored,      Turn::Stored},
    {Answer::Failed,      Turn::Ended,         Turn::Ended,       Turn::Ended},
    {Answer::Gone,        Turn::Ended,         Turn::Ended,       Turn::Ended},
    {Answer::Pending,     Turn::LookAgain,     Turn::TimedOut,    Turn::TimedOut},
    {Answer::Unusable,    Turn::Kept,          Turn::TimedOut,    Turn::TimedOut},
    {Answer::None,        Turn::Kept,          Turn::Kept,        Turn::TimedOut},
};
// clang-format on

// Each answer's row stands where its value says.
constexpr bool rows_in_order() {
    for (std::size_t i = 0; i < std::size(LIFE); ++i) {
        if (static_cast<std::size_t>(LIFE[i].answer) != i)
            return false;
    }
    // Catches a row missing at the end, which the loop cannot notice: without the None row the
    // other five would still match their positions, but 5 is not 5 + 1.
    return std::size(LIFE) == static_cast<std::size_t>(Answer::None) + 1;
}
static_assert(rows_in_order());

}  // namespace

Turn life(Answer answer, Phase phase) {
    // Indexed without a range check; rows_in_order guarantees a row for each named Answer. Pending
    // has the value 3, so past the deadline it gives TimedOut.
    const Row& row = LIFE[static_cast<std::size_t>(answer)];
    switch (phase) {
        case Phase::BeforeDeadline:
            return row.before_deadline;
        case Phase::PastDeadline:
            return row.past_deadline;
        case Phase::DayPast:
            return row.day_past;
    }
    // Reached only with a Phase outside the three named values, which is then treated like
    // DayPast.
    return row.day_past;
}

}  // namespace quorvel::cloud
