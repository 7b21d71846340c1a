/*
 * Builds dialog controls the usual way and fills any combo box among them with consecutive
 * zero-padded numbers.
 */
#include "cameras/NumberCombo.h"

#include "platform/framework/StringFormat.h"

#include <QComboBox>

platform::framework::ControlFactory NumberComboFactory(int first, int count)
{
    return [first, count](const platform::resources::DialogControl& control, QWidget* parent) -> QWidget* {
        QWidget* widget = platform::framework::DialogBuilder::createGeneric(control, parent);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // For example, first 1 with count 3 gives "01", "02", "03"; a count of zero or less
            // adds nothing.
            for (int number = first; number < first + count; ++number)
                combo->addItem(platform::framework::Format(QStringLiteral("%02d"), number));
        }
        return widget;
    };
}
