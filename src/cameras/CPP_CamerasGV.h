// The camera configuration page (template 1100): cameras, their terminals and events, user and password.
#pragma once

#include "cameras/core/Camera.h"
#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CRuntimeClass.h"
#include "platform/framework/ListNotify.h"

#include <QString>

namespace platform::framework {
class CEdit;
class CListCtrl;
} // namespace platform::framework

// Works on a camera map of its own, empty whenever the page is built; nothing it holds is saved.
class CPP_CamerasGV final : public platform::framework::CPropertyPage
{
    Q_OBJECT
    DECLARE_DYNCREATE(CPP_CamerasGV)

public:
    CPP_CamerasGV();
    ~CPP_CamerasGV() override;

    CameraMap m_mapCameras;
    platform::framework::CEdit* m_editPassword = nullptr;
    platform::framework::CListCtrl* m_listCameras = nullptr;
    platform::framework::CListCtrl* m_listTerminals = nullptr;
    platform::framework::CListCtrl* m_listEvents = nullptr;
    QString m_strUser;
    QString m_strPassword;
    bool m_bShowPassword = false;

    void DoDataExchange(platform::framework::CDataExchange* pDX) override;
    bool OnInitDialog() override;

    void OnAddCamera();
    void OnEditCamera();
    void OnItemChangedCameraList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnDblClkCameraList(long* pResult);
    void OnDeleteItemCameraList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnRemoveCamera();
    void OnDeleteItemTerminalList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnDeleteAllItemsCameraList(long* pResult);
    void OnAddTerminal();
    void OnClickTerminalList(long* pResult);
    void OnDeleteAllItemsTerminalList(long* pResult);
    void OnItemChangedTerminalList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnRemoveTerminal();
    void OnAddEvent();
    void OnRemoveEvent();
    void OnItemChangedEventList(const platform::framework::NMLISTVIEW* pNMListView, long* pResult);
    void OnChangeUser();
    void OnChangePassword();
    void OnShowPassword();

private:
    // The selected camera and its selected terminal, as the lists show them.
    struct TerminalChoice
    {
        QString name;
        QString terminalText;
        int terminal = 0;
    };

    void ConnectMessageMap();
    // The events of the selected camera's selected terminal, choice filled; nullptr when nothing is
    // selected or the map no longer holds the choice.
    QList<int>* SelectedTerminalEvents(TerminalChoice& choice);
    void FillCameraList();
    void FillTerminalList();
    void FillEventList();
    void EnableItems(std::initializer_list<int> ids, bool enable);
};
