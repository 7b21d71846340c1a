/*
 * Seals secret strings with a per-user key kept in a file beside the settings, using libsodium's
 * secretbox. Protect and Unprotect both go through LoadKey, which starts the library once, reads
 * the key with ReadKey and, only when create is set, writes a new one with CreateKey if the file
 * is missing or of the wrong size. A protected value is the prefix followed by base64 of a random
 * nonce, the MAC and the ciphertext. ReadSecret passes text without the prefix through unchanged.
 * Keys sit in a Key that zeroes itself on every return path.
 */
#include "platform/protect/Protect.h"

#include "platform/core/Logging.h"
#include "platform/core/RegularFile.h"
#include "platform/profile/Profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace platform::protect {

namespace {

constexpr qsizetype KeySize = crypto_secretbox_KEYBYTES;

// Wipes the key from memory when it goes out of scope.
struct Key
{
    unsigned char bytes[KeySize];
    // Each function holds its Key by value, so this destructor wipes the key on every early return
    // as well as on success.
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool SodiumReady()
{
    // The static makes sodium_init run once per process; a failure is remembered, so every later
    // call also reports the library as not ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

enum class KeyFile {
    Ready,     // key read
    Missing,   // no file of that name
    WrongSize, // the user's own regular file, but no key: it may be replaced
    Refused,   // a link, another user's file, a FIFO, device or folder, or unreadable: left alone
};

QString Describe(const QString& path, const QString& what)
{
    return QStringLiteral("the key file %1 %2").arg(path, what);
}

QString DescribeErrno(const QString& path, int error)
{
    return Describe(path, QStringLiteral("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}

// Reads the key without following a link and without blocking on a FIFO or device. Only the user's
// own regular file is used; one that others could read is made private first.
KeyFile ReadKey(const QString& path, Key& key, QString& error)
{
    using platform::core::RegularFile;
    RegularFile file = RegularFile::open(path, O_RDONLY, RegularFile::Links::Refuse);
    switch (file.status()) {
    case RegularFile::Status::Opened:
        break;
    case RegularFile::Status::Missing:
        return KeyFile::Missing;
    case RegularFile::Status::Link:
        error = Describe(path, QStringLiteral("is a symbolic link; it is not used"));
        return KeyFile::Refused;
    case RegularFile::Status::NotRegular:
        error = Describe(path, QStringLiteral("is not a regular file; it is not used"));
        return KeyFile::Refused;
    case RegularFile::Status::Failed:
        error = file.error() == EISDIR ? Describe(path, QStringLiteral("is not a regular file; it is not used"))
                                       : DescribeErrno(path, file.error());
        return KeyFile::Refused;
    }
    const struct stat& info = file.info();
    // Owner and mode are checked before any byte is read, so another user's file is refused
    // without its content ever being used.
    if (info.st_uid != ::geteuid()) {
        error = Describe(path, QStringLiteral("belongs to another user; it is not used"));
        return KeyFile::Refused;
    }
    // 077 masks the group and other permission bits: a mode of 0644 gives 044, not zero, so the
    // file is set to 0600 before the key is read.
    if ((info.st_mode & 077) != 0) {
        if (::fchmod(file.fd(), 0600) != 0) {
            error = Describe(path, QStringLiteral("can be read by others and cannot be made private"));
            return KeyFile::Refused;
        }
        qCWarning(lcQuorvanel).noquote() << Describe(path, QStringLiteral("could be read by others; made private"));
    }
    unsigned char extra = 0;
    const ssize_t read = ::read(file.fd(), key.bytes, KeySize);
    // The second read must return 0, meaning end of file. Only a file of exactly KeySize bytes is
    // a key; a shorter file, a longer one such as KeySize + 1 bytes, or a failed read counts as
    // WrongSize.
    if (read != KeySize || ::read(file.fd(), &extra, 1) != 0) {
        error = Describe(path, QStringLiteral("holds no key"));
        return KeyFile::WrongSize;
    }
    return KeyFile::Ready;
}

// Writes a fresh key beside the settings. The key is written to a private temporary file and
// linked into place, so a concurrent start never reads half a key; neither name is followed if a
// link stands there.
bool CreateKey(const QString& path, bool replace, QString& error)
{
    const QByteArray target = QFile::encodeName(path);
    // Eight random bytes give a 16-character hex suffix, so two starts writing at once pick
    // different temporary names; O_EXCL makes open fail rather than reuse a name that already
    // exists.
    unsigned char suffix[8];
    randombytes_buf(suffix, sizeof suffix);
    const QByteArray temp = target + ".tmp-" + QByteArray(reinterpret_cast<const char*>(suffix), sizeof suffix).toHex();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error =
            Describe(path, QStringLiteral("cannot be created: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    Key key;
    randombytes_buf(key.bytes, KeySize);
    // fsync runs before the file gets its final name, so the key's bytes are flushed before
    // another start can find the file.
    const bool written = ::write(fd, key.bytes, KeySize) == KeySize && ::fsync(fd) == 0;
    // errno is saved before close, which could overwrite it.
    int failure = written ? 0 : errno;
    ::close(fd);
    bool placed = false;
    // With replace set (a wrong-size file stands at the target), rename overwrites it. Otherwise
    // link fails on an existing name, and EEXIST counts as placed: a key that a concurrent start
    // linked first stays, and LoadKey reads that one back.
    if (written) {
        // rename and link replace or refuse a link at the target; they never write through it.
        if (replace)
            placed = ::rename(temp.constData(), target.constData()) == 0;
        else
            placed = ::link(temp.constData(), target.constData()) == 0 || errno == EEXIST;
        if (!placed)
            failure = errno;
    }
    ::unlink(temp.constData());
    // By this point the temporary name has been unlinked in every case: after link the key lives
    // on under the target name, and after a successful rename the temporary name was already gone.
    if (!placed)
        error =
            Describe(path, QStringLiteral("cannot be created: %1").arg(QString::fromLocal8Bit(std::strerror(failure))));
    return placed;
}

bool LoadKey(Key& key, bool create, QString& error)
{
    if (!SodiumReady()) {
        error = QStringLiteral("the encryption library cannot start");
        return false;
    }
    const QString path = KeyFilePath();
    const KeyFile found = ReadKey(path, key, error);
    if (found == KeyFile::Ready)
        return true;
    // ReadKey sets no message for a missing file, so it is set here; it is logged only when no key
    // is created.
    if (found == KeyFile::Missing)
        error = Describe(path, QStringLiteral("does not exist"));
    // Refused files are never replaced, even when create is set. Unprotect passes create as false,
    // so a missing key makes it fail rather than make a new key, which could not open any value
    // sealed before.
    if (!create || found == KeyFile::Refused) {
        qCWarning(lcQuorvanel).noquote() << error;
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A key file of the wrong size can open nothing; it is replaced.
    if (!CreateKey(path, found == KeyFile::WrongSize, error) || ReadKey(path, key, error) != KeyFile::Ready) {
        qCWarning(lcQuorvanel).noquote() << error;
        return false;
    }
    return true;
}

} // namespace

QString KeyFilePath()
{
    return profile::Profile::SettingsFolder() + QStringLiteral("/Quorvanel.key");
}

bool IsProtected(const QString& stored)
{
    return stored.startsWith(QLatin1String(ProtectedPrefix));
}

std::optional<QString> Protect(const QString& plain, QString* error)
{
    Key key;
    QString reason;
    if (!LoadKey(key, true, reason)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    const QByteArray message = plain.toUtf8();
    // Layout: the nonce, then the MAC and the ciphertext as crypto_secretbox_easy writes them
    // after it. For a 5-byte UTF-8 text this is 24 + 16 + 5 = 45 bytes.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce on each call means sealing the same text twice gives two different
    // stored strings.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.bytes);
    return QLatin1String(ProtectedPrefix) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> Unprotect(const QString& stored, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!IsProtected(stored))
        return fail(QStringLiteral("the value is not protected"));
    // sizeof ProtectedPrefix counts the terminating zero, so subtracting 1 gives the 8 characters
    // of "qvprot1:", which are skipped before decoding.
    const auto result = QByteArray::fromBase64Encoding(stored.mid(qsizetype(sizeof ProtectedPrefix - 1)).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Invalid base64 stops decoding, and fewer bytes than nonce plus MAC cannot hold a box, so
    // both are rejected before the key file is read.
    if (!result || result.decoded.size() < overhead)
        return fail(QStringLiteral("the protected value is damaged"));
    const QByteArray& sealed = result.decoded;
    Key key;
    QString reason;
    if (!LoadKey(key, false, reason))
        return fail(reason);
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    // The length passed covers the MAC and the ciphertext, everything after the nonce. The call
    // returns nonzero when the MAC does not verify, so a wrong key and altered bytes fail the same
    // way.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce, key.bytes)
        != 0)
        return fail(QStringLiteral("the protected value does not open with the key (another key, or damaged)"));
    return QString::fromUtf8(message);
}

std::optional<QString> ReadSecret(const QString& stored, QString* error)
{
    // Text without the prefix counts as a value stored in plain form and is returned as it stands,
    // with no key needed.
    if (!IsProtected(stored))
        return stored;
    return Unprotect(stored, error);
}

} // namespace platform::protect
