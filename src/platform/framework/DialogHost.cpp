/*
 * Builds a window's controls from a dialog template and then gives id-based access to them, data
 * exchange, and message-map wiring. The template comes either from the constructor or, once, from
 * the current resource module. InstantiateTemplate runs DialogBuilder a single time. For each
 * control it asks the CreateControl override first, then the per-id factories, and otherwise uses
 * the generic widget. It records the controls in order, by id and by radio group. Map calls made
 * before instantiation are queued, then bound in registration order right after the build. Map
 * calls made afterwards bind at once.
 */
#include "DialogHost.h"

#include "ButtonAccessible.h"
#include "CListBox.h"
#include "CListCtrl.h"
#include "DataExchange.h"
#include "FrameworkLog.h"
#include "platform/resources/ResourceModule.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace platform::framework {

DialogHost::DialogHost(QWidget* self, int templateId) : m_self(self), m_templateId(templateId)
{
}

// The template is marked loaded here, so LoadTemplate never consults the resource module for this
// host.
DialogHost::DialogHost(QWidget* self, platform::resources::DialogTemplate dialog)
    : m_self(self)
    , m_templateId(dialog.id)
    , m_template(std::move(dialog))
    , m_templateLoaded(true)
{
}

DialogHost::~DialogHost() = default;

const std::optional<platform::resources::DialogTemplate>& DialogHost::LoadTemplate() const
{
    // Loads at most once: a missing dialog is cached as an empty optional, so later calls neither
    // retry nor log. The members are mutable so const getters can do this lazily.
    if (!m_templateLoaded) {
        m_template = platform::resources::ResourceModule::current().dialog(m_templateId);
        m_templateLoaded = true;
    }
    return m_template;
}

const platform::resources::DialogTemplate* DialogHost::GetTemplate() const
{
    const auto& dialog = LoadTemplate();
    return dialog ? &*dialog : nullptr;
}

DialogUnits DialogHost::GetDialogUnits() const
{
    const auto* dialog = GetTemplate();
    return dialog ? DialogUnits::forTemplate(*dialog) : DialogUnits();
}

QSize DialogHost::GetTemplatePixelSize() const
{
    const auto* dialog = GetTemplate();
    return dialog ? GetDialogUnits().toPixels(dialog->size) : QSize();
}

bool DialogHost::InstantiateTemplate()
{
    // Repeated calls return true without rebuilding, so controls, factories and binders are used
    // only once.
    if (m_instantiated)
        return true;
    const auto* dialog = GetTemplate();
    if (!dialog) {
        qCWarning(lcFramework) << "dialog template" << m_templateId << "is missing";
        return false;
    }
    ButtonAccessible::install();
    const DialogUnits units = DialogUnits::forTemplate(*dialog);
    // The host gets the same template font that the units were measured with. Child widgets
    // inherit it, so text matches the geometry computed in dialog units.
    m_self->setFont(DialogUnits::templateFont(*dialog));
    DialogBuilder builder(*dialog, units);
    // A per-id factory may also return nullptr, which falls back to the builder's generic widget
    // for that control.
    builder.setFactory([this](const platform::resources::DialogControl& control, QWidget* parent) -> QWidget* {
        if (QWidget* custom = CreateControl(control, parent))
            return custom;
        const auto factory = m_factories.constFind(control.id);
        return factory != m_factories.constEnd() ? (*factory)(control, parent) : nullptr;
    });
    DialogBuilder::Result result = builder.build(m_self);
    m_controls = std::move(result.controls);
    m_byId = std::move(result.byId);
    m_radioGroups = std::move(result.radioGroups);
    // Set before the queued binders run, so a binder that itself calls a Map function binds
    // immediately instead of being queued again and lost.
    m_instantiated = true;

    // The binders run from a local list, and the member is cleared explicitly so no entry can run
    // twice.
    const auto pending = std::move(m_pendingBinders);
    m_pendingBinders.clear();
    // An id with no control only logs, and its binder is dropped.
    for (const auto& [id, binder] : pending) {
        if (QWidget* widget = GetDlgItem(id))
            binder(widget);
        else
            qCWarning(lcFramework) << "message map: no control" << id << "in template" << m_templateId;
    }
    return true;
}

QWidget* DialogHost::CreateControl(const platform::resources::DialogControl&, QWidget*)
{
    return nullptr;
}

QWidget* DialogHost::GetDlgItem(int id) const
{
    // Ids absent from the map yield nullptr, including -1, which the builder never records.
    return m_byId.value(id, nullptr);
}

QString DialogHost::GetDlgItemText(int id) const
{
    // Each widget kind is tried in turn. A widget of any other kind yields its windowTitle, and an
    // unknown id yields an empty string.
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return text->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* date = qobject_cast<QDateTimeEdit*>(widget))
        return date->text();
    return widget ? widget->windowTitle() : QString();
}

void DialogHost::SetDlgItemText(int id, const QString& text)
{
    // Writing goes through DDX_Text in load direction, so text is set with the same per-control
    // rules as data exchange. The copy is needed because DDX_Text takes a modifiable reference.
    CDataExchange dx(this, false);
    QString value = text;
    DDX_Text(&dx, id, value);
}

void DialogHost::EnableDlgItem(int id, bool enable)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setEnabled(enable);
}

void DialogHost::ShowDlgItem(int id, bool show)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setVisible(show);
}

QList<QRadioButton*> DialogHost::GetRadioGroup(int firstId) const
{
    // Any radio button of a group, not only its first, finds the whole group, since groups are
    // searched by pointer membership.
    auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(firstId));
    if (!radio)
        return {};
    for (const auto& group : m_radioGroups) {
        if (group.contains(radio))
            return group;
    }
    return {};
}

bool DialogHost::UpdateData(bool bSaveAndValidate)
{
    // Before instantiation nothing is exchanged, and the result is false.
    if (!m_instantiated)
        return false;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

void DialogHost::DoDataExchange(CDataExchange*)
{
}

void DialogHost::WhenControl(int id, std::function<void(QWidget*)> binder)
{
    if (!m_instantiated) {
        m_pendingBinders.append({id, std::move(binder)});
        return;
    }
    if (QWidget* widget = GetDlgItem(id))
        binder(widget);
    else
        qCWarning(lcFramework) << "message map: no control" << id << "in template" << m_templateId;
}

void DialogHost::MapClicked(int id, std::function<void()> handler)
{
    // The handler is connected only when the control is a button. With a different kind it is
    // silently never called. Using the widget as context ends the connection when the widget is
    // destroyed.
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(button, &QAbstractButton::clicked, widget, [handler] { handler(); });
    });
}

void DialogHost::MapEditChange(int id, std::function<void()> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        // For a combo box only its edited text counts, not selection changes.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QObject::connect(edit, &QLineEdit::textChanged, widget, [handler] { handler(); });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
            QObject::connect(text, &QPlainTextEdit::textChanged, widget, [handler] { handler(); });
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            QObject::connect(combo, &QComboBox::editTextChanged, widget, [handler] { handler(); });
    });
}

void DialogHost::MapDateTimeChange(int id, std::function<void()> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* edit = qobject_cast<QDateTimeEdit*>(widget))
            QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, widget, [handler] { handler(); });
    });
}

void DialogHost::MapComboSelChange(int id, std::function<void()> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            QObject::connect(combo, &QComboBox::currentIndexChanged, widget, [handler] { handler(); });
    });
}

void DialogHost::MapListDblClk(int id, std::function<void()> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListBox*>(widget))
            QObject::connect(list, &CListBox::dblClk, widget, [handler] { handler(); });
    });
}

// The std::function itself is connected as the slot and receives the signal's arguments as they
// are.
void DialogHost::MapListItemChanged(int id, std::function<void(int, unsigned, unsigned)> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            QObject::connect(list, &CListCtrl::itemChanged, widget, handler);
    });
}

void DialogHost::MapListDeleteItem(int id, std::function<void(int)> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            QObject::connect(list, &CListCtrl::itemDeleting, widget, handler);
    });
}

void DialogHost::MapListDeleteAllItems(int id, std::function<void(long*)> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            QObject::connect(list, &CListCtrl::allItemsDeleting, widget, handler);
    });
}

void DialogHost::MapListClick(int id, std::function<void(int)> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            QObject::connect(list, &CListCtrl::itemClicked, widget, handler);
    });
}

// Differs from the void() overload by the handler type: that one targets a CListBox, while this
// one targets a CListCtrl and passes the item.
void DialogHost::MapListDblClk(int id, std::function<void(int)> handler)
{
    WhenControl(id, [handler = std::move(handler)](QWidget* widget) {
        if (auto* list = qobject_cast<CListCtrl*>(widget))
            QObject::connect(list, &CListCtrl::itemDoubleClicked, widget, handler);
    });
}

} // namespace platform::framework
