/*
 * Sends a picture source one of two ways: web addresses go to the LabelExPrivate behind d, other
 * sources are read from disk at once. LabelExPrivate calls back into showFile for cached pictures
 * and emits this label's signals itself.
 */
#include "qtextlib/labelex.h"

#include "qtextlib/labelexprivate.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/urlhelpers.h"

#include <QMouseEvent>
#include <QPixmap>

namespace QT_EXT {

LabelEx::LabelEx(QWidget* parent)
    : QLabel(parent)
    , d(std::make_unique<LabelExPrivate>(this))
{
    // QLabel emits linkActivated only while it does not open links itself, and slot_linkActivated
    // depends on that signal.
    setOpenExternalLinks(false);
    connect(&d->http(), &QHttpExt::sig_Finished, d.get(), &LabelExPrivate::slot_Finished);
    connect(this, &QLabel::linkActivated, this, &LabelEx::slot_linkActivated);
}

LabelEx::~LabelEx() = default;

void LabelEx::setCacheFolder(const QString& folder, bool hashNames)
{
    d->setCacheFolder(folder, hashNames);
}

void LabelEx::setImage(const QString& source, int width, int height)
{
    if (isWebAddress(source))
        d->setWebImage(source, width, height);
    else
        showFile(source, width, height);
}

void LabelEx::cancelImage()
{
    d->cancel();
}

bool LabelEx::showFile(const QString& path, int width, int height)
{
    const QPixmap picture = PictureReader::pixmapFromFile(path);
    if (picture.isNull())
        return false;
    showScaled(picture, width, height);
    return true;
}

void LabelEx::showScaled(const QPixmap& picture, int width, int height)
{
    // A width or height of 0 keeps the picture's own size; 200 × 100 asked into 50 × 50 becomes 50
    // × 25.
    if (width != 0 && height != 0)
        setPixmap(picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        setPixmap(picture);
}

void LabelEx::slot_linkActivated(const QString& link)
{
    openUrl(link);
}

void LabelEx::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // buttons() holds all buttons down at the moment, so a press while another is held matches
    // neither case.
    if (event->buttons() == Qt::LeftButton)
        emit signal_mouseButtonLeft(this, event->globalPos());
    else if (event->buttons() == Qt::RightButton)
        emit signal_mouseButtonRight(this, event->globalPos());
}

} // namespace QT_EXT
