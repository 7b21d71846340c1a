// The switches that the web-browser control (Qt WebEngine) needs on this machine.
#pragma once

#include <QStringList>

namespace platform::framework {

// Sets, before the first web page is made: as root, the sandbox off (Chromium refuses to start
// with it); without a GPU render node, "--disable-gpu" (Chromium draws in software). Switches the
// environment already sets are kept. Returns the switches it added, for the log.
QStringList PrepareWebEngineSwitches();

} // namespace platform::framework
