// The filter dialog of a preview form: which registrations the next refresh lists.
#pragma once

#include "browser/core/FilterChoices.h"

#include "platform/framework/CDialog.h"

#include <QString>

#include <vector>

class QComboBox;

namespace browser {

// Lives as long as its form; the window exists only while DoModal runs, the members persist.
class CD_Filter final : public platform::framework::CDialog
{
    Q_OBJECT

public:
    explicit CD_Filter(QWidget* parent = nullptr);
    ~CD_Filter() override;

    QComboBox* m_comboEmployee = nullptr;
    QComboBox* m_comboDepartment = nullptr;
    bool m_bEmployees = true;
    bool m_bStrangers = true;
    bool m_bNonIdEvents = true;
    bool m_bPersonEvents = true;
    int m_nDepartment = 0; // position in m_comboDepartment, -1 for none
    int m_nEmployee = 0;   // position in m_comboEmployee, -1 for none
    bool m_bRefreshNow = true;
    int m_nScope = 2; // 0 the chosen employee, 1 the chosen department, 2 all
    QString m_strEmployee;
    QString m_strDepartment;
    std::vector<QString> m_employeeIds;   // parallel to m_comboEmployee
    std::vector<QString> m_departmentIds; // parallel to m_comboDepartment

    // The id of the chosen entry, empty when no entry is chosen or the position has no id.
    QString SelectedEmployeeId() const;
    QString SelectedDepartmentId() const;
    // The choices as the registration query reads them; a position without an id chooses no one.
    FilterChoices QueryChoices() const;

    // The list query of the user-defined database: the column list of userSql replaced by
    // " DISTINCT <field> ". Empty when userSql has no column list before its FROM.
    static QString UserListQuery(const QString& userSql, const QString& field);

    bool LoadLists();
    bool LoadDepartments();
    bool LoadEmployees();
    void UpdateControls();

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnOptionClicked();
    void ConnectMessageMap();
    void RememberChoices();
    void RestoreChoices();
    // One of the two lists: its combo, the ids parallel to it, its field of the user-defined database,
    // its reading from the installation's database, and the chosen entry's text and index.
    struct ListParts
    {
        QComboBox* combo;
        std::vector<QString>& ids;
        const QString& userField;
        bool (CD_Filter::*fill)();
        QString& text;
        int& index;
    };
    // Fills the list and selects its chosen entry; false, the combo holding what was read, on a failure.
    bool LoadList(const ListParts& list);
    bool LoadUserList(QComboBox* combo, const QString& field);
    bool FillDepartments();
    bool FillEmployees();

    struct Choices
    {
        bool employees, strangers, nonIdEvents, personEvents;
        int department, employee;
        bool refreshNow;
        int scope;
        QString employeeText, departmentText;
    };
    Choices m_opened{};
};

} // namespace browser
