// What the benchmarks of a preview window share: the settings in a folder of their own, the
// application's state that a preview needs, the filter's date range and the window itself.
#pragma once

#include <QDate>
#include <QString>

class QTemporaryDir;

namespace browser {
class C_PreviewForm;
}
namespace platform::framework {
class CMDIFrameWnd;
class CMultiDocTemplate;
} // namespace platform::framework

namespace benchsupport {

// The variable's value, or fallback when it is unset or empty.
QString Env(const char* name, const char* fallback);

// Before the QApplication: the settings go to config, and the platform is offscreen unless one is named.
void UseTemporarySettings(const QTemporaryDir& config);

// After it: the registry key, the placeholder bitmap and the labels' bold font, as the start-up sets them.
void SetUpApplication();

// The filter's range in the settings: the whole days from first to last.
void WriteDateRange(QDate first, QDate last);

// One preview window in a shown 1200 x 800 frame, with the events so far processed; closed, with the
// frame and the database, when this goes.
class PreviewWindow
{
public:
    PreviewWindow();
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    // Null when no preview opened.
    browser::C_PreviewForm* form() const { return m_form; }

private:
    platform::framework::CMDIFrameWnd* m_frame = nullptr;
    platform::framework::CMultiDocTemplate* m_template = nullptr;
    browser::C_PreviewForm* m_form = nullptr;
};

} // namespace benchsupport
