/*
 * Wraps IPv4 TCP descriptors in calls that keep a deadline: Connect, SendAll, Receive and
 * ReceiveFull each fix one deadline up front and poll through WaitFor before every nonblocking
 * system call, so the whole operation is bounded rather than each step. Failures go through Fail,
 * which throws the current errno, or 0 for a time-out. The descriptor and the interrupt flag are
 * atomics so that Interrupt and Close can run on another thread while Accept waits.
 */
#include "platform/net/BlockingSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// The default argument reads errno at the call, before anything else can change it.
[[noreturn]] void Fail(const char* text, int nError = errno)
{
    throw CBlockingSocketException(QString::fromLatin1(text), nError);
}

sockaddr_in ToSockaddr(const SocketAddress& address)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address.nAddr;
    result.sin_port = htons(address.nPort);
    return result;
}

SocketAddress FromSockaddr(const sockaddr_in& address)
{
    return SocketAddress{address.sin_addr.s_addr, ntohs(address.sin_port)};
}

// Waits until the socket is ready for the events or the deadline passes; false at the deadline.
// Signals do not shorten the wait.
bool WaitFor(int hSocket, short events, Clock::time_point deadline, const char* failText)
{
    if (hSocket < 0)
        Fail(failText, EBADF);
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of polling with 0 and spinning.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{hSocket, events, 0};
        const int ready = poll(&entry, 1, left.count() > 0 ? int(std::min<long long>(left.count(), 1 << 30)) : 0);
        if (ready > 0)
            return true;
        if (ready == 0) {
            if (Clock::now() >= deadline)
                return false;
            continue;
        }
        // After a signal the loop polls again with the recomputed time left, so the deadline still
        // holds.
        if (errno != EINTR)
            Fail(failText);
    }
}

// Errors that accept(2) passes on from the network for a connection already gone; the next one may serve.
bool IsTransientAcceptError(int nError)
{
    switch (nError) {
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

} // namespace

CBlockingSocketException::CBlockingSocketException(QString strMessage, int nError)
    : m_strMessage(std::move(strMessage))
    , m_nError(nError)
{
}

QString CBlockingSocketException::Describe() const
{
    if (m_nError == 0)
        return m_strMessage;
    return QStringLiteral("%1: %2").arg(m_strMessage, QString::fromLocal8Bit(std::strerror(m_nError)));
}

// The exchange leaves the source at -1, so its destructor closes nothing.
CBlockingSocket::CBlockingSocket(CBlockingSocket&& other) noexcept
    : m_hSocket(other.m_hSocket.exchange(-1))
    , m_bInterrupted(other.m_bInterrupted.load())
{
}

CBlockingSocket& CBlockingSocket::operator=(CBlockingSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        m_hSocket = other.m_hSocket.exchange(-1);
        m_bInterrupted = other.m_bInterrupted.load();
    }
    return *this;
}

CBlockingSocket::~CBlockingSocket()
{
    Close();
}

void CBlockingSocket::Create()
{
    Close();
    // Cleared so that a socket reused after Interrupt can accept again.
    m_bInterrupted = false;
    const int hSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (hSocket < 0)
        Fail("Create");
    m_hSocket = hSocket;
}

void CBlockingSocket::Bind(std::uint16_t nPort, std::uint32_t nAddr)
{
    // Address reuse lets a restarted server bind a port that connections in TIME_WAIT still hold.
    const int on = 1;
    ::setsockopt(m_hSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address = ToSockaddr(SocketAddress{nAddr, nPort});
    if (::bind(m_hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Fail("Bind");
}

void CBlockingSocket::Listen(int nBacklog)
{
    if (::listen(m_hSocket, nBacklog) != 0)
        Fail("Listen");
}

bool CBlockingSocket::Accept(CBlockingSocket& connection, SocketAddress& peer)
{
    for (;;) {
        // Checked before each accept, so after Interrupt every later Accept returns false at once.
        if (m_bInterrupted)
            return false;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int hConnection = ::accept4(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
        if (hConnection >= 0) {
            connection.Close();
            connection.m_hSocket = hConnection;
            connection.m_bInterrupted = false;
            peer = FromSockaddr(address);
            return true;
        }
        // Interrupt sets the flag before its shutdown wakes a blocked accept4 with an error, so
        // that error becomes a false return, not an exception.
        if (errno == EINTR || m_bInterrupted)
            return false;
        // Errors that concern one lost connection retry; any other error throws.
        if (!IsTransientAcceptError(errno))
            Fail("Accept");
    }
}

void CBlockingSocket::Connect(const SocketAddress& address, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // Made nonblocking so that connect returns at once and the wait can keep the deadline; the old
    // flags are set back at the end.
    const int flags = ::fcntl(m_hSocket, F_GETFL);
    if (flags < 0 || ::fcntl(m_hSocket, F_SETFL, flags | O_NONBLOCK) != 0)
        Fail("Connect");
    const sockaddr_in target = ToSockaddr(address);
    if (::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        // After EINTR the connection goes on in the background, so it is waited for as with
        // EINPROGRESS.
        if (errno != EINPROGRESS && errno != EINTR)
            Fail("Connect");
        if (!WaitFor(m_hSocket, POLLOUT, deadline, "Connect"))
            Fail("Connect timeout", 0);
        int nError = 0;
        socklen_t length = sizeof nError;
        // Writability only says that the attempt ended; SO_ERROR tells whether it succeeded.
        if (::getsockopt(m_hSocket, SOL_SOCKET, SO_ERROR, &nError, &length) != 0)
            Fail("Connect");
        if (nError != 0)
            Fail("Connect", nError);
    }
    if (::fcntl(m_hSocket, F_SETFL, flags) != 0)
        Fail("Connect");
}

void CBlockingSocket::SendAll(const char* pData, int nSize, std::chrono::milliseconds timeout)
{
    // One deadline covers all the bytes: with a 1000 ms time-out, three partial sends share that
    // second.
    const auto deadline = Clock::now() + timeout;
    int nSent = 0;
    while (nSent < nSize) {
        if (!WaitFor(m_hSocket, POLLOUT, deadline, "Send"))
            Fail("Send timeout", 0);
        // MSG_NOSIGNAL turns a closed peer into EPIPE instead of SIGPIPE; MSG_DONTWAIT keeps the
        // send from blocking past the deadline.
        const ssize_t n = ::send(m_hSocket, pData + nSent, size_t(nSize - nSent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            Fail("Send");
        }
        nSent += int(n);
    }
}

int CBlockingSocket::Receive(char* pBuffer, int nSize, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (!WaitFor(m_hSocket, POLLIN, deadline, "Receive"))
            Fail("Receive timeout", 0);
        const ssize_t n = ::recv(m_hSocket, pBuffer, size_t(nSize), MSG_DONTWAIT);
        // POLLIN is also raised at end of stream, where recv returns 0; with 100 bytes asked and
        // 30 waiting, 30 come back.
        if (n >= 0)
            return int(n);
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            Fail("Receive");
    }
}

int CBlockingSocket::ReceiveFull(char* pBuffer, int nSize, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    int nReceived = 0;
    while (nReceived < nSize) {
        if (!WaitFor(m_hSocket, POLLIN, deadline, "Receive")) {
            // Example: 10 bytes asked and 4 arrive before the deadline, so 4 is returned; had none
            // arrived, it throws.
            if (nReceived == 0)
                Fail("Receive timeout", 0);
            break;
        }
        const ssize_t n = ::recv(m_hSocket, pBuffer + nReceived, size_t(nSize - nReceived), MSG_DONTWAIT);
        // The peer's close ends the loop with what has arrived, 0 when nothing did.
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            Fail("Receive");
        }
        nReceived += int(n);
    }
    return nReceived;
}

SocketAddress CBlockingSocket::GetSockAddr() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("GetSockName");
    return FromSockaddr(address);
}

void CBlockingSocket::Interrupt()
{
    m_bInterrupted = true;
    // Loaded, not exchanged: the socket stays owned and is only shut down, which wakes a blocked
    // accept4.
    const int hSocket = m_hSocket.load();
    if (hSocket >= 0)
        ::shutdown(hSocket, SHUT_RDWR);
}

void CBlockingSocket::Close()
{
    // The exchange lets only one of two racing callers close the descriptor.
    const int hSocket = m_hSocket.exchange(-1);
    if (hSocket >= 0)
        ::close(hSocket);
}

} // namespace platform::net
