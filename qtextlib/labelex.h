#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>

#include <memory>

namespace QT_EXT {

class LabelExPrivate;

// The label of logos, covers and artist pictures. setImage shows a file at
// once, or fetches an http or https address in the background ("Getting
// image..." meanwhile), optionally keeping the picture in a cache folder
// from which the next request for the address is served. A new address
// aborts the download before it; every download ends with
// signal_setImageFinished, a failed one after signal_setImageError. Left
// and right clicks are reported with their screen position; activated
// links open in the browser. GUI thread only.
class LabelEx : public QLabel
{
    Q_OBJECT
public:
    explicit LabelEx(QWidget* parent = nullptr);
    ~LabelEx() override;

    // Creates the folder; hash names the cache files "<hash>.jpg", else
    // after the address's last path segment.
    void setCacheFolder(const QString& folder, bool hashNames);
    // Files and cached pictures are scaled into width × height, keeping
    // their aspect, when both are given; downloads are shown as they come.
    void setImage(const QString& source, int width, int height);
    // Drops the download under way: what the label shows next is the
    // caller's, not a late picture of an address given before.
    void cancelImage();

signals:
    void signal_mouseButtonLeft(QWidget* label, const QPoint& globalPosition);
    void signal_mouseButtonRight(QWidget* label, const QPoint& globalPosition);
    void signal_setImageError(const QString& text);
    void signal_setImageFinished(const QString& address);

protected slots:
    void slot_linkActivated(const QString& link);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class LabelExPrivate;

    // False, leaving the label as it was, when the file is no picture.
    bool showFile(const QString& path, int width, int height);
    void showScaled(const QPixmap& picture, int width, int height);

    std::unique_ptr<LabelExPrivate> d;
};

} // namespace QT_EXT
