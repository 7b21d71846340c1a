// Pictures made for tests and benchmarks.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QtGlobal>

namespace testsupport {

// A valid, fully transparent RGBA PNG of any size: one deflated megabyte of zeros repeated, so a
// 50000 x 50000 picture takes about 10 MB.
QByteArray TransparentPng(quint32 width, quint32 height);

// A small PNG of one colour.
QByteArray SolidPng(QColor color, QSize size = QSize(8, 6));

} // namespace testsupport
