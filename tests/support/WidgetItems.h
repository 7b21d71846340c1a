// The texts a list widget holds, for comparing in one expectation.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace testsupport {

inline QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace testsupport
