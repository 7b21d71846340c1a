// The program's sliding notice: the look and the times that the main frame and a start without one share.
#pragma once

class QString;
class QWidget;

namespace platform::shell {
class CTaskbarNotifier;
}

// Creates notifier under parent with the program's look: Tahoma 8.5 pt bold, the skin bitmap with white
// as its transparent colour, white text inside the skin's 8-pixel border and 20 pixels from its top.
void CreateProgramNotifier(platform::shell::CTaskbarNotifier& notifier, QWidget* parent);
// Shows text: 100 ms sliding in, 3 s standing, 100 ms sliding out.
void ShowProgramNotice(platform::shell::CTaskbarNotifier& notifier, const QString& text);
