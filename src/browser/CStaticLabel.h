// A static text in the application's bold menu font.
#pragma once

#include "platform/framework/CStatic.h"

namespace browser {

class CStaticLabel final : public platform::framework::CStatic
{
    Q_OBJECT
public:
    explicit CStaticLabel(QWidget* parent = nullptr);
    ~CStaticLabel() override;

    // The font the text is drawn in: the bold menu font, smaller where the box needs it.
    QFont ShownFont() const;

protected:
    // Runs when the control is created for its form; sets the font the label keeps.
    void PreSubclassWindow();
    void paintEvent(QPaintEvent* event) override;
};

} // namespace browser
