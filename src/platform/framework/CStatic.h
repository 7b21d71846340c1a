// A static text of a template: top-aligned as the dialog manager draws it, its ink kept off the box's edges.
#pragma once

#include <QLabel>

namespace platform::framework {

class CStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CStatic(QWidget* parent = nullptr);
    explicit CStatic(const QString& text, QWidget* parent = nullptr);
    ~CStatic() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void KeepInkInside();
};

} // namespace platform::framework
