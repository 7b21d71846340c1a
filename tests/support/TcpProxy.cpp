/*
 * Forwards loopback TCP connections to a target port on one background thread that polls the
 * listener, a wake pipe and both sockets of each client/server pair. Control calls from other
 * threads change flags under m_lock and write to the pipe, so the thread rebuilds its poll set at
 * once. Client bytes pass straight to the server, while server bytes are buffered per pair and
 * parsed as PostgreSQL backend messages (a type byte and a 4-byte length). That parsing lets the
 * proxy freeze a pair right after a chosen message and release data at a limited rate.
 */
#include "TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace testsupport {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Once this much waits for the client, the server socket is no longer polled, so a slow or frozen
// client holds the server back instead of growing the buffer.
constexpr std::size_t kMostBuffered = 1 << 16;

} // namespace

// Held by raw pointer in m_pairs and deleted when the pair ends, is dropped or the proxy is
// destroyed.
struct TcpProxy::Pair
{
    int client = -1;
    int server = -1;
    bool frozen = false;
    std::string toClient;                   // read from the server, not sent yet
    std::size_t parsed = 0;                 // bytes of toClient that are whole messages
    std::size_t holdAt = std::string::npos; // the pair freezes once this much of toClient is sent
    bool first = true;                      // before the server's first byte
    bool loggedIn = false;
    bool failed = false;   // an error came since the flag was set
    std::int64_t sent = 0; // to the client, since the rate was last set
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

// Port 0 picks a free port, which getsockname reads back; the thread starts last, after every
// field it uses is set.
TcpProxy::TcpProxy(int targetPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    ::pipe2(m_wake, O_CLOEXEC);
    m_target = targetPort;
    m_thread = std::thread([this] { run(); });
}

// Setting m_stop and waking ends the thread's poll promptly; it is joined before any descriptor is
// closed, so it no longer uses them.
TcpProxy::~TcpProxy()
{
    m_stop = true;
    wake();
    m_thread.join();
    for (Pair* pair : m_pairs) {
        ::close(pair->client);
        ::close(pair->server);
        delete pair;
    }
    for (const int fd : m_unanswered)
        ::close(fd);
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

// One byte makes the pipe's read end readable, which ends the thread's poll; the thread drains it
// afterwards.
void TcpProxy::wake()
{
    (void)::write(m_wake[1], "x", 1);
}

void TcpProxy::freeze()
{
    {
        const std::lock_guard guard(m_lock);
        m_freezeRequested = true;
    }
    wake();
}

// Clears the freeze of every pair, whatever froze it.
void TcpProxy::thaw()
{
    {
        const std::lock_guard guard(m_lock);
        m_freezeRequested = false;
        for (Pair* pair : m_pairs)
            pair->frozen = false;
    }
    wake();
}

// Checks every 2 ms whether the thread has cleared m_dropRequested, giving up after 10 s.
void TcpProxy::dropConnections()
{
    {
        const std::lock_guard guard(m_lock);
        m_dropRequested = true;
    }
    wake();
    // Done when the proxy's thread has closed them; a thread slow to be scheduled is waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        {
            const std::lock_guard guard(m_lock);
            if (!m_dropRequested)
                return;
        }
        ::usleep(2000);
    }
}

void TcpProxy::setStallAfterLogin(bool stall)
{
    const std::lock_guard guard(m_lock);
    m_stallAfterLogin = stall;
}

// Clearing failed on every pair keeps an error seen under the old setting from freezing a pair
// later.
void TcpProxy::setFreezeAfterError(bool freeze)
{
    {
        const std::lock_guard guard(m_lock);
        m_freezeAfterError = freeze;
        for (Pair* pair : m_pairs)
            pair->failed = false;
    }
    wake();
}

// Resetting each pair's count and start time applies the new rate from now, not to time already
// passed.
void TcpProxy::setServerBytesPerSecond(std::int64_t rate)
{
    {
        const std::lock_guard guard(m_lock);
        m_rate = rate;
        for (Pair* pair : m_pairs) {
            pair->sent = 0;
            pair->since = std::chrono::steady_clock::now();
        }
    }
    wake();
}

// Existing pairs are frozen here; m_dead itself is consulted only in acceptOne.
void TcpProxy::die()
{
    {
        const std::lock_guard guard(m_lock);
        m_dead = true;
        for (Pair* pair : m_pairs)
            pair->frozen = true;
    }
    wake();
}

void TcpProxy::revive()
{
    {
        const std::lock_guard guard(m_lock);
        m_dead = false;
    }
    wake();
}

// Finds the whole messages of the server in toClient and where the pair is to freeze; returns how much
// of toClient may go to the client.
std::size_t TcpProxy::parse(Pair& pair)
{
    std::string& data = pair.toClient;
    while (pair.holdAt == std::string::npos && pair.parsed < data.size()) {
        // The answer to a request for encryption is one byte: no.
        if (pair.first) {
            pair.first = false;
            if (data[pair.parsed] == 'N') {
                ++pair.parsed;
                continue;
            }
        }
        // A message is a type byte and a big-endian length that counts its own 4 bytes but not the
        // type byte; a 'Z' with length 5 takes 6 bytes.
        if (data.size() - pair.parsed < 5)
            break;
        std::uint32_t length = 0;
        std::memcpy(&length, data.data() + pair.parsed + 1, 4);
        length = ntohl(length);
        if (data.size() - pair.parsed < 1 + std::size_t(length))
            break;
        const char type = data[pair.parsed];
        pair.parsed += 1 + std::size_t(length);
        // An error marks the pair only after login; the freeze waits for the following 'Z', so the
        // client receives the whole error answer first.
        if (type == 'E' && pair.loggedIn && m_freezeAfterError) {
            pair.failed = true;
        } else if (type == 'Z') {
            // The pair's first 'Z' is the end of its login.
            const bool login = !pair.loggedIn;
            pair.loggedIn = true;
            if ((login && m_stallAfterLogin) || (pair.failed && m_freezeAfterError))
                pair.holdAt = pair.parsed;
        }
    }
    // Once a hold point is set, nothing past it may be sent before the pair freezes.
    return pair.holdAt != std::string::npos ? pair.holdAt : pair.parsed;
}

// Moves what can move; false when the pair has ended.
bool TcpProxy::serve(Pair& pair, short clientEvents, short serverEvents, std::chrono::steady_clock::time_point now)
{
    char buffer[65536];
    // Client data is forwarded at once without buffering; a short send ends the pair.
    if (clientEvents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::read(pair.client, buffer, sizeof buffer);
        if (n <= 0 || ::send(pair.server, buffer, std::size_t(n), MSG_NOSIGNAL) != n)
            return false;
    }
    if (serverEvents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::read(pair.server, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        pair.toClient.append(buffer, std::size_t(n));
        m_serverBytes += n;
    }
    std::size_t ready = parse(pair);
    // Allowed bytes are elapsed seconds times the rate minus bytes already sent; for rate 1000,
    // 0.5 s and 300 sent that is 200, and a negative result is clamped to 0.
    if (m_rate > 0) {
        const double seconds = std::chrono::duration<double>(now - pair.since).count();
        const auto allowed = std::int64_t(seconds * double(m_rate)) - pair.sent;
        ready = std::min<std::size_t>(ready, std::size_t(std::max<std::int64_t>(allowed, 0)));
    }
    if (ready > 0) {
        // A partial send is fine: what went out is erased, and parsed and holdAt move back by the
        // same amount, so they stay offsets into toClient.
        const ssize_t n = ::send(pair.client, pair.toClient.data(), ready, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        pair.toClient.erase(0, std::size_t(n));
        pair.parsed -= std::size_t(n);
        pair.sent += n;
        if (pair.holdAt != std::string::npos) {
            pair.holdAt -= std::size_t(n);
            // Zero means everything up to the hold point has been sent; the hold is cleared and
            // the pair freezes.
            if (pair.holdAt == 0) {
                pair.holdAt = std::string::npos;
                pair.frozen = true;
            }
        }
    }
    return true;
}

// Runs on the proxy's thread with m_lock held.
void TcpProxy::acceptOne()
{
    const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    // While dead, accepted sockets stay open and unanswered, so the client's connect succeeds but
    // nothing ever comes back.
    if (m_dead) {
        m_unanswered.push_back(client);
        return;
    }
    // The first connection accepted after revive() closes all of them.
    if (!m_unanswered.empty()) {
        for (const int fd : m_unanswered)
            ::close(fd);
        m_unanswered.clear();
    }
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(m_target);
    // A failed connect to the target closes the client at once, which the client sees as an
    // immediate disconnect.
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        auto* pair = new Pair;
        pair->client = client;
        pair->server = server;
        m_pairs.push_back(pair);
    } else {
        ::close(client);
        ::close(server);
    }
}

void TcpProxy::run()
{
    char drain[256];
    while (!m_stop) {
        // Index 0 is the listener and index 1 the wake pipe; pairs follow.
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        bool throttled = false;
        {
            const std::lock_guard guard(m_lock);
            if (m_dropRequested) {
                for (Pair* pair : m_pairs) {
                    ::close(pair->client);
                    ::close(pair->server);
                    delete pair;
                }
                m_pairs.clear();
                m_dropRequested = false;
            }
            for (Pair* pair : m_pairs) {
                if (m_freezeRequested)
                    pair->frozen = true;
                const bool room = pair->toClient.size() < kMostBuffered;
                // A frozen pair asks for no events; poll may still report a hang-up or error, but
                // frozen pairs are skipped below.
                fds.push_back({pair->client, short(pair->frozen ? 0 : POLLIN), 0});
                fds.push_back({pair->server, short(pair->frozen || !room ? 0 : POLLIN), 0});
                // When any unfrozen pair has data waiting, poll wakes every 5 ms so rate-limited
                // data keeps moving; otherwise it waits up to 1 s.
                throttled = throttled || (!pair->frozen && !pair->toClient.empty());
            }
        }
        // Data held back by the rate goes out in small steps.
        if (::poll(fds.data(), fds.size(), throttled ? 5 : 1000) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            (void)::read(m_wake[0], drain, sizeof drain);
        const std::lock_guard guard(m_lock);
        if (fds[0].revents & POLLIN)
            acceptOne();
        const auto now = std::chrono::steady_clock::now();
        // Pairs are in fds from index 2 on, two descriptors each, in the order of m_pairs.
        std::vector<std::size_t> ended;
        // A pair accepted in this round has no poll entries yet, and the bound on the index skips
        // it.
        for (std::size_t i = 0; i < m_pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
            Pair& pair = *m_pairs[i];
            // Skips pairs frozen since the poll and any whose descriptor does not match its entry.
            if (pair.frozen || pair.client != fds[2 + 2 * i].fd)
                continue;
            if (!serve(pair, fds[2 + 2 * i].revents, fds[2 + 2 * i + 1].revents, now))
                ended.push_back(i);
        }
        // Erasing from the back keeps the earlier indexes in ended valid.
        for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
            Pair* pair = m_pairs[*it];
            ::close(pair->client);
            ::close(pair->server);
            delete pair;
            m_pairs.erase(m_pairs.begin() + std::ptrdiff_t(*it));
        }
    }
}

} // namespace testsupport
