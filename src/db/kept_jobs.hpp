// Analysis jobs the service accepted and has not yet delivered, kept in `analysis_jobs` so a
// result paid for is collected even when the program dies while it waits. A job is kept from its
// submission until its result is stored or it is settled without one. The caller holds the
// DbState lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

struct KeptJob {
    std::string job_id;
    std::string manuscript_id;
    std::string analysis_type;
    std::optional<std::string> version_hash;
    std::string user_sub;
    int64_t submitted_at_ms = 0;  // Unix time: the deadline counts from here
};

Result<void> keep_job(Database& database, const KeptJob& job);
Result<void> forget_job(Database& database, const std::string& job_id);

// The user's kept job for this manuscript, type and version, if any.
Result<std::optional<KeptJob>> find_kept_job(Database& database, const std::string& user_sub,
                                             const std::string& manuscript_id,
                                             const std::string& analysis_type,
                                             const std::optional<std::string>& version_hash);

// The job, when it is still kept.
Result<std::optional<KeptJob>> kept_job(Database& database, const std::string& job_id);

// The user's kept jobs, oldest first.
Result<std::vector<KeptJob>> kept_jobs_of(Database& database, const std::string& user_sub);

// Stores a job's result and forgets the job in one transaction. Whoever stores first wins: when a
// job that was kept is kept no more (another program's waiter stored it) the stored result of that
// manuscript, version and type is answered instead; when the manuscript is gone the job is only
// forgotten. A job whose keeping failed (`was_kept` false) has its result stored all the same.
Result<std::optional<AnalysisCache>> store_job_result(Database& database, const KeptJob& job,
                                                      const AnalysisCache& row, bool was_kept);

}  // namespace quorvel::db
