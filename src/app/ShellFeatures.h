// What the features give the shell. src/main.cpp fills it once, before the start; the shell links no
// feature and reaches them only through it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ILiveVideoHost;
class IOptionsSheet;
class QWidget;

namespace platform::framework {
class CMultiDocTemplate;
}

struct ShellFeatures
{
    // Creates the preview template (document, frame and form of resource 1070).
    std::function<platform::framework::CMultiDocTemplate*()> previewTemplate;
    // Creates the options sheet: caption string id, parent, start page; the sheet has no Apply button.
    std::function<std::unique_ptr<IOptionsSheet>(int captionId, QWidget* parent, int startPage)> optionsSheet;
    // Creates the hidden host of the live-video control; start-up calls it once, before the main window shows.
    std::function<std::unique_ptr<ILiveVideoHost>()> liveVideoHost;
    // Names, in the camera map's order, of the cameras assigned to a terminal and event given as texts.
    std::function<QStringList(const QString& terminal, const QString& event)> camerasForRegistration;
};
