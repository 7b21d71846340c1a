// Draws the photos that a checkpoint camera takes at a card read.
#pragma once

#include <QImage>
#include <QString>

class QRandomGenerator;

class CheckpointScene
{
public:
    static constexpr int Width = 640;
    static constexpr int Height = 480;

    // A doorway with a person in front of it, the time and the card stamped on the picture.
    static QImage paint(QRandomGenerator& random, const QString& time, const QString& card, const QString& camera);
};
