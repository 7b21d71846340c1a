// Version texts such as "3, 12, 2, 5196".
#pragma once

#include <QString>

// "3, 12, 2, 5196" -> "3.12.2": blanks removed, commas made points, the last part dropped.
QString FormatVersion(const QString& version);

// "3, 12, 2, 5196" -> "5196": the part after the last point; empty when there is no point.
QString FormatBuildNumber(const QString& version);
