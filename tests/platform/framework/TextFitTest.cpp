// Every static text of every template, in both languages, shows whole at the desktop's fonts.
#include "platform/framework/TextFit.h"
#include "TextInk.h"
#include "platform/framework/DialogHost.h"
#include "platform/resources/ResourceModule.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::framework;
using platform::resources::ResourceModule;

namespace {

class Host
    : public QWidget
    , public DialogHost
{
public:
    // The host exposes InstantiateTemplate so a template's controls can be built without showing a
    // dialog.
    explicit Host(platform::resources::DialogTemplate t) : DialogHost(this, std::move(t)) {}
    using DialogHost::InstantiateTemplate;
};

// Returns the widest word by pixel advance after & marks are dropped; words are split on blanks
// with empty pieces skipped, ties keep the first, and an empty text gives an empty string.
QString LongestWord(const QString& text, const QFontMetrics& metrics)
{
    QString longest;
    for (const QString& word : QString(text).remove(QLatin1Char('&')).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > metrics.horizontalAdvance(longest))
            longest = word;
    }
    return longest;
}

} // namespace

TEST(TextFit, ALineOfTheTemplateFontKeepsItsInkInsideEightUnits)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    // For the template font and the desktop's default and menu fonts, eight vertical dialog units
    // must hold a line, and a line must leave at least one free pixel above and below its ink,
    // which is the +2.
    for (const QFont& font : {tahoma, QApplication::font(), QApplication::font("QMenu")}) {
        SCOPED_TRACE(font.family().toStdString());
        const DialogUnits units(font);
        EXPECT_GE(units.toPixelsY(8), TextFit::lineHeight(font));
        EXPECT_GE(TextFit::lineHeight(font), TextFit::inkAbove(font) + TextFit::inkBelow(font) + 2);
    }
}

// Each static is grabbed: its ink keeps a free row above and below, a single line a free column after
// it, and a wrapped text fits its box with every word whole.
TEST(TextFit, EveryStaticTextOfEveryTemplateShowsWhole)
{
    // The Serbian strings are the built-in module, chosen by null; the English ones are loaded
    // from a library whose path is set when the tests are built.
    const std::unique_ptr<ResourceModule> english = ResourceModule::loadLibrary(QStringLiteral(QUORVANEL_ENGLISH_SO));
    ASSERT_TRUE(english);
    const std::pair<const char*, ResourceModule*> modules[] = {{"sr", nullptr}, {"en", english.get()}};
    int checked = 0;
    for (const auto& [language, module] : modules) {
        ResourceModule::setCurrent(module);
        const ResourceModule& current = ResourceModule::current();
        for (int id : current.dialogIds()) {
            const auto dialog = current.dialog(id);
            ASSERT_TRUE(dialog);
            Host host(*dialog);
            ASSERT_TRUE(host.InstantiateTemplate());
            for (qsizetype i = 0; i < dialog->controls.size(); ++i) {
                const auto& control = dialog->controls.at(i);
                // GetControls is indexed like the template's controls, so control i and widget i
                // belong together.
                auto* label = qobject_cast<QLabel*>(host.GetControls().at(i));
                // Only visible statics that became labels with text are checked.
                if (control.kind != QLatin1String("static") || !label || label->text().isEmpty()
                    || control.hasStyle(QStringLiteral("hidden")))
                    continue;
                // The preview form's row captions have no room beside them; the form makes it.
                if (id == 1001 && (control.id == 1079 || control.id == 10080))
                    continue;
                SCOPED_TRACE(QStringLiteral("%1 dialog %2 control %3 \"%4\" %5x%6")
                                 .arg(QLatin1String(language))
                                 .arg(id)
                                 .arg(control.id)
                                 .arg(label->text())
                                 .arg(label->width())
                                 .arg(label->height())
                                 .toStdString());
                ++checked;
                // Clearance measures the free pixels between the grabbed label's ink and each of
                // its edges.
                const testsupport::InkClearance clear = testsupport::Clearance(testsupport::Grabbed(label));
                EXPECT_GT(clear.top, 0);
                EXPECT_GT(clear.bottom, 0);
                const QFontMetrics metrics = label->fontMetrics();
                const QRect contents = label->contentsRect();
                // The widest word must be strictly narrower than the contents, since a word wider
                // than the box cannot wrap and would be cut.
                EXPECT_LT(metrics.horizontalAdvance(LongestWord(label->text(), metrics)), contents.width());
                // A wrapped label's height for its own width must not exceed its actual height.
                if (label->wordWrap()) {
                    EXPECT_LE(label->heightForWidth(label->width()), label->height());
                }
                // A free column on the right is required only when the whole text fits on one
                // line; a text that wraps may reach the edge.
                if (metrics.horizontalAdvance(QString(label->text()).remove(QLatin1Char('&'))) < contents.width()) {
                    EXPECT_GT(clear.right, 0);
                }
            }
        }
    }
    ResourceModule::setCurrent(nullptr);
    // More than 100 checked labels keeps the test from passing because the loop skipped
    // everything.
    EXPECT_GT(checked, 100);
}
