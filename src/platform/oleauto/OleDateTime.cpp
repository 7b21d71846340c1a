/*
 * A COleDateTime holds a day count from 1899-12-30 as a double, with the time of day in its
 * fraction, and a status. The constructors and setters go through SetDateTime, and every reader
 * goes through date() and time(), which use Split. Format expands %-codes, and toBytes and
 * fromBytes use a fixed little-endian layout.
 */
#include "platform/oleauto/OleDateTime.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace platform::oleauto {

namespace {

constexpr qint64 SecondsPerDay = 86400;

// Day 0 of the stored value; SetTime builds on this date, so a time alone has a whole part of 0.
qint64 EpochJulianDay()
{
    return QDate(1899, 12, 30).toJulianDay();
}

// Splits the value into a day number and the seconds of that day, rounded to the second.
bool Split(double dt, qint64& day, qint64& seconds)
{
    // Rejects NaN, infinities and any magnitude above 3.0e6, so date() and time() report such
    // values as invalid.
    if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6)
        return false;
    day = static_cast<qint64>(dt); // towards zero: -0.5 and 0.5 are the same day
    // The sign of the fraction is dropped: -1.25 gives day -1 and 21600 seconds, which is 06:00 of
    // 1899-12-29.
    seconds = std::llround(std::fabs(dt - static_cast<double>(day)) * SecondsPerDay);
    // Rounding can reach a full day: 0.9999999 rounds to 86400 seconds, which becomes 00:00 of day
    // 1.
    if (seconds >= SecondsPerDay) {
        seconds -= SecondsPerDay;
        ++day;
    }
    return true;
}

// Writes exactly width digits, zero-padded, and keeps only the last width digits: 7 at width 2
// gives "07", and 2024 at width 2 gives "24". The width must not exceed 4, the size of the buffer.
void AppendDigits(QString& out, int value, int width)
{
    QChar buffer[4];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = QLatin1Char(static_cast<char>('0' + value % 10));
        value /= 10;
    }
    out.append(buffer, width);
}

} // namespace

COleDateTime::COleDateTime(double date, DateTimeStatus status) : m_dt(date), m_status(status)
{
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid()) {
        m_status = invalid;
        return;
    }
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    SetDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

COleDateTime COleDateTime::GetCurrentTime()
{
    return COleDateTime(QDateTime::currentDateTime());
}

bool COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    // Any part out of range zeroes the value and marks it invalid; QDate itself rejects days such
    // as 31 April.
    if (year < 100 || year > 9999 || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    const qint64 days = date.toJulianDay() - EpochJulianDay();
    const double fraction = static_cast<double>(hour * 3600 + minute * 60 + second) / SecondsPerDay;
    // Before the epoch the time is subtracted, because Split reads the magnitude of the fraction:
    // 1899-12-29 06:00 gives -1 - 0.25 = -1.25.
    m_dt = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    m_status = valid;
    return true;
}

bool COleDateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

bool COleDateTime::SetTime(int hour, int minute, int second)
{
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

QDate COleDateTime::date() const
{
    qint64 day = 0;
    qint64 seconds = 0;
    if (m_status != valid || !Split(m_dt, day, seconds))
        return {};
    return QDate::fromJulianDay(EpochJulianDay() + day);
}

QTime COleDateTime::time() const
{
    qint64 day = 0;
    qint64 seconds = 0;
    if (m_status != valid || !Split(m_dt, day, seconds))
        return {};
    return QTime(0, 0).addSecs(static_cast<int>(seconds));
}

QDateTime COleDateTime::toQDateTime() const
{
    const QDate d = date();
    if (!d.isValid())
        return {};
    return QDateTime(d, time());
}

// On an invalid or null value, these getters return what Qt's invalid QDate and QTime report: 0
// for the date parts and -1 for the time parts.
int COleDateTime::GetYear() const
{
    return date().year();
}
int COleDateTime::GetMonth() const
{
    return date().month();
}
int COleDateTime::GetDay() const
{
    return date().day();
}
int COleDateTime::GetHour() const
{
    return time().hour();
}
int COleDateTime::GetMinute() const
{
    return time().minute();
}
int COleDateTime::GetSecond() const
{
    return time().second();
}

QString COleDateTime::Format(const char* format) const
{
    return Format(QString::fromUtf8(format));
}

QString COleDateTime::Format(const QString& format) const
{
    // A null or invalid value formats as an empty string; for example, "%H:%M:%S" at 9:05:03 gives
    // "09:05:03".
    const QDate d = date();
    if (!d.isValid())
        return {};
    const QTime t = time();
    QString out;
    out.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone '%' at the end is copied as it is.
        if (c != QLatin1Char('%') || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const QChar code = format.at(++i);
        switch (code.unicode()) {
        case 'Y':
            AppendDigits(out, d.year(), 4);
            break;
        case 'y':
            AppendDigits(out, d.year() % 100, 2);
            break;
        case 'm':
            AppendDigits(out, d.month(), 2);
            break;
        case 'd':
            AppendDigits(out, d.day(), 2);
            break;
        case 'H':
            AppendDigits(out, t.hour(), 2);
            break;
        case 'M':
            AppendDigits(out, t.minute(), 2);
            break;
        case 'S':
            AppendDigits(out, t.second(), 2);
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        // An unknown code is copied together with its '%', so "%Q" stays "%Q".
        default:
            out += c;
            out += code;
        }
    }
    return out;
}

QByteArray COleDateTime::toBytes() const
{
    // The double's raw bits go in as 8 little-endian bytes, then the status as a little-endian
    // 32-bit integer at offset 8; any bytes after those stay zero.
    QByteArray bytes(ByteSize, '\0');
    quint64 bits = 0;
    std::memcpy(&bits, &m_dt, sizeof bits);
    qToLittleEndian<quint64>(bits, bytes.data());
    qToLittleEndian<qint32>(static_cast<qint32>(m_status), bytes.data() + 8);
    return bytes;
}

std::optional<COleDateTime> COleDateTime::fromBytes(const QByteArray& bytes)
{
    if (bytes.size() < ByteSize)
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double dt = 0.0;
    std::memcpy(&dt, &bits, sizeof dt);
    const qint32 status = qFromLittleEndian<qint32>(bytes.constData() + 8);
    // Any status number other than valid or null reads back as invalid.
    const DateTimeStatus st = status == valid ? valid : status == null ? null : invalid;
    return COleDateTime(dt, st);
}

} // namespace platform::oleauto
