// Serbian first and last names and department names for the demo data.
#pragma once

#include <QStringList>

class DemoNames
{
public:
    static const QStringList& maleFirstNames();
    static const QStringList& femaleFirstNames();
    // Surnames that do not change with gender.
    static const QStringList& lastNames();
    // Surnames with an apostrophe, given to a few employees.
    static const QStringList& apostropheLastNames();
    static const QStringList& departments();
};
