// Draws the employees' portrait photos of the demo database.
#pragma once

#include <QImage>

class QRandomGenerator;

class PortraitPainter
{
public:
    static constexpr int Width = 188;
    static constexpr int Height = 235;

    // A head-and-shoulders portrait whose colours and features come from random.
    static QImage paint(QRandomGenerator& random);
};
