// The program's bitmaps and icons, drawn with QPainter.
#pragma once

#include <QImage>
#include <QString>

namespace drawings {

enum class Language { Serbian, English };

// Toolbar glyphs in the order of the toolbar's buttons: preview, cascade, tile, about.
inline constexpr int kGlyphCount = 4;
enum class GlyphStyle { Normal, Disabled };
// A strip of 16 x 16 glyphs; on magenta unless `alpha`, then on a transparent background.
QImage toolbarStrip(GlyphStyle style, bool alpha);

QImage notifierSkin();                 // 100 x 70, rounded panel on white
QImage splash(Language language);      // 400 x 283
QImage aboutBanner(Language language); // 290 x 72

QImage noSnapshot();    // 200 x 150
QImage noPhoto();       // 188 x 235
QImage unknownPerson(); // 188 x 235
QImage terminal();      // 188 x 235

QImage programIcon(int size);
QImage trayIcon(int size);
QImage previewIcon(int size);
QImage cameraIcon(int size);
QImage checkpointIcon(int size);
QImage liveIcon(int size);
QImage videoIcon(int size);

// Strips the alpha channel: the bitmaps are stored as 24-bit images.
QImage opaque(const QImage& image);

} // namespace drawings
