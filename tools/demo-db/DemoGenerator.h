// Builds the demo database's rows: people, cards, terminals, doors and a month of registrations.
#pragma once

#include "DemoData.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>

#include <vector>

struct DemoOptions
{
    int registrations = 30000;
    int employees = 0;         // 0: chosen from the number of registrations
    int employeePhotos = 400;  // portraits for at most this many employees
    int checkpointPhotos = -1; // photos of card reads at the camera terminals, latest first; -1: all
    int days = 30;             // the registrations cover these days before today, and today
    quint32 seed = 20240315;
    QDateTime now; // wall-clock time held as Qt::UTC; invalid: the current local time
};

class DemoGenerator
{
public:
    explicit DemoGenerator(DemoOptions options);

    DemoData generate();

    // The 8 characters of a card number within its 16-character medium id.
    static QString cardOfMedium(const QString& mediaId) { return mediaId.mid(6, 8); }

private:
    enum class Kind { Arrival, Departure, Midday, Manual, Sensor, UnknownCode, Stranger };

    void addDepartments(DemoData& data);
    void addEmployees(DemoData& data);
    void addCards(DemoData& data);
    void addCodes(DemoData& data);
    void addRegistrations(DemoData& data);
    void addCheckpointPhotos(DemoData& data);

    DemoRegistration sampleRegistration(const DemoData& data);
    QDateTime sampleTime(Kind kind);
    QString newCardNumber();
    // The card the employee (by index) held at time, or an empty text.
    QString cardHeldAt(const DemoData& data, std::size_t employee, const QDateTime& time) const;
    QString decorate(const QString& card);
    double normal(double mean, double deviation);
    template<typename T> const T& pick(const std::vector<T>& items)
    {
        return items[m_random.bounded(static_cast<quint32>(items.size()))];
    }

    DemoOptions m_options;
    QRandomGenerator m_random;
    QDateTime m_firstDay;
    std::vector<QString> m_strangerCards;
    std::vector<std::vector<std::size_t>> m_assignmentsOf; // per employee index, into data.assignments
    QSet<QString> m_usedCards;
};
