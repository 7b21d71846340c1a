// A static text in the application's bold menu font.
#pragma once

#include <QLabel>

namespace browser {

class CStaticLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit CStaticLabel(QWidget* parent = nullptr);
    ~CStaticLabel() override;

protected:
    // Runs when the control is created for its form; sets the font the label keeps.
    void PreSubclassWindow();
};

} // namespace browser
