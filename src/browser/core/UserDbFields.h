// Column names of a user-defined database, for the second database mode.
#pragma once

#include <QString>

namespace browser {

struct UserDbFields
{
    QString dateTime;
    QString name;
    QString mediaId;
    QString event;
    QString terminal;
    QString department;
};

} // namespace browser
