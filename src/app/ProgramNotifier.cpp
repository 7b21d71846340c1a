/*
 * Gives the program's sliding notices one look and one timing. CreateProgramNotifier sets up a
 * notifier once, and ShowProgramNotice then shows text on it, so a notifier must be created before
 * it shows anything.
 */
#include "app/ProgramNotifier.h"

#include "ResourceIds.h"
#include "platform/resources/ResourceModule.h"
#include "platform/shell/TaskbarNotifier.h"

#include <QColor>
#include <QRect>

namespace {

constexpr int kFontTenths = 85;
constexpr int kBold = 1;
constexpr int kTextLeft = 8;
constexpr int kTextTop = 20;
constexpr int kTextBorder = 8;
constexpr int kAppearMs = 100;
constexpr int kStayMs = 3000;
constexpr int kHideMs = 100;
constexpr int kStepPixels = 1;
const QColor kWhite(255, 255, 255);

} // namespace

void CreateProgramNotifier(platform::shell::CTaskbarNotifier& notifier, QWidget* parent)
{
    notifier.CreateNotifier(parent);
    notifier.SetNotifierFont(QStringLiteral("Tahoma"), kFontTenths, kBold, kBold);
    notifier.SetSkinBitmap(platform::resources::ResourceModule::current().bitmap(ids::IDB_NOTIFIER_SKIN), kWhite);
    notifier.SetNotifierTextColor(kWhite, kWhite);
    const QSize skin = notifier.SkinSize();
    // The text rectangle stops inside the border at the bottom right: a 200 by 100 skin gives
    // corners (8, 20) and (191, 91).
    notifier.SetNotifierTextRect(
        QRect(QPoint(kTextLeft, kTextTop), QPoint(skin.width() - kTextBorder - 1, skin.height() - kTextBorder - 1)));
}

void ShowProgramNotice(platform::shell::CTaskbarNotifier& notifier, const QString& text)
{
    notifier.ShowNotifier(text, kAppearMs, kStayMs, kHideMs, kStepPixels);
}
