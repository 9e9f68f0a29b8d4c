// The paid analyses this process is waiting for, one per user, manuscript, type and version.
//
// A run owns its key from before it submits until it answers, so a second run of the same waits
// for the first's outcome instead of paying again, and the collection of kept jobs skips what a
// run already waits for. It also hands out the signal that ends the background collections, and
// keeps when each job was submitted on the monotonic clock.
#pragma once

#include <chrono>
#include <compare>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "db/kept_jobs.hpp"
#include "db/records.hpp"
#include "util/stop_signal.hpp"

namespace quorvel::commands {

struct JobKey {
    std::string user_sub;
    std::string manuscript_id;
    std::string analysis_type;
    std::optional<std::string> version_hash;

    auto operator<=>(const JobKey&) const = default;
};

// What an owner leaves those who waited along: the stored row or the failure text; neither when
// each should go on by itself (no job is left to wait for).
struct FlightOutcome {
    std::optional<db::AnalysisCache> row;
    std::optional<std::string> error;
};

class JobFlights {
    struct Flight;

public:
    // The hold on one key. Destroyed without finish(), its waiters go on by themselves.
    class Ticket {
    public:
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&&) = delete;
        Ticket(const Ticket&) = delete;
        ~Ticket();

        void finish(FlightOutcome outcome);

    private:
        friend class JobFlights;
        Ticket(JobFlights& flights, JobKey key, std::shared_ptr<Flight> flight);

        JobFlights* m_flights;
        JobKey m_key;
        std::shared_ptr<Flight> m_flight;
    };

    // Owns the key at once, or waits until its owner finishes and gives the owner's outcome. An
    // owner that was a collection already stopped when the run came is waited out instead.
    std::variant<Ticket, FlightOutcome> join(const JobKey& key);
    // Owns the key for a collection (`stop` its signal) when nobody does, or when its owner is a
    // stopped collection, once that one lets go.
    std::optional<Ticket> try_own(const JobKey& key, std::shared_ptr<const StopSignal> stop);
    // How many runs wait on the key's owner now.
    std::size_t waiting(const JobKey& key);

    // The signal of the collections started now; stop_collections() raises it (sign-out).
    std::shared_ptr<const StopSignal> collection_signal();
    void stop_collections();

    // When the job (its id and wall-clock stamp) was submitted, on the monotonic clock. The first
    // word on a job in this process stands (the submitting run's own reading, or for a job kept
    // from earlier an estimate from the wall clock), so a later step of the wall clock moves no
    // job's time.
    std::chrono::steady_clock::time_point submitted(const db::KeptJob& job,
                                                    std::chrono::steady_clock::time_point estimate);

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::map<JobKey, std::shared_ptr<Flight>> m_flights;
    std::shared_ptr<StopSignal> m_collections = std::make_shared<StopSignal>();
    std::map<std::pair<std::string, int64_t>, std::chrono::steady_clock::time_point> m_submitted;
};

}  // namespace quorvel::commands
