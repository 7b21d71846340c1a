// Starts a second copy of the program with a delayed start of five seconds.
#pragma once

#include <QString>

// Starts program (the running program's file when empty) detached with the argument "-p05";
// whether it was started.
bool RestartDelayed(const QString& program = QString());
