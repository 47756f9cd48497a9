/*
 * Keeps an optional head deadline for each open socket, and a background thread shuts down any
 * socket whose deadline passes. Opened and ResponseSent restart the deadline, HeadReceived clears
 * it and Closed forgets the socket. All of them share one mutex with the thread.
 */
#include "connection_watch.h"

#include <algorithm>

#include <sys/socket.h>

// m_thread is the last member declared, so the thread starts only after the map, mutex and
// deadline exist. Its jthread destructor requests a stop and joins the thread.
ConnectionWatch::ConnectionWatch(std::chrono::milliseconds headDeadline)
    : m_headDeadline(headDeadline)
    , m_thread([this](std::stop_token stopToken) { ShutDownOverdue(stopToken); })
{
}

void ConnectionWatch::Opened(int socket)
{
    WaitForHead(socket);
}

void ConnectionWatch::HeadReceived(int socket)
{
    const std::lock_guard lock(m_mutex);
    const auto connection = m_connections.find(socket);
    if (connection != m_connections.end())
        connection->second.reset();
}

void ConnectionWatch::ResponseSent(int socket)
{
    WaitForHead(socket);
}

void ConnectionWatch::Closed(int socket)
{
    const std::lock_guard lock(m_mutex);
    m_connections.erase(socket);
}

std::size_t ConnectionWatch::Count() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections.size();
}

void ConnectionWatch::WaitForHead(int socket)
{
    {
        const std::lock_guard lock(m_mutex);
        // Assignment inserts a new socket or replaces the deadline of a known one. Bumping
        // m_changes wakes a thread that is waiting with no deadline set.
        m_connections[socket] = Clock::now() + m_headDeadline;
        ++m_changes;
    }
    m_changed.notify_one();
}

void ConnectionWatch::ShutDownOverdue(std::stop_token stopToken)
{
    std::unique_lock lock(m_mutex);
    while (!stopToken.stop_requested()) {
        const std::uint64_t seenChanges = m_changes;
        std::optional<Clock::time_point> nextDue;
        const Clock::time_point now = Clock::now();
        for (auto& [socket, due] : m_connections) {
            if (due && *due <= now) {
                ::shutdown(socket, SHUT_RDWR);
                // Clearing the deadline stops the next pass from shutting the socket down again.
                // The socket stays counted until Closed.
                due.reset();
            } else if (due) {
                nextDue = nextDue ? std::min(*nextDue, *due) : *due;
            }
        }
        // Every deadline is set the same time ahead, so a new one is never due before those
        // already set: it needs waking for only when none is set.
        if (nextDue)
            m_changed.wait_until(lock, stopToken, *nextDue, [] { return false; });
        else
            m_changed.wait(lock, stopToken, [&] { return m_changes != seenChanges; });
    }
}
