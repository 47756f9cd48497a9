#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

// Keeps count of a server's open connections, each known by its socket, and shuts down those
// that are waiting for a request head past their deadline. The server's own timeout restarts with
// every byte, so a client that sends a byte now and then would hold its connection for ever; the
// deadline does not move. A connection waits for a head from its opening and again from the end
// of each response. Shutting a socket down, rather than closing it, leaves the closing to the
// server, which reports Closed before the descriptor can be reused.
class ConnectionWatch
{
public:
    using Clock = std::chrono::steady_clock;

    explicit ConnectionWatch(std::chrono::milliseconds headDeadline);

    void Opened(int socket);
    void HeadReceived(int socket);
    void ResponseSent(int socket);
    void Closed(int socket);
    std::size_t Count() const;

private:
    void WaitForHead(int socket);
    void ShutDownOverdue(std::stop_token stopToken);

    const std::chrono::milliseconds m_headDeadline;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    // Each open connection, with the time its head is due while it waits for one.
    std::map<int, std::optional<Clock::time_point>> m_connections;
    std::uint64_t m_changes = 0;
    std::jthread m_thread;
};
