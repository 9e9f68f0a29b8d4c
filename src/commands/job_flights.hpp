// The paid analyses this process is waiting for, one per user, manuscript, type and version.
//
// A run owns its key from before it submits until it answers, so a second run of the same waits
// for the first's outcome instead of paying again, and the collection of kept jobs skips what a
// run already waits for. It also hands out the signal that ends the background collections.
#pragma once

#include <compare>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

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

    // Owns the key at once, or waits until its owner finishes and gives the owner's outcome.
    std::variant<Ticket, FlightOutcome> join(const JobKey& key);
    // Owns the key when nobody does.
    std::optional<Ticket> try_own(const JobKey& key);

    // The signal of the collections started now; stop_collections() raises it (sign-out).
    std::shared_ptr<const StopSignal> collection_signal();
    void stop_collections();

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::map<JobKey, std::shared_ptr<Flight>> m_flights;
    std::shared_ptr<StopSignal> m_collections = std::make_shared<StopSignal>();
};

}  // namespace quorvel::commands
