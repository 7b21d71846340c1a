// Reads the program's command-line switches: p (delayed start) and l (lock delay).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CCommandLineInfoQN
{
public:
    // Runs the delayed start with the seconds, inside ParseParam.
    std::function<void(int seconds)> onDelayedStart;
    // Stores the seconds before the workstation is locked (the application's m_nLockDelay).
    std::function<void(int seconds)> onLockDelay;

    virtual ~CCommandLineInfoQN() = default;

    // One parameter, with a leading dash or slash already removed (bFlag tells whether there was one).
    virtual void ParseParam(const QString& param, bool bFlag, bool bLast);

    // The number at the start of text read as "%d" reads it; 0 when there is none. Clamped to int.
    static int ReadNumber(QStringView text);
};

// Hands each parameter (the program's name not included) to info.ParseParam, in order, with one
// leading '-' or '/' removed.
void ParseCommandLine(CCommandLineInfoQN& info, const QStringList& arguments);
