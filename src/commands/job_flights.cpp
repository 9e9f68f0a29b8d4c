/*
 * One mutex guards the map of flights, and one condition variable serves all of them, so a wake-up
 * makes a waiter recheck its own flight's done flag. The caller that inserts a key gets its
 * ticket; finishing the ticket records the outcome, frees the key and wakes the waiters. They read
 * the outcome from the flight they share, which outlives its map entry.
 */
#include "commands/job_flights.hpp"

namespace quorvel::commands {

struct JobFlights::Flight {
    bool done = false;
    std::size_t waiters = 0;
    FlightOutcome outcome;
    std::shared_ptr<const StopSignal> stop;  // a collection's

    // A flight made by join carries no signal, so it does not count as stopped and try_own leaves
    // its key alone.
    bool stopped() const { return stop && stop->stopped(); }
};

JobFlights::Ticket::Ticket(JobFlights& flights, JobKey key, std::shared_ptr<Flight> flight)
    : m_flights(&flights), m_key(std::move(key)), m_flight(std::move(flight)) {}

// The source is left with a null m_flights, so destroying it does not finish the flight that moved
// on.
JobFlights::Ticket::Ticket(Ticket&& other) noexcept
    : m_flights(std::exchange(other.m_flights, nullptr)),
      m_key(std::move(other.m_key)),
      m_flight(std::move(other.m_flight)) {}

JobFlights::Ticket::~Ticket() {
    if (m_flights)
        finish({});
}

void JobFlights::Ticket::finish(FlightOutcome outcome) {
    if (!m_flights)
        return;
    {
        // Outcome, done flag and erasure change under one lock: a later join finds either a flight
        // to wait for or a free key.
        std::lock_guard lock(m_flights->m_mutex);
        m_flight->outcome = std::move(outcome);
        m_flight->done = true;
        m_flights->m_flights.erase(m_key);
    }
    m_flights->m_finished.notify_all();
    m_flights = nullptr;
}

std::variant<JobFlights::Ticket, FlightOutcome> JobFlights::join(const JobKey& key) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        auto [entry, inserted] = m_flights.try_emplace(key, nullptr);
        if (inserted) {
            entry->second = std::make_shared<Flight>();
            return Ticket(*this, key, entry->second);
        }
        std::shared_ptr<Flight> flight = entry->second;
        // A collection stopped before this run came ends for a sign-out this run came after.
        bool ending = flight->stopped();
        ++flight->waiters;
        m_finished.wait(lock, [&] { return flight->done; });
        --flight->waiters;
        if (!ending)
            return flight->outcome;
    }
}

std::optional<JobFlights::Ticket> JobFlights::try_own(const JobKey& key,
                                                      std::shared_ptr<const StopSignal> stop) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Lookup and claim are one step; the null placeholder is replaced before the mutex is
        // released.
        auto [entry, inserted] = m_flights.try_emplace(key, nullptr);
        if (inserted) {
            entry->second = std::make_shared<Flight>();
            entry->second->stop = std::move(stop);
            return Ticket(*this, key, entry->second);
        }
        std::shared_ptr<Flight> flight = entry->second;
        if (!flight->stopped())
            return std::nullopt;
        // Its requests end at once; the job it held is this collection's to collect.
        m_finished.wait(lock, [&] { return flight->done; });
    }
}

std::size_t JobFlights::waiting(const JobKey& key) {
    std::lock_guard lock(m_mutex);
    auto entry = m_flights.find(key);
    return entry == m_flights.end() ? 0 : entry->second->waiters;
}

std::shared_ptr<const StopSignal> JobFlights::collection_signal() {
    std::lock_guard lock(m_mutex);
    return m_collections;
}

void JobFlights::stop_collections() {
    std::shared_ptr<StopSignal> stopped;
    {
        std::lock_guard lock(m_mutex);
        // The fresh signal goes in before the old one is raised, so collections started after a
        // sign-out are not stopped by it.
        stopped = std::exchange(m_collections, std::make_shared<StopSignal>());
    }
    stopped->stop();
}

std::chrono::steady_clock::time_point JobFlights::submitted(
    const db::KeptJob& job, std::chrono::steady_clock::time_point estimate) {
    std::lock_guard lock(m_mutex);
    return m_submitted.try_emplace({job.job_id, job.submitted_at_ms}, estimate).first->second;
}

}  // namespace quorvel::commands
