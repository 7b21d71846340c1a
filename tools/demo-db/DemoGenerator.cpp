/*
 * Builds the demo database content, fully determined by the seed in the options. generate() runs
 * the add steps in a fixed order, and each step draws from m_random, so reordering steps or draws
 * changes everything after them. addCards fills m_assignmentsOf and m_strangerCards, which
 * sampleRegistration needs, and the checkpoint photos are derived from the finished registrations.
 * Only painting the photos runs in parallel, and each photo gets a seed drawn in sequence
 * beforehand.
 */
#include "DemoGenerator.h"

#include "CheckpointScene.h"
#include "DemoNames.h"
#include "PortraitPainter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Cards that no employee holds. Stranger registrations use them, and so does the fallback when no
// employee card is found.
constexpr int kStrangerCards = 25;

// Encodes in memory; a failed save gives an empty array.
QByteArray jpegOf(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// The local date and time are labelled UTC, so every time of day exists and no daylight-saving
// shift moves the values.
QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// Terminals whose card reads the entrance cameras photograph.
bool hasCamera(const QString& terminal)
{
    return terminal == QLatin1String("01") || terminal == QLatin1String("02") || terminal == QLatin1String("08");
}

} // namespace

// Defaults: now is the current local wall clock. At least one day is covered and there are no
// negative registrations. Employees default to registrations/100, clamped to 300..20000: 1,000,000
// registrations give 10000 employees, and 5000 give 300. The first day is midnight, days before
// now.
DemoGenerator::DemoGenerator(DemoOptions options) : m_options(std::move(options)), m_random(m_options.seed)
{
    if (!m_options.now.isValid()) {
        const QDateTime local = QDateTime::currentDateTime();
        m_options.now = wallClock(local.date(), local.time());
    }
    m_options.days = std::max(m_options.days, 1);
    m_options.registrations = std::max(m_options.registrations, 0);
    if (m_options.employees <= 0)
        m_options.employees = std::clamp(m_options.registrations / 100, 300, 20000);
    m_firstDay = wallClock(m_options.now.date().addDays(-m_options.days), QTime(0, 0));
}

DemoData DemoGenerator::generate()
{
    DemoData data;
    addDepartments(data);
    addEmployees(data);
    addCards(data);
    addCodes(data);
    addRegistrations(data);
    addCheckpointPhotos(data);
    return data;
}

// Ids start at 1 in the order of DemoNames::departments().
void DemoGenerator::addDepartments(DemoData& data)
{
    int id = 1;
    for (const QString& name : DemoNames::departments())
        data.departments.push_back({id++, name});
}

void DemoGenerator::addEmployees(DemoData& data)
{
    const QStringList& male = DemoNames::maleFirstNames();
    const QStringList& female = DemoNames::femaleFirstNames();
    const QStringList& last = DemoNames::lastNames();
    const QStringList& apostrophe = DemoNames::apostropheLastNames();
    for (int i = 0; i < m_options.employees; ++i) {
        DemoEmployee employee;
        employee.id = 1001 + i;
        const QStringList& first = m_random.bounded(2) ? male : female;
        employee.firstName = first.at(m_random.bounded(static_cast<int>(first.size())));
        // Employees 7, 78, 149 and so on (every 71st) get the apostrophe names in turn; all others
        // get a random last name.
        employee.lastName = (i % 71 == 7) ? apostrophe.at((i / 71) % apostrophe.size())
                                          : last.at(m_random.bounded(static_cast<int>(last.size())));
        // Big departments: production and the warehouse.
        const int roll = m_random.bounded(100);
        // A roll of 0-29 gives department 3, 30-44 gives department 5, and the rest pick uniformly
        // from all departments, 3 and 5 included.
        employee.departmentId = roll < 30   ? 3
                                : roll < 45 ? 5
                                            : 1 + m_random.bounded(static_cast<int>(data.departments.size()));
        // Some have no photo at all, one has an empty field.
        if (i == 13)
            employee.photo = QByteArray();
        else if (i < m_options.employeePhotos && m_random.bounded(100) >= 12)
            employee.photo = jpegOf(PortraitPainter::paint(m_random), 85);
        data.employees.push_back(std::move(employee));
    }
}

QString DemoGenerator::newCardNumber()
{
    for (;;) {
        // bounded excludes its bound, so cards run from 10000000 to 99999998, always eight digits;
        // the loop repeats until an unused one comes up.
        const QString card = QString::number(10000000 + m_random.bounded(89999999));
        if (!m_usedCards.contains(card)) {
            m_usedCards.insert(card);
            return card;
        }
    }
}

void DemoGenerator::addCards(DemoData& data)
{
    // For each employee, the indices of that employee's rows in data.assignments; cardHeldAt
    // searches them.
    m_assignmentsOf.assign(data.employees.size(), {});
    auto assign = [&](std::size_t employee, const QString& card, QDateTime from, std::optional<QDateTime> to) {
        // "000100", the eight-digit card and two random digits make the 16 characters: card
        // 12345678 with draw 7 gives 0001001234567807.
        const QString media =
            QStringLiteral("000100") + card + QStringLiteral("%1").arg(m_random.bounded(100), 2, 10, QLatin1Char('0'));
        m_assignmentsOf[employee].push_back(data.assignments.size());
        data.assignments.push_back({media, data.employees[employee].id, std::move(from), std::move(to)});
    };
    const qint64 monthSeconds = m_firstDay.secsTo(m_options.now);
    // Employees who leave during the period hand their card on to a newcomer two days later.
    const std::size_t leavers = std::min<std::size_t>(3, data.employees.size() / 100);
    for (std::size_t i = 0; i < data.employees.size(); ++i) {
        // Hired 30 to 2029 days before the first day, at 08:00. Both this date and the roll are
        // drawn for every employee, even those who skip them.
        const QDateTime hired = m_firstDay.addDays(-30 - m_random.bounded(2000)).addSecs(8 * 3600);
        const int roll = m_random.bounded(100);
        if (i < leavers * 2) {
            if (i % 2 == 1)
                continue; // the newcomer's card comes with the leaver's
            const QString card = newCardNumber();
            // The leaving time falls in the middle third of the period; the card passes on two
            // days later, so there is a gap.
            const QDateTime left = m_firstDay.addSecs(monthSeconds / 3 + m_random.bounded(int(monthSeconds / 3)));
            assign(i, card, hired, left);
            assign(i + 1, card, left.addDays(2), std::nullopt);
        } else if (i == data.employees.size() - 1) {
            // One employee whose card has not been issued yet.
        } else if (roll < 8) {
            // A new card during the period: the old one stops, the new one starts at the same moment.
            const QDateTime changed = m_firstDay.addSecs(m_random.bounded(int(monthSeconds)));
            assign(i, newCardNumber(), hired, changed);
            assign(i, newCardNumber(), changed, std::nullopt);
        } else if (roll < 12) {
            // A card lost long ago.
            const QDateTime lost = hired.addDays(10 + m_random.bounded(200));
            assign(i, newCardNumber(), hired, lost);
            assign(i, newCardNumber(), lost.addDays(1), std::nullopt);
        } else {
            assign(i, newCardNumber(), hired, std::nullopt);
        }
    }
    for (int i = 0; i < kStrangerCards; ++i)
        m_strangerCards.push_back(newCardNumber());
}

void DemoGenerator::addCodes(DemoData& data)
{
    data.activities = {
        {1, QStringLiteral("Ulaz na posao")},
        {2, QStringLiteral("Izlaz s posla")},
        {3, QStringLiteral("Službeni izlaz")},
        {4, QStringLiteral("Privatni izlaz")},
        {5, QStringLiteral("Povratak sa pauze")},
        {10, QStringLiteral("Otvorena vrata")},
        {11, QStringLiteral("Nasilno otvaranje vrata")},
        {12, QStringLiteral("Vrata predugo otvorena")},
        {13, QStringLiteral("Nepoznat događaj")},
    };
    data.terminals = {
        {QStringLiteral("01"), QStringLiteral("Glavni ulaz - čitač 1")},
        {QStringLiteral("02"), QStringLiteral("Glavni ulaz - čitač 2")},
        {QStringLiteral("03"), QStringLiteral("Bočni ulaz")},
        {QStringLiteral("04"), QStringLiteral("Magacin")},
        {QStringLiteral("05"), QStringLiteral("Proizvodna hala")},
        {QStringLiteral("06"), QStringLiteral("Kantina")},
        {QStringLiteral("07"), QStringLiteral("Server sala")},
        {QStringLiteral("08"), QStringLiteral("Parking - rampa")},
        {QStringLiteral("99"), QStringLiteral("Ručni unos")},
        {QStringLiteral("-10"), QStringLiteral("Korekcija evidencije")},
        {QStringLiteral("M1"), QStringLiteral("Ručni terminal portirnice")},
        {QStringLiteral("M2"), QStringLiteral("Ručni terminal obezbeđenja")},
    };
    data.doors = {
        {1, QStringLiteral("Glavni ulaz")},
        {2, QStringLiteral("Bočni ulaz")},
        {3, QStringLiteral("Magacin - stara vrata")},
        {4, QStringLiteral("Magacin - nova vrata")},
        {5, QStringLiteral("Hala A")},
        {6, QStringLiteral("Kantina")},
        {7, QStringLiteral("Server sala")},
        {8, QStringLiteral("Rampa")},
        {9, QStringLiteral("Portirnica")},
    };
    // Every door mapping starts 400 days before the period, so it covers all sampled times.
    const QDateTime installed = m_firstDay.addDays(-400);
    const QHash<QString, int> doorOf = {
        {QStringLiteral("01"), 1}, {QStringLiteral("02"), 1}, {QStringLiteral("03"), 2}, {QStringLiteral("04"), 3},
        {QStringLiteral("05"), 5}, {QStringLiteral("06"), 6}, {QStringLiteral("07"), 7}, {QStringLiteral("08"), 8},
    };
    for (auto it = doorOf.cbegin(); it != doorOf.cend(); ++it) {
        // Terminals 01-08 map codes 1-4 and the sensor code 15 to their door.
        for (int code : {1, 2, 3, 4, 15})
            data.doorAssignments.push_back({it.key(), code, installed, it.value()});
    }
    // The warehouse got a new door half-way through the period.
    const QDateTime rebuilt = m_firstDay.addDays(m_options.days / 2).addSecs(6 * 3600);
    for (int code : {1, 2, 3, 4, 15})
        data.doorAssignments.push_back({QStringLiteral("04"), code, rebuilt, 4});
    for (const char* manual : {"99", "-10", "M1", "M2"}) {
        for (int code : {1, 2})
            data.doorAssignments.push_back({QString::fromLatin1(manual), code, installed, 9});
    }
    // QHash iteration order is not fixed, so the sort makes the output repeatable. Each terminal's
    // and code's history then lies together, oldest first. Terminal ids compare as strings, so
    // "-10" comes before "01".
    std::sort(data.doorAssignments.begin(), data.doorAssignments.end(), [](const auto& a, const auto& b) {
        return std::tie(a.terminalId, a.eventCode, a.validFrom) < std::tie(b.terminalId, b.eventCode, b.validFrom);
    });
}

double DemoGenerator::normal(double mean, double deviation)
{
    // Box-Muller; generateDouble() lies in [0, 1).
    const double u = 1.0 - m_random.generateDouble();
    const double v = m_random.generateDouble();
    return mean + deviation * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
}

QDateTime DemoGenerator::sampleTime(Kind kind)
{
    // Up to 50 tries. A weekend day is kept only 12% of the time, except for sensor events, and
    // times later than now (only possible on today) are drawn again. If every try fails, the
    // result falls in the last hour.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Day runs from 0 to days inclusive, so today is included.
        const int day = m_random.bounded(m_options.days + 1);
        const QDate date = m_firstDay.date().addDays(day);
        // Fewer people come at weekends.
        if (date.dayOfWeek() >= 6 && kind != Kind::Sensor && m_random.bounded(100) >= 12)
            continue;
        double seconds = 0;
        switch (kind) {
        case Kind::Arrival:
        case Kind::Stranger:
            // Arrivals average 07:15 with a 20-minute deviation, clamped to 05:30-10:00.
            // Departures average 15:30 with 35 minutes, clamped to 13:00-20:00. Midday, manual and
            // unknown events are uniform over 08:30-15:00.
            seconds = std::clamp(normal(7.25 * 3600, 20 * 60), 5.5 * 3600, 10.0 * 3600);
            break;
        case Kind::Departure:
            seconds = std::clamp(normal(15.5 * 3600, 35 * 60), 13.0 * 3600, 20.0 * 3600);
            break;
        case Kind::Midday:
        case Kind::Manual:
        case Kind::UnknownCode:
            seconds = 8.5 * 3600 + m_random.generateDouble() * 6.5 * 3600;
            break;
        case Kind::Sensor:
            seconds = m_random.generateDouble() * 86399;
            break;
        }
        // The cast drops the fraction, so times are whole seconds.
        const QDateTime time = wallClock(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
        if (time <= m_options.now)
            return time;
    }
    return m_options.now.addSecs(-m_random.bounded(3600));
}

// Returns the card of the first assignment whose half-open range holds the time. It is empty
// before hiring, in the gap after a loss, and for the employee without a card.
QString DemoGenerator::cardHeldAt(const DemoData& data, std::size_t employee, const QDateTime& time) const
{
    for (std::size_t index : m_assignmentsOf[employee]) {
        const DemoAssignment& a = data.assignments[index];
        if (a.validFrom <= time && (!a.validTo || time < *a.validTo))
            return cardOfMedium(a.mediaId);
    }
    return {};
}

// Terminals send the card padded now and then; the query trims it.
QString DemoGenerator::decorate(const QString& card)
{
    // 8% get four trailing blanks, 2% a leading blank, and the rest stay unchanged.
    const int roll = m_random.bounded(100);
    if (roll < 8)
        return card + QStringLiteral("    ");
    if (roll < 10)
        return QLatin1Char(' ') + card;
    return card;
}

DemoRegistration DemoGenerator::sampleRegistration(const DemoData& data)
{
    // 01 and 02 appear twice, so they get twice the weight of 03 and 08.
    static const std::vector<QString> entrances = {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("02"),
                                                   QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("08")};
    static const std::vector<QString> inside = {QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("05"),
                                                QStringLiteral("06"), QStringLiteral("07")};
    static const std::vector<QString> manual = {QStringLiteral("99"), QStringLiteral("-10"), QStringLiteral("M1"),
                                                QStringLiteral("M2")};
    static const std::vector<QString> all = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                             QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                             QStringLiteral("07"), QStringLiteral("08")};
    // Out of 1000: 330 arrivals, 320 departures, 220 midday events, 10 manual, 50 sensor, 20
    // unknown codes and 50 strangers.
    const int roll = m_random.bounded(1000);
    const Kind kind = roll < 330   ? Kind::Arrival
                      : roll < 650 ? Kind::Departure
                      : roll < 870 ? Kind::Midday
                      : roll < 880 ? Kind::Manual
                      : roll < 930 ? Kind::Sensor
                      : roll < 950 ? Kind::UnknownCode
                                   : Kind::Stranger;
    DemoRegistration reg;
    reg.time = sampleTime(kind);
    // Needs reg.time, which is why the time is sampled first. It tries 20 random employees, then
    // falls back to a stranger card.
    auto employeeCard = [&]() -> std::optional<QString> {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString card =
                cardHeldAt(data, m_random.bounded(static_cast<quint32>(data.employees.size())), reg.time);
            if (!card.isEmpty())
                return decorate(card);
        }
        return decorate(pick(m_strangerCards));
    };
    switch (kind) {
    case Kind::Arrival:
        reg.card = employeeCard();
        reg.eventCode = 1;
        reg.activityId = 1;
        reg.terminalId = pick(entrances);
        break;
    case Kind::Departure:
        reg.card = employeeCard();
        reg.eventCode = 2;
        reg.activityId = 2;
        reg.terminalId = pick(entrances);
        break;
    case Kind::Midday: {
        reg.card = employeeCard();
        const int code = 1 + m_random.bounded(4);
        reg.eventCode = code;
        // Code 1 at midday is a return from a break (activity 5). Codes 3 and 4 are exits at the
        // entrances, and 1 and 2 are reads inside the building.
        reg.activityId = code == 1 ? 5 : code;
        reg.terminalId = code >= 3 ? pick(entrances) : pick(inside);
        break;
    }
    case Kind::Manual:
        reg.card = employeeCard();
        reg.eventCode = 1 + m_random.bounded(2);
        reg.activityId = *reg.eventCode;
        reg.terminalId = pick(manual);
        break;
    case Kind::Sensor:
        // 30% of sensor events carry an empty card string; the rest carry no card at all.
        if (m_random.bounded(10) < 3)
            reg.card = QString();
        reg.eventCode = 15;
        reg.activityId = 10 + m_random.bounded(3);
        reg.terminalId = pick(all);
        break;
    case Kind::UnknownCode:
        // eventCode stays unset. Card and activity 13 are each present half the time.
        if (m_random.bounded(2))
            reg.card = employeeCard();
        if (m_random.bounded(2))
            reg.activityId = 13;
        reg.terminalId = pick(all);
        break;
    case Kind::Stranger:
        reg.card = decorate(pick(m_strangerCards));
        reg.eventCode = 1 + m_random.bounded(2);
        reg.activityId = *reg.eventCode;
        reg.terminalId = pick(entrances);
        break;
    }
    return reg;
}

void DemoGenerator::addRegistrations(DemoData& data)
{
    data.registrations.reserve(static_cast<std::size_t>(m_options.registrations));
    for (int i = 0; i < m_options.registrations; ++i)
        data.registrations.push_back(sampleRegistration(data));
    // The sort is stable, so registrations with equal times keep their generation order and the
    // output stays repeatable.
    std::stable_sort(data.registrations.begin(), data.registrations.end(),
                     [](const DemoRegistration& a, const DemoRegistration& b) { return a.time < b.time; });
}

void DemoGenerator::addCheckpointPhotos(DemoData& data)
{
    QHash<QString, QString> cameraOf;
    // Each camera label is built from the terminal's id and description.
    for (const DemoTerminal& terminal : data.terminals)
        cameraOf.insert(terminal.id, QStringLiteral("Kamera %1 - %2").arg(terminal.id, terminal.text));
    // Every card read at a camera terminal has its photo, one per card and minute, on every day; a limit
    // keeps the latest.
    struct Shot
    {
        QString card;
        QDateTime minute;
        QString time;
        QString camera;
        quint32 seed;
    };
    std::vector<Shot> shots;
    QSet<QString> taken;
    // A negative option means no limit. The huge value the cast then gives is never compared,
    // because of the >= 0 test.
    const auto limit = static_cast<std::size_t>(m_options.checkpointPhotos);
    // Walks from the newest registration back, so the limit keeps the latest reads and the photos
    // come out newest first.
    for (auto it = data.registrations.crbegin(); it != data.registrations.crend(); ++it) {
        if (m_options.checkpointPhotos >= 0 && shots.size() >= limit)
            break;
        if (!it->card || !hasCamera(it->terminalId))
            continue;
        const QString card = it->card->trimmed();
        if (card.isEmpty())
            continue;
        QDateTime minute = it->time;
        // Seconds and milliseconds are dropped, so reads of one card in the same minute share one
        // photo.
        minute.setTime(QTime(minute.time().hour(), minute.time().minute()));
        // Card and minute together form the key, with the card trimmed of the blanks that decorate
        // adds.
        const QString key = card + minute.toString(Qt::ISODate);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        // The seed is drawn here, in sequence, so each photo's look does not depend on which
        // thread paints it.
        shots.push_back({card, minute, it->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         cameraOf.value(it->terminalId), m_random.generate()});
    }

    // Drawing and compressing take the time: they run on every core, each photo from a generator of its
    // own, so that a seed still gives the same photos.
    data.checkpointPhotos.resize(shots.size());
    // Each thread takes the next index from the counter and writes only its own slot of the
    // presized vector, so no lock is needed.
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next++) < shots.size();) {
            const Shot& shot = shots[i];
            QRandomGenerator random(shot.seed);
            const QImage scene = CheckpointScene::paint(random, shot.time, shot.card, shot.camera);
            data.checkpointPhotos[i] = {shot.card, shot.minute, jpegOf(scene, 80)};
        }
    };
    std::vector<std::thread> workers;
    // At most 16 threads, the calling thread included; a count of 1 or less leaves all the work to
    // the calling thread.
    const int count = std::min(QThread::idealThreadCount(), 16);
    for (int i = 1; i < count; ++i)
        workers.emplace_back(work);
    work();
    // All slots are filled only after every worker has joined.
    for (std::thread& worker : workers)
        worker.join();
}
