// Draws the program's bitmaps and icons into a resources folder and its english/ subfolder.
#include "Drawings.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

bool save(const QImage& image, const QString& path)
{
    // A failed save names the path on standard error; the false result stops the caller's chain.
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

bool writeSet(const QString& root, drawings::Language language)
{
    using namespace drawings;
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(root + QStringLiteral("/bitmaps")) || !QDir().mkpath(root + QStringLiteral("/icons")))
        return false;
    // Bitmaps are flattened to RGB888 before saving, so their PNGs carry no alpha channel.
    const auto bitmap = [&](int id, const QImage& image) {
        return save(opaque(image), QStringLiteral("%1/bitmaps/%2.png").arg(root).arg(id));
    };
    // Each icon is saved twice: at 32 pixels as id.png and at 16 pixels as id-16.png.
    const auto icon = [&](int id, const std::function<QImage(int)>& draw) {
        return save(draw(32), QStringLiteral("%1/icons/%2.png").arg(root).arg(id))
               && save(draw(16), QStringLiteral("%1/icons/%2-16.png").arg(root).arg(id));
    };
    // The && chain stops at the first failed save, and no file after it is written.
    return bitmap(1111, notifierSkin()) && bitmap(1119, splash(language)) && bitmap(1120, aboutBanner(language))
           && bitmap(1125, toolbarStrip(GlyphStyle::Normal, false))
           && bitmap(1030, toolbarStrip(GlyphStyle::Normal, false))
           && save(toolbarStrip(GlyphStyle::Normal, true), root + QStringLiteral("/bitmaps/1064.png"))
           && bitmap(1055, toolbarStrip(GlyphStyle::Normal, false))
           && bitmap(1065, toolbarStrip(GlyphStyle::Disabled, false)) && bitmap(1109, noSnapshot())
           && bitmap(1039, noPhoto()) && bitmap(1122, unknownPerson()) && bitmap(1041, terminal())
           && icon(1030, programIcon) && icon(1113, trayIcon) && icon(1070, previewIcon) && icon(1106, cameraIcon)
           && icon(1032, checkpointIcon) && icon(1072, liveIcon) && icon(1091, videoIcon);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly one argument is needed besides the program name.
    if (args.size() != 2) {
        std::fputs("usage: draw-bitmaps <resources folder>\n", stderr);
        return 2;
    }
    const QString root = args.at(1);
    // The English set goes to root/english and is written only if the Serbian set succeeded.
    const bool ok = writeSet(root, drawings::Language::Serbian)
                    && writeSet(root + QStringLiteral("/english"), drawings::Language::English);
    return ok ? 0 : 1;
}
