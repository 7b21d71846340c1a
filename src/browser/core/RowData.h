// One registration row of the event browser: eight texts, empty at construction.
#pragma once

#include <QString>

namespace browser {

class RowData
{
public:
    QString m_strDateTime;     // "%Y-%m-%d %H:%M", empty without a time
    QString m_strEvent;        // event code, "--" when missing
    QString m_strEventText;    // description of the event
    QString m_strName;         // "first last", "T" or "--"
    QString m_strCard;         // card number
    QString m_strTerminal;     // terminal number or the manual-entry text
    QString m_strTerminalText; // description of the terminal
    QString m_strDoor;         // door name, "--" without an event code
};

} // namespace browser
