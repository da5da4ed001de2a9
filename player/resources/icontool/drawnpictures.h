#pragma once

// The window's pictures that no icon theme has, drawn by the icon tool:
// the track panel's background, the no-cover picture, the switched-off
// equalizer, the busy animation and the lists' menu symbol; and the GIF writer of the tool (Qt
// reads GIF but cannot write it).

#include <QImage>
#include <QList>
#include <QString>

// Empty for a name it does not know.
QList<QImage> drawPicture(const QString& name, int size);
// Frames of one size, looped for ever; colours are reduced to 15 greys and
// transparency.
bool writeAnimatedGif(const QString& path, const QList<QImage>& frames, int delayCentiseconds);
// One picture in up to 256 colours, one of them transparent.
bool writeGif(const QString& path, const QImage& picture);
