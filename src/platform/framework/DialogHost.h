// Controls by id, data exchange and message-map wiring for windows built from a dialog template.
#pragma once

#include "DialogBuilder.h"
#include "DialogUnits.h"
#include "ListNotify.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QRadioButton;
class QWidget;

namespace platform::framework {

class CDataExchange;

// Mixed into CDialog, CFormView and CPropertyPage. The template is read from the current resource
// module when the window is instantiated (or given directly). Factories and map entries may be
// registered before that: entries are connected as soon as their controls exist.
class DialogHost
{
public:
    DialogHost(QWidget* self, int templateId);
    DialogHost(QWidget* self, platform::resources::DialogTemplate dialog);
    virtual ~DialogHost();
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    int GetTemplateId() const { return m_templateId; }
    // The template; nullptr when the resource module has no dialog of this id.
    const platform::resources::DialogTemplate* GetTemplate() const;
    DialogUnits GetDialogUnits() const;
    QSize GetTemplatePixelSize() const; // the template's size converted to pixels
    bool IsInstantiated() const { return m_instantiated; }

    // Controls by id (the first control with the id); nullptr when there is none.
    QWidget* GetDlgItem(int id) const;
    template<class T> T* DlgItem(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    void EnableDlgItem(int id, bool enable = true);
    void ShowDlgItem(int id, bool show = true);
    // The radio buttons of the group that holds control firstId, in template order.
    QList<QRadioButton*> GetRadioGroup(int firstId) const;
    // Every control in template order.
    const QList<QWidget*>& GetControls() const { return m_controls; }

    // Transfers members to controls (false) or controls to members (true, validating).
    // Returns false when a transfer failed; nothing happens before instantiation.
    bool UpdateData(bool bSaveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Creates control `id` as a T(parent) in place of the generic widget. Call before instantiation.
    template<class T> void SubclassDlgItem(int id)
    {
        m_factories.insert(
            id, [](const platform::resources::DialogControl&, QWidget* parent) -> QWidget* { return new T(parent); });
    }
    void SetControlFactory(int id, ControlFactory factory) { m_factories.insert(id, std::move(factory)); }

    // Message map: handlers run on the control's notification (clicks also through Enter, mnemonics
    // and the accessibility actions Press and Toggle).
    void MapClicked(int id, std::function<void()> handler);        // BN_CLICKED of buttons, checks, radios
    void MapEditChange(int id, std::function<void()> handler);     // EN_CHANGE
    void MapDateTimeChange(int id, std::function<void()> handler); // DTN_DATETIMECHANGE
    void MapComboSelChange(int id, std::function<void()> handler); // CBN_SELCHANGE (user or code)
    void MapListDblClk(int id, std::function<void()> handler);     // LBN_DBLCLK of a list box
    // LVN_ITEMCHANGED of an owner-data list: (item, old state, new state).
    void MapListItemChanged(int id, std::function<void(int, unsigned, unsigned)> handler);
    void MapListDeleteItem(int id, std::function<void(int)> handler);       // LVN_DELETEITEM: item
    void MapListDeleteAllItems(int id, std::function<void(long*)> handler); // LVN_DELETEALLITEMS: result
    void MapListClick(int id, std::function<void(int)> handler);            // NM_CLICK: item or -1
    void MapListDblClk(int id, std::function<void(int)> handler);           // NM_DBLCLK: item or -1

    // The same notifications of a list control, handled by a member of the window as its message map
    // names it: with the notification (item, new and old state) and a result that starts at 0, or with
    // the result only.
    template<class W> using ListHandler = void (W::*)(const NMLISTVIEW* pNMListView, long* pResult);
    template<class W> using ResultHandler = void (W::*)(long* pResult);

    template<class W> void MapListItemChanged(int id, ListHandler<W> handler)
    {
        auto* window = static_cast<W*>(this);
        MapListItemChanged(id, [window, handler](int item, unsigned oldState, unsigned newState) {
            CallListHandler(window, handler, item, oldState, newState);
        });
    }
    template<class W> void MapListDeleteItem(int id, ListHandler<W> handler)
    {
        auto* window = static_cast<W*>(this);
        MapListDeleteItem(id, [window, handler](int item) { CallListHandler(window, handler, item, 0, 0); });
    }
    template<class W> void MapListDeleteAllItems(int id, ResultHandler<W> handler)
    {
        auto* window = static_cast<W*>(this);
        MapListDeleteAllItems(id, [window, handler](long* pResult) { (window->*handler)(pResult); });
    }
    template<class W> void MapListClick(int id, ResultHandler<W> handler)
    {
        auto* window = static_cast<W*>(this);
        MapListClick(id, [window, handler](int) { CallResultHandler(window, handler); });
    }
    template<class W> void MapListDblClk(int id, ResultHandler<W> handler)
    {
        auto* window = static_cast<W*>(this);
        MapListDblClk(id, [window, handler](int) { CallResultHandler(window, handler); });
    }

private:
    template<class W>
    static void CallListHandler(W* window, ListHandler<W> handler, int item, unsigned oldState, unsigned newState)
    {
        const NMLISTVIEW nm{item, newState, oldState};
        long result = 0;
        (window->*handler)(&nm, &result);
    }
    template<class W> static void CallResultHandler(W* window, ResultHandler<W> handler)
    {
        long result = 0;
        (window->*handler)(&result);
    }

protected:
    // Creates the controls once; false (logged) when the template is missing.
    bool InstantiateTemplate();
    // Custom controls: asked for each control before the registered factories; nullptr = default.
    virtual QWidget* CreateControl(const platform::resources::DialogControl& control, QWidget* parent);
    QWidget* HostWidget() const { return m_self; }

private:
    void WhenControl(int id, std::function<void(QWidget*)> binder);
    const std::optional<platform::resources::DialogTemplate>& LoadTemplate() const;

    QWidget* m_self;
    int m_templateId = 0;
    mutable std::optional<platform::resources::DialogTemplate> m_template;
    mutable bool m_templateLoaded = false;
    bool m_instantiated = false;
    QList<QWidget*> m_controls;
    QHash<int, QWidget*> m_byId;
    QList<QList<QRadioButton*>> m_radioGroups;
    QHash<int, ControlFactory> m_factories;
    QList<std::pair<int, std::function<void(QWidget*)>>> m_pendingBinders;
};

} // namespace platform::framework
