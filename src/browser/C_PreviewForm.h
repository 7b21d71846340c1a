// The form of a preview window: the date and time range, the registration list and the details
// of the selected registration with its two photos.
#pragma once

#include "browser/core/RowStore.h"
#include "browser/dialogs/CD_Filter.h"
#include "platform/framework/CResizableFormView.h"
#include "platform/framework/ListNotify.h"
#include "platform/oleauto/OleDateTime.h"

#include <QString>

class QComboBox;
class QDateTimeEdit;

namespace platform::framework {
class CListCtrl;
}

namespace browser {

class CStaticLabel;
class CStaticPic;

class C_PreviewForm final : public platform::framework::CResizableFormView
{
    Q_OBJECT
public:
    // The text buffer the list offers for each cell, the terminating zero included.
    static constexpr int kListTextBuffer = 260;

    C_PreviewForm();
    ~C_PreviewForm() override;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    // Message map
    void OnRefresh();
    void OnDateFromChange();
    void OnDateToChange();
    void OnItemChangedList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnTimeFromChange();
    void OnTimeToChange();
    void OnClickList(long* pResult);
    void OnCameras();
    void OnFilters();
    void OnGetDispInfoList(platform::framework::NMLVDISPINFO* pDispInfo, long* pResult);

    void ClearRows();
    void FillCameraCombo();

    // Members, in declaration order
    RowStore m_rows; // owned; element i is list item i
    QComboBox* m_comboCamera = nullptr;
    QDateTimeEdit* m_ctrlTimeTo = nullptr;
    QDateTimeEdit* m_ctrlTimeFrom = nullptr;
    CStaticLabel* m_lblDateTime = nullptr;
    CStaticLabel* m_lblTerminal = nullptr;
    CStaticLabel* m_lblEvent = nullptr;
    CStaticLabel* m_lblMediaID = nullptr;
    CStaticLabel* m_lblName = nullptr;
    CStaticLabel* m_lblDoor = nullptr;
    CStaticPic* m_picSnapshot = nullptr;
    CStaticPic* m_picEmployee = nullptr;
    platform::framework::CListCtrl* m_list = nullptr;
    platform::oleauto::COleDateTime m_dtDateFrom;
    platform::oleauto::COleDateTime m_dtDateTo;
    QString m_strDateTime;
    QString m_strEvent;
    QString m_strMediaID;
    QString m_strName;
    QString m_strTerminal;
    platform::oleauto::COleDateTime m_dtTimeFrom;
    platform::oleauto::COleDateTime m_dtTimeTo;
    CD_Filter m_dlgFilter; // no parent; its choices last as long as the form
    QString m_strQuery;
    QString m_strDoor;

private:
    void ConnectMessageMap();
    void FitLabelsToTheirTexts();
    void RestoreSavedRange();
    void SaveRangeValue(const char* name, const platform::oleauto::COleDateTime& value);
    void ShowBitmap(CStaticPic* picture, int bitmapId);
    void LoadSnapshot(const RowData& row);
    void LoadEmployeePhoto(const RowData& row);
    void RefreshUserDatabase();
    QString ListText(int item, int subItem);
};

} // namespace browser
