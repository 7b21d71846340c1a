// The rows of the demo database, before they are written out.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct DemoDepartment
{
    int id = 0;
    QString name;
};

struct DemoEmployee
{
    int id = 0;
    QString firstName;
    QString lastName;
    int departmentId = 0;
    std::optional<QByteArray> photo; // JPEG bytes; nullopt is a NULL photo
};

// A medium held by an employee from validFrom (inclusive) to validTo (exclusive, nullopt: open).
struct DemoAssignment
{
    QString mediaId; // 16 characters: 6 leading, the card's 8, 2 trailing
    int employeeId = 0;
    QDateTime validFrom;
    std::optional<QDateTime> validTo;
};

struct DemoCode
{
    int id = 0;
    QString text;
};

struct DemoTerminal
{
    QString id;
    QString text;
};

struct DemoDoorAssignment
{
    QString terminalId;
    int eventCode = 0;
    QDateTime validFrom;
    int doorId = 0;
};

struct DemoRegistration
{
    QDateTime time;
    std::optional<QString> card;  // as the terminal sent it, blanks included
    std::optional<int> eventCode; // 15: no person; nullopt: unknown
    std::optional<int> activityId;
    QString terminalId;
};

struct DemoCheckpointPhoto
{
    QString card;
    QDateTime minute; // seconds 00
    QByteArray jpeg;
};

struct DemoData
{
    std::vector<DemoDepartment> departments;
    std::vector<DemoEmployee> employees;
    std::vector<DemoAssignment> assignments;
    std::vector<DemoCode> activities;
    std::vector<DemoTerminal> terminals;
    std::vector<DemoCode> doors;
    std::vector<DemoDoorAssignment> doorAssignments;
    std::vector<DemoRegistration> registrations; // in time order
    std::vector<DemoCheckpointPhoto> checkpointPhotos;
};
