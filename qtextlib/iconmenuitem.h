#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QSize;

namespace QT_EXT {

// One icon of an icon menu: a plain record the menu lays out, its bar paints
// and its owner changes per row (state, hidden). Its parent is the menu,
// which therefore deletes it. GUI thread only.
class IconMenuItem : public QObject
{
    Q_OBJECT
public:
    explicit IconMenuItem(QObject* parent = nullptr);
    ~IconMenuItem() override;

    // An icon file (the program's own resources) scaled smoothly into
    // size, its aspect ratio kept; null when the file is no picture.
    static QImage scaledImage(const QString& path, const QSize& size);

    QAction* action = nullptr;    // fired by a click while state is false
    QAction* altAction = nullptr; // fired by a click while state is true
    bool hidden = false;          // neither painted, nor hit, nor tipped
    int tag = 0;                  // the owner's; the menu never reads it
    int index = -1;               // position in the menu
    int x = 0;                    // left offset in the bar's row
    int width = 0;
    int height = 0;
    float opacity = 1.0f;
    bool state = false;           // selects altImage and altAction
    QImage image;
    QImage altImage;
    QString toolTip;
};

} // namespace QT_EXT
