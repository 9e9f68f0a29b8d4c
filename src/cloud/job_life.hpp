// The whole life of a paid analysis job, as one table: what a look at the job met, against where
// the job stands in its time, says what becomes of it. The run that submitted a job, a later run
// and the collection after sign-in all follow it (cloud/analysis_job.cpp).
#pragma once

namespace quorvel::cloud {

// What one look at a job met. Before the deadline a look is a poll, and after a 404 the lookup by
// version hash; from the deadline on it is a poll and, unless the poll settled the job, the lookup.
enum class Answer {
    Result,    // a result, read whole
    Failed,    // the service says the job failed: 503, or the state "failed"
    Gone,      // the service no longer has it: 410; a 404 and a lookup that finds nothing; a 404
               // without a version hash to look up
    Pending,   // still at work (from the deadline on: and the lookup found nothing)
    Unusable,  // an answer without a result: another state or status, a body or result that
               // arrived whole and does not decode
    None,      // no answer: no connection, a time-out, 5xx but 503, 429, 401, a body cut off or
               // timed out while downloading. It tells nothing of the job.
};

// Where the job stands when it is looked at: its deadline and the day count from `submitted_at`.
enum class Phase { BeforeDeadline, PastDeadline, DayPast };

// What becomes of the job.
enum class Turn {
    Stored,     // the result is stored and the job forgotten
    LookAgain,  // wait, then look again
    Kept,       // kept; the run answers with what the look met, no run pays for it again
    Ended,      // forgotten; the run answers with what the look met
    TimedOut,   // forgotten, "analysis timed out after 10 minutes"; a later run may pay anew
};

Turn life(Answer answer, Phase phase);

}  // namespace quorvel::cloud
