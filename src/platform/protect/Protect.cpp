#include "platform/protect/Protect.h"

#include "platform/core/Logging.h"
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
#include <optional>

namespace platform::protect {

namespace {

constexpr qsizetype KeySize = crypto_secretbox_KEYBYTES;

// Wipes the key from memory when it goes out of scope.
struct Key
{
    unsigned char bytes[KeySize];
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool readKey(const QString& path, Key& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 read = file.read(reinterpret_cast<char*>(key.bytes), KeySize);
    return read == KeySize && file.atEnd();
}

// Writes a fresh key beside the settings. The key is written to a private temporary file and
// linked into place, so a concurrent start never reads half a key.
bool createKey(const QString& path, bool replace)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // mode 0600
    if (fd < 0)
        return false;
    Key key;
    randombytes_buf(key.bytes, KeySize);
    const bool written = ::write(fd, key.bytes, KeySize) == KeySize && ::fsync(fd) == 0;
    ::close(fd);
    bool placed = false;
    if (written) {
        if (replace)
            placed = ::rename(temp.constData(), target.constData()) == 0;
        else
            placed = ::link(temp.constData(), target.constData()) == 0 || errno == EEXIST;
    }
    ::unlink(temp.constData());
    return placed;
}

bool loadKey(Key& key, bool create)
{
    if (!sodiumReady())
        return false;
    const QString path = keyFilePath();
    if (readKey(path, key))
        return true;
    if (!create)
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A key file of the wrong size can open nothing; it is replaced.
    const bool replace = QFile::exists(path);
    if (!createKey(path, replace)) {
        qCWarning(lcQuorvanel) << "cannot create the key file" << path;
        return false;
    }
    return readKey(path, key);
}

} // namespace

QString keyFilePath()
{
    return profile::Profile::settingsFolder() + QStringLiteral("/Quorvanel.key");
}

bool isProtected(const QString& stored)
{
    return stored.startsWith(QLatin1String(ProtectedPrefix));
}

QString protect(const QString& plain)
{
    Key key;
    if (!loadKey(key, true))
        return {};
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce, key.bytes);
    return QLatin1String(ProtectedPrefix) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> unprotect(const QString& stored)
{
    if (!isProtected(stored))
        return std::nullopt;
    const auto result = QByteArray::fromBase64Encoding(
        stored.mid(qsizetype(sizeof ProtectedPrefix - 1)).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!result || result.decoded.size() < overhead)
        return std::nullopt;
    const QByteArray& sealed = result.decoded;
    Key key;
    if (!loadKey(key, false))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, key.bytes) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QString readSecret(const QString& stored)
{
    if (!isProtected(stored))
        return stored;
    return unprotect(stored).value_or(QString());
}

} // namespace platform::protect
