// Creates the controls of a dialog template as widgets on a parent.
#pragma once

#include "DialogUnits.h"
#include "platform/resources/ResourceTypes.h"

#include <QHash>
#include <QList>

#include <functional>

class QRadioButton;
class QWidget;

namespace platform::framework {

// Returns the widget for a control (parented to `parent`), or nullptr for the generic one.
using ControlFactory = std::function<QWidget*(const platform::resources::DialogControl& control, QWidget* parent)>;

// Control kinds and their widgets: static → QLabel (etched lines, black rectangles → QFrame),
// button → QPushButton, check → QCheckBox, radio → QRadioButton (exclusive per group), group →
// QGroupBox drawn as a frame only (no children), edit → CEdit / QPlainTextEdit (multiline),
// combo → QComboBox (sorted: its items in the list order of ListOrder.h), listbox → CListBox,
// listview → CListCtrl, datetime → QDateTimeEdit, picture → QLabel with image.
// Every widget gets objectName "ctl<id>" and the property "controlId"; styles hidden and disabled
// are honoured; tab order is template order; a static with a mnemonic is the buddy of the next control.
class DialogBuilder
{
public:
    struct Result
    {
        QList<QWidget*> controls;                // template order, one per template control
        QHash<int, QWidget*> byId;               // the first control of each id (id -1 skipped)
        QList<QList<QRadioButton*>> radioGroups; // each group in template order
    };

    DialogBuilder(const platform::resources::DialogTemplate& dialog, const DialogUnits& units);

    // A factory asked first for every control; nullptr from it means the generic widget.
    void setFactory(ControlFactory factory) { m_factory = std::move(factory); }

    Result build(QWidget* parent) const;

    // The generic widget of one control, geometry not set.
    static QWidget* createGeneric(const platform::resources::DialogControl& control, QWidget* parent);

private:
    const platform::resources::DialogTemplate& m_dialog;
    const DialogUnits& m_units;
    ControlFactory m_factory;
};

} // namespace platform::framework
