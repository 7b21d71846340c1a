// The network browser over libsmbclient. libsmbclient calls can block past any time-out of their own
// (name resolution, broadcasts), so each session runs them on a worker thread of its own and every
// caller waits only until its deadline; a worker that is still busy then is left to finish alone.
#include "NetEnumLog.h"
#include "NetworkBrowser.h"
#include "SmbClientLibrary.h"

#include "platform/core/DetachedThreads.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::netenum {

namespace {

// libsmbclient's own limit for each connection and answer.
constexpr int kSmbTimeoutMs = 2000;
// How long the ending process waits for workers and look-ups still running.
constexpr std::chrono::seconds kExitWait{5};

// Threads left to finish alone are counted; the process waits for them (at most kExitWait) when it
// ends, so that none of them runs on into libraries that are being torn down.
core::DetachedThreads& Stragglers()
{
    static auto* const threads = new core::DetachedThreads; // never freed: a late thread may still report to it
    return *threads;
}

struct StragglersAtExit
{
    ~StragglersAtExit() { Stragglers().waitAllEnded(kExitWait); }
};

// Held by a thread's function object from before the thread starts until it ends.
std::shared_ptr<void> StragglerToken()
{
    // Made on first use, so destroyed early at the process's end, before the libraries.
    static StragglersAtExit atExit;
    return Stragglers().token();
}

struct Call
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> abandoned = false;
    EnumResult result; // guarded by mutex

    void Finish(bool complete)
    {
        std::lock_guard lock(mutex);
        result.complete = complete;
        finished = true;
        done.notify_all();
    }

    // Waits until the deadline; what has come by then, marked incomplete when the call has not ended.
    EnumResult Wait(Deadline deadline)
    {
        std::unique_lock lock(mutex);
        if (!done.wait_until(lock, deadline, [this] { return finished; })) {
            abandoned = true;
            EnumResult partial;
            partial.entries = result.entries;
            return partial;
        }
        return result;
    }
};

struct Job
{
    Scope scope = Scope::GlobalNet;
    std::optional<NetResource> parent;
    std::shared_ptr<Call> call;
};

struct WorkerState
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
};

void NoAuthentication(const char*, const char*, char*, int, char*, int, char*, int)
{
    // Browsing is anonymous: user and password stay empty.
}

SMBCCTX* NewContext(const SmbClientLibrary& smb)
{
    SMBCCTX* context = smb.smbc_new_context();
    if (!context)
        return nullptr;
    smb.smbc_setDebug(context, 0);
    smb.smbc_setTimeout(context, kSmbTimeoutMs);
    smb.smbc_setFunctionAuthData(context, NoAuthentication);
    smb.smbc_setOptionUseKerberos(context, false);
    // The browse lists of workgroups and their servers exist only in SMB1; this anonymous context
    // reads nothing else.
    smb.smbc_setOptionProtocols(context, "NT1", nullptr);
    if (!smb.smbc_init_context(context)) {
        qCWarning(lcNetEnum) << "network browsing: libsmbclient cannot start:" << std::strerror(errno);
        smb.smbc_free_context(context, 0);
        return nullptr;
    }
    return context;
}

QByteArray UrlOf(const SmbClientLibrary& smb, SMBCCTX* context, const Job& job)
{
    QString host;
    if (job.scope == Scope::Context) {
        const char* workgroup = smb.smbc_getWorkgroup(context);
        host = QString::fromUtf8(workgroup ? workgroup : "");
        if (host.isEmpty())
            return {};
    } else if (job.parent) {
        host = job.parent->strRemoteName;
        while (host.startsWith(QLatin1Char('\\')))
            host.remove(0, 1);
        if (host.isEmpty())
            return {};
    }
    // Names may hold blanks, '@', ';' or non-ASCII letters: each goes in percent-encoded.
    return "smb://" + (host.isEmpty() ? QByteArray() : QUrl::toPercentEncoding(host) + '/');
}

std::optional<NetResource> ResourceOf(const smbc_dirent& entry)
{
    NetResource resource;
    const QString name = QString::fromUtf8(entry.name);
    resource.strComment = QString::fromUtf8(entry.comment ? entry.comment : "");
    switch (entry.smbc_type) {
    case SMBC_WORKGROUP:
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_DOMAIN;
        resource.dwUsage = RESOURCEUSAGE_CONTAINER;
        resource.strRemoteName = name;
        return resource;
    case SMBC_SERVER:
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_SERVER;
        resource.dwUsage = RESOURCEUSAGE_CONTAINER;
        resource.strRemoteName = QStringLiteral("\\\\") + name;
        return resource;
    case SMBC_FILE_SHARE:
    case SMBC_PRINTER_SHARE:
        resource.dwType = entry.smbc_type == SMBC_FILE_SHARE ? RESOURCETYPE_DISK : RESOURCETYPE_PRINT;
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_SHARE;
        resource.dwUsage = RESOURCEUSAGE_CONNECTABLE;
        resource.strRemoteName = name;
        return resource;
    default:
        return std::nullopt;
    }
}

void List(const SmbClientLibrary* smb, SMBCCTX* context, const Job& job)
{
    Call& call = *job.call;
    const QByteArray url = smb && context ? UrlOf(*smb, context, job) : QByteArray();
    if (url.isEmpty()) {
        call.Finish(false);
        return;
    }
    SMBCFILE* dir = smb->smbc_getFunctionOpendir(context)(context, url.constData());
    if (!dir) {
        call.Finish(false);
        return;
    }
    bool complete = false;
    for (;;) {
        if (call.abandoned)
            break;
        errno = 0;
        const smbc_dirent* entry = smb->smbc_getFunctionReaddir(context)(context, dir);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        if (std::optional<NetResource> resource = ResourceOf(*entry)) {
            std::lock_guard lock(call.mutex);
            call.result.entries.push_back(std::move(*resource));
        }
    }
    smb->smbc_getFunctionClosedir(context)(context, dir);
    call.Finish(complete);
}

// Held by a worker while it is inside libsmbclient.
std::mutex& SmbClientLock()
{
    static auto* const lock = new std::mutex; // never freed: a late worker may still hold it
    return *lock;
}

void RunWorker(const std::shared_ptr<WorkerState>& state, const std::shared_ptr<SmbClientLibrarySource>& source)
{
    std::shared_ptr<const SmbClientLibrary> smb;
    SMBCCTX* context = nullptr;
    bool contextTried = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
            if (state->stop)
                break;
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        if (job.call->abandoned) {
            job.call->Finish(false);
            continue;
        }
        // Loading touches none of libsmbclient's state (the source loads once, then answers at once);
        // without the library the call fails at once, whatever another session's worker is doing.
        if (!smb)
            smb = source->load();
        if (!smb) {
            job.call->Finish(false);
            continue;
        }
        // libsmbclient's global state is not safe for two threads at once (its thread hooks are not
        // exported here), and an earlier session's worker may still be inside a call.
        std::lock_guard lock(SmbClientLock());
        if (!contextTried) {
            context = NewContext(*smb);
            contextTried = true;
        }
        List(smb.get(), context, job);
    }
    if (context) {
        std::lock_guard lock(SmbClientLock());
        smb->smbc_free_context(context, 1);
    }
}

struct Lookup
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<quint32> address;
};

class SmbNetworkBrowser final : public NetworkBrowser
{
public:
    SmbNetworkBrowser() : m_state(std::make_shared<WorkerState>())
    {
        m_worker = std::thread([state = m_state, source = CurrentSmbClientLibrarySource(), token = StragglerToken()] {
            RunWorker(state, source);
        });
    }

    ~SmbNetworkBrowser() override
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->wake.notify_all();
        // The worker may sit in a call that has outlived its caller; it ends on its own.
        m_worker.detach();
    }

    EnumResult Enumerate(Scope scope, const NetResource* parent, Deadline deadline) override
    {
        auto call = std::make_shared<Call>();
        {
            std::lock_guard lock(m_state->mutex);
            Job job;
            job.scope = scope;
            if (parent)
                job.parent = *parent;
            job.call = call;
            m_state->jobs.push_back(std::move(job));
        }
        m_state->wake.notify_all();
        return call->Wait(deadline);
    }

    std::optional<quint32> LookupIPv4(const QString& host, Deadline deadline) override
    {
        const QByteArray name = host.toUtf8();
        if (name.isEmpty() || name.contains('\0'))
            return std::nullopt;
        auto lookup = std::make_shared<Lookup>();
        // getaddrinfo has no time limit of its own: it runs apart, and a late answer is dropped.
        std::thread([lookup, name, token = StragglerToken()] {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            std::optional<quint32> address;
            if (getaddrinfo(name.constData(), nullptr, &hints, &found) == 0 && found) {
                for (const addrinfo* it = found; it; it = it->ai_next) {
                    if (it->ai_family == AF_INET) {
                        address = reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr.s_addr;
                        break;
                    }
                }
                freeaddrinfo(found);
            }
            std::lock_guard lock(lookup->mutex);
            lookup->address = address;
            lookup->finished = true;
            lookup->done.notify_all();
        }).detach();
        std::unique_lock lock(lookup->mutex);
        if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
            return std::nullopt;
        return lookup->address;
    }

private:
    std::shared_ptr<WorkerState> m_state;
    std::thread m_worker;
};

} // namespace

std::unique_ptr<NetworkBrowser> CreateSmbNetworkBrowser()
{
    return std::make_unique<SmbNetworkBrowser>();
}

} // namespace platform::netenum
