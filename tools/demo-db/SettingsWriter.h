// Points the program's settings ("Tivalmor"/"Quorvanel", section "Settings") at a database.
#pragma once

#include <QString>

class SettingsWriter
{
public:
    enum class Result { Written, Kept, Failed };

    // Writes ConnectionString, PhotoFolder (with a trailing "/") and PhotoStorage. A user who
    // already has a connection string keeps all three unless reset is set.
    static Result write(const QString& connection, const QString& photoFolder, int photoStorage, bool reset);
};
