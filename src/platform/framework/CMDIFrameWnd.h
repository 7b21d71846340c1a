// The MDI main frame: QMdiArea, menus by active template, bars, the command router.
#pragma once

#include "CCmdTarget.h"

#include <QHash>
#include <QMainWindow>

class QMdiArea;
class QMenu;

namespace platform::framework {

class CMDIChildWnd;
class CMultiDocTemplate;
class CommandRouter;

// Handles 57650 cascade, 57651 tile, 57649 arrange icons and 57602 close of the active child;
// control bars registered with RegisterControlBar get a show/hide command with a check mark.
// The menu bar shows the default menu while no child is open, else the active child's shared menu.
// The route of commands: active view, its document, the child frame, this frame, the application.
class CMDIFrameWnd
    : public QMainWindow
    , public CCmdTarget
{
    Q_OBJECT
public:
    explicit CMDIFrameWnd(QWidget* parent = nullptr);
    ~CMDIFrameWnd() override;

    // Title string <id> (its first line), icon <id>, menu <id> as the default menu, accelerators
    // <id>; then OnCreate. False when OnCreate returns -1 or menu <id> is missing.
    bool LoadFrame(int resourceId);
    virtual int OnCreate();                                            // base: 0
    virtual bool PreTranslateMessage(QObject* watched, QEvent* event); // base: false

    QMdiArea* MDIClient() const { return m_mdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    QList<CMDIChildWnd*> MDIChildren() const;
    void MDICascade();
    void MDITile();
    void MDIIconArrange();

    QMenu* GetDefaultMenu() const { return m_defaultMenu; }
    // The shared menu of a template, built on first use from menu <template resource id>.
    QMenu* GetTemplateMenu(CMultiDocTemplate* pTemplate);
    CommandRouter& GetCommandRouter() const { return *m_router; }

    // A bar with show/hide command `id` (59392, 59393) and its check mark.
    void RegisterControlBar(int id, QWidget* bar);
    // Bar state (docks, toolbars and the status bar's visibility) under the profile section
    // `profileName` of the application.
    void LoadBarState(const QString& profileName);
    void SaveBarState(const QString& profileName) const;

    // Application title, with " - <active document title>" while a child is open, or
    // " - [<active document title>]" while that child is maximised.
    void OnUpdateFrameTitle();
    QString GetAppTitle() const { return m_strTitle; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QString FrameTitle() const;
    void OnSubWindowActivated();

    QMdiArea* m_mdiArea;
    CommandRouter* m_router;
    QMenu* m_defaultMenu = nullptr;
    QMenu* m_shownMenu = nullptr;
    QHash<CMultiDocTemplate*, QMenu*> m_templateMenus;
    QString m_strTitle;
    bool m_bSettingTitle = false;
};

} // namespace platform::framework
