/*
 * Launches the given or current program detached, so it outlives this process.
 */
#include "app/core/RestartDelayed.h"

#include <QCoreApplication>
#include <QProcess>

bool RestartDelayed(const QString& program)
{
    const QString path = program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    return QProcess::startDetached(path, {QStringLiteral("-p05")});
}
