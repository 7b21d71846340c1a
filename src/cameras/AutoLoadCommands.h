// The application's auto-load commands. They live with the cameras, not in the shell, and act on the
// application object they are given.
#pragma once

#include <QMap>
#include <QString>

class C_QuorvanelApp;

// Runs the auto-load dialog modally, without a parent window; its result is not used.
void ShowAutoLoadDialog(C_QuorvanelApp& app);

// Opens the documents of the list: there are no checkpoint or live-view documents to open them into,
// so it opens nothing and changes nothing. Always true.
bool OpenAutoLoadEntry(C_QuorvanelApp& app, QMap<QString, int>* pMap);
