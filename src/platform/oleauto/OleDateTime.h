// OLE Automation date: days since 1899-12-30 as a double, the fraction the time of day, and a status.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::oleauto {

class COleDateTime
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // Serialised size: little-endian double, then little-endian int32 status.
    static constexpr int ByteSize = 12;

    COleDateTime() = default; // 1899-12-30 00:00:00, valid
    explicit COleDateTime(double date, DateTimeStatus status = valid);
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const QDateTime& dateTime);

    static COleDateTime GetCurrentTime();
    static COleDateTime Null() { return COleDateTime(0.0, null); }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }
    double Value() const { return m_dt; }

    // Each returns true and sets the value when the parts are in range; otherwise the status
    // becomes invalid and false is returned.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day);
    bool SetTime(int hour, int minute, int second); // on 1899-12-30

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // Local date and time, exact to the second; an invalid QDateTime when the status is not valid.
    QDateTime toQDateTime() const;
    QDate date() const;
    QTime time() const;

    // strftime-like: %Y %y %m %d %H %M %S %%; other characters are copied. Empty unless valid.
    QString Format(const char* format) const;
    QString Format(const QString& format) const;

    QByteArray toBytes() const;
    // Fewer than 12 bytes give nullopt; of a longer block the first 12 are taken.
    static std::optional<COleDateTime> fromBytes(const QByteArray& bytes);

    bool operator==(const COleDateTime& other) const = default;

private:
    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

} // namespace platform::oleauto
