/*
 * Gives template-window buttons an accessible interface that clicks them rather than toggling
 * them. install registers a factory once. The factory answers only for check boxes, radio buttons
 * and menu-less push buttons whose parent is a DialogHost; for any other widget it returns null,
 * so Qt's own interface is used. role, state and text describe the button from its live state, and
 * doAction queues a real click so that the button's handlers run.
 */
#include "ButtonAccessible.h"

#include "DialogHost.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPushButton>
#include <QRadioButton>

namespace platform::framework {

namespace {

// "&Naziv" reads "Naziv"; "&&" is one ampersand.
QString textWithoutMnemonic(const QString& text)
{
    // A lone & at the end is dropped: &&Save reads &Save, and Sa&ve reads Save.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 == text.size())
                break;
            ++i;
        }
        plain.append(text.at(i));
    }
    return plain;
}

QAccessibleInterface* templateButtonFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning null lets Qt fall back to its other factories or its default interface.
    if (!widget || !dynamic_cast<DialogHost*>(widget->parentWidget()))
        return nullptr;
    if (qobject_cast<QCheckBox*>(object) || qobject_cast<QRadioButton*>(object))
        return new ButtonAccessible(static_cast<QAbstractButton*>(object));
    // A button with a menu keeps Qt's interface, which shows the menu.
    if (auto* push = qobject_cast<QPushButton*>(object); push && !push->menu())
        return new ButtonAccessible(push);
    return nullptr;
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button)
{
    // Checkable buttons report toggled(bool), and others clicked(), as the signal that drives
    // their state.
    addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
}

void ButtonAccessible::install()
{
    // The static's initializer runs once per process, so later calls do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&templateButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAbstractButton* ButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::Role ButtonAccessible::role() const
{
    // Radio buttons are checkable too, so they are tested before isCheckable; otherwise they would
    // report CheckBox.
    if (qobject_cast<QRadioButton*>(button()))
        return QAccessible::RadioButton;
    if (button()->isCheckable())
        return QAccessible::CheckBox;
    return QAccessible::Button;
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* b = button();
    state.checkable = b->isCheckable();
    // Checked and mixed exclude each other: mixed is set only for a check box that is not checked
    // and is partially checked.
    if (b->isChecked())
        state.checked = true;
    else if (auto* check = qobject_cast<const QCheckBox*>(b); check && check->checkState() == Qt::PartiallyChecked)
        state.checkStateMixed = true;
    state.pressed = b->isDown();
    if (auto* push = qobject_cast<const QPushButton*>(b))
        state.defaultButton = push->isDefault();
    return state;
}

QString ButtonAccessible::text(QAccessible::Text t) const
{
    QString text;
    if (t == QAccessible::Name) {
        // An explicit accessible name wins over the button's text.
        text = widget()->accessibleName();
        if (text.isEmpty())
            text = textWithoutMnemonic(button()->text());
    } else if (t == QAccessible::Accelerator) {
        auto* push = qobject_cast<const QPushButton*>(button());
        // A default push button answers to Enter, so that is its accelerator; other buttons report
        // the key of their & mnemonic.
        text = push && push->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                                         : QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    }
    // An empty result, or any other text kind, falls back to Qt's answer.
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    // A disabled button offers no press or toggle action, and the button's own action comes before
    // the base class's.
    if (widget()->isEnabled())
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName)
{
    // Any other action goes to the base class.
    if (actionName != pressAction() && actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // The client gets its answer first, as from Qt's own buttons: a handler may run long or open a
    // dialog, and the client would wait for all of it. The click then comes from the event loop, as
    // the user's does; a button gone by then is left alone.
    if (widget()->isEnabled())
        QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    // Both actions report the button's shortcut.
    if (actionName == pressAction() || actionName == toggleAction())
        return {button()->shortcut().toString()};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace platform::framework
