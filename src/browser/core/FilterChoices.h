// The choices of the filter dialog that the registration query turns into clauses.
#pragma once

#include <QString>

#include <optional>

namespace browser {

struct FilterChoices
{
    bool m_bPersonEvents = true;
    bool m_bEmployees = true;
    bool m_bStrangers = true;
    bool m_bNonIdEvents = true;
    int m_nScope = 2; // 0 one employee, 1 one department, 2 all

    // Ids resolved by the caller from the dialog's index and id list; nullopt when the index lies
    // outside the list. A missing id matches no employee or department.
    std::optional<QString> employeeId;
    std::optional<QString> departmentId;

    // Second database mode: the texts of the chosen entries.
    QString m_strEmployee;
    QString m_strDepartment;
};

} // namespace browser
