// PictureFlow: fetching slide pictures from the web or from files.
#include "qtextlib/imageinfo.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/pictureflowprivate.h"
#include "qtextlib/pictureflowsoftwarerenderer.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/slidelayout.h"
#include "qtextlib/urlhelpers.h"

#include <QPainter>

namespace QT_EXT {

namespace {

constexpr int kPreloadCount = 10;

void drawErrorText(QPixmap& picture, const QString& text, const QFont& font)
{
    // A painter cannot work on a null pixmap. Otherwise the text goes on top of the picture the
    // slide has; pixmaps share their data until written to, so a default image used by other
    // slides stays unmarked.
    if (picture.isNull())
        return;
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
}

} // namespace

void PictureFlow::preloadSlides()
{
    // With 12 slides and centre 5 the end is min(15, 12) = 12, so slides 5 to 11 are loaded.
    // Repeated calls cost little, as loadSlide skips slides it has already started.
    const int end = qMin(centerIndex() + kPreloadCount, slideCount());
    for (int i = centerIndex(); i < end; ++i)
        loadSlide(i);
}

bool PictureFlow::loadSlide(int index)
{
    ImageInfo* s = slideAt(index);
    if (!s || s->loading)
        return false;
    // The flag means "started", not "in progress": neither fetchPicture nor slot_Finished resets
    // it, so a failed load is not repeated by the next preload. A slide without an address is
    // marked too and also returns true.
    s->loading = true;
    qCDebug(lcUi) << "Loading slide: " << index;
    if (!s->url.isEmpty())
        fetchPicture(s, s->url);
    return true;
}

void PictureFlow::setSlideUrl(int index, const QString& url)
{
    if (ImageInfo* s = slideAt(index)) {
        // Goes round the loading flag, so a slide that was loaded before can get another picture.
        // The address is not stored in the slide.
        fetchPicture(s, url);
        triggerRender();
    }
}

void PictureFlow::fetchPicture(ImageInfo* slide, const QString& url)
{
    // A web address only starts a request, noted under its id for slot_Finished; the slide keeps
    // its present picture until then. A file is read at once, on the GUI thread, and if it cannot
    // be read the present picture stays.
    if (isWebAddress(url)) {
        const int id = d->httpClient.get(url, false);
        if (id != 0)
            d->pendingRequests.insert(id, slide);
        return;
    }
    const QImage image = PictureReader::imageFromFile(url);
    if (image.isNull())
        qCDebug(lcUi) << "PictureFlow::loadSlide cannot read " << url;
    else
        slide->picture = QPixmap::fromImage(image);
    d->renderer->invalidateSlide(d->layout->slides.indexOf(slide));
    triggerRender();
}

void PictureFlow::forgetRequestsFor(const ImageInfo* slide)
{
    // The whole map is searched because one slide can have several requests running, for instance
    // from loadSlide and then setSlideUrl. erase() returns the next entry, so the iterator moves
    // on only in the other branch.
    for (auto it = d->pendingRequests.begin(); it != d->pendingRequests.end();) {
        if (it.value() == slide)
            it = d->pendingRequests.erase(it);
        else
            ++it;
    }
}

void PictureFlow::slot_Finished(const QHttpExt::httpInfo* record)
{
    // An id that is not found belongs to a slide that was removed or cleared, or to a request
    // never noted, and must not touch a slide.
    const auto it = d->pendingRequests.find(record->id);
    if (it == d->pendingRequests.end())
        return;
    // The pointer is taken out before erase() makes the iterator invalid.
    ImageInfo* slide = it.value();
    d->pendingRequests.erase(it);
    qCDebug(lcNetwork) << "PictureFlow::slot_Finished url: " << addressForLog(record->url);

    if (record->error) {
        qCDebug(lcNetwork) << "PictureFlow::slot_Finished http error - " << record->errorText;
        drawErrorText(slide->picture, record->errorText, font());
    } else {
        const QPixmap picture = PictureReader::pixmapFromData(record->data);
        if (!picture.isNull()) {
            slide->picture = picture;
            qCDebug(lcNetwork) << "PictureFlow::slot_Finished pixmap loaded with size " << record->data.size();
        } else {
            qCDebug(lcNetwork) << "PictureFlow::slot_Finished pixmap failed to load";
        }
    }
    d->renderer->invalidateSlide(d->layout->slides.indexOf(slide));
    triggerRender();
}

} // namespace QT_EXT
