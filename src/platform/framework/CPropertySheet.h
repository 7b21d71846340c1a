// A modal sheet of property pages in tabs, with OK and Cancel (and optionally Apply) buttons.
#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;

namespace platform::framework {

class CPropertyPage;

inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr unsigned PSH_NOAPPLYNOW = 0x0080;
inline constexpr int BN_CLICKED = 0;

struct PROPSHEETHEADER
{
    unsigned dwFlags = 0;
    int nStartPage = 0;
};

// OK: the active page's OnKillActive, then OnOK of every page shown in this run, then IDOK.
// Cancel (button, Esc, close box): OnCancel of the shown pages, then IDCANCEL. Both arrive through
// OnCommand with the button, so a subclass sees them before the sheet closes. The sheet can be
// shown again; a start page out of range shows the last page.
class CPropertySheet : public QDialog
{
    Q_OBJECT
public:
    explicit CPropertySheet(int captionId, QWidget* parent = nullptr, int selectPage = 0);
    explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page); // not owned; in tab order
    // Gives the page back to its owner; a page destroyed before its sheet calls it itself.
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return m_pages.size(); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // Before DoModal: the start page; while shown: switches pages. False for an unknown page.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page);

    virtual int DoModal(); // IDOK or IDCANCEL
    void EndDialog(int result);

    // OK (1), Cancel (2) and Apply (0x3021) buttons.
    QWidget* GetDlgItem(int id) const;
    QTabWidget* GetTabControl() const { return m_tabs; }

    PROPSHEETHEADER m_psh;

protected:
    virtual bool OnInitDialog(); // base: true
    // WM_COMMAND: id, notification (BN_CLICKED) and the control (nullptr when not from a control).
    // Base: 1 → OK, 2 → Cancel, 0x3021 → Apply; true when handled.
    virtual bool OnCommand(int id, int notification, QWidget* control);

    void reject() override; // Esc and the close box: Cancel through OnCommand
    void accept() override; // OK through OnCommand

private:
    void Build();
    void PressOK();
    void PressCancel();
    void OnTabChanged(int index);

    QString m_caption;
    QList<CPropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    int m_nActive = -1;
    bool m_bSwitching = false;
};

} // namespace platform::framework
