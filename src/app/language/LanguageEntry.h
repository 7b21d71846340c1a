// One language library found by the language manager.
#pragma once

#include <QString>

struct LanguageEntry
{
    QString m_strFile; // file name without folder
    QString m_strName; // the name the library returned
};
