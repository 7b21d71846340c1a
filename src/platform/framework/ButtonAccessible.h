// The accessible face of the push buttons, check boxes and radio buttons of template windows.
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace platform::framework {

// Press and Toggle click the button, as the user's click does: the button changes as the click
// changes it and the message map's handler runs. Qt's own interface toggles check boxes and radio
// buttons without a click, so the handlers never learn of it. The action returns at once; the click
// follows from the event loop.
class ButtonAccessible final : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QAbstractButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Makes the template windows' buttons (their parent is a DialogHost) answer with this
    // interface; once, before the first button is built.
    static void install();

private:
    QAbstractButton* button() const;
};

} // namespace platform::framework
