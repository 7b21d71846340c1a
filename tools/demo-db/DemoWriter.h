// Writes the demo rows as a psql script and the checkpoint photos as a folder tree.
#pragma once

#include "DemoData.h"

#include <QString>

class QIODevice;

class DemoWriter
{
public:
    // The rows of every table as COPY data, then statistics; false when writing failed.
    static bool writeScript(const DemoData& data, QIODevice* out);

    // Each checkpoint photo as <folder>/YYYY-MM-DD/YYYYMMDD-hhmm00-<card>.jpg; false on the first
    // file that cannot be written (error says which).
    static bool writePhotoFolder(const DemoData& data, const QString& folder, QString* error);
};
