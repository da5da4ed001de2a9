// PictureFlow: construction, the slides, their appearance and rendering.
#include "qtextlib/pictureflow.h"

#include "qtextlib/coverflowmodel.h"
#include "qtextlib/imageinfo.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/pictureflowprivate.h"
#include "qtextlib/pictureflowsoftwarerenderer.h"
#include "qtextlib/picturelistview.h"
#include "qtextlib/slideanimator.h"
#include "qtextlib/slidelayout.h"

#include <QItemSelectionModel>

namespace QT_EXT {

namespace {

constexpr int kCacheReleaseMs = 60000;

} // namespace

PictureFlow::PictureFlow(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<PictureFlowPrivate>())
{
    // Prepared pictures are released once a minute unless the user moved.
    d->cacheTimer.setInterval(kCacheReleaseMs);
    connect(&d->cacheTimer, &QTimer::timeout, this, &PictureFlow::slot_cacheTimeout);
    d->cacheTimer.start();

    // The offsets come first because the resting slides are placed by them. The renderer and the
    // animator then get plain pointers to this same layout, which d owns.
    d->layout->computeOffsets();
    d->layout->resetSlides();
    d->renderer->state = d->layout.get();
    d->renderer->widget = this;
    d->renderer->init();
    d->animator->layout = d->layout.get();
    connect(&d->animator->timer, &QTimer::timeout, this, &PictureFlow::updateAnimation);

    d->triggerTimer.setSingleShot(true);
    d->triggerTimer.setInterval(0);
    connect(&d->triggerTimer, &QTimer::timeout, this, &PictureFlow::render);
    d->httpClient.setBinaryMode(true);
    connect(&d->httpClient, &QHttpExt::sig_Finished, this, &PictureFlow::slot_Finished);

    setAttribute(Qt::WA_StaticContents, true);
    // With these two attributes Qt erases nothing before a paint event, so the renderer has to
    // cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::StrongFocus);
}

PictureFlow::~PictureFlow()
{
    // Neither the list nor a last reply may reach a half-destroyed widget.
    disconnect(&d->httpClient, nullptr, this, nullptr);
    // The list is a child widget and would otherwise be deleted by the base class, after d is
    // gone. Its model was given the address of the layout's slides and its signals lead to slots
    // that use d, so it has to go first.
    delete d->listView;
}

QColor PictureFlow::backgroundColor() const
{
    return QColor(d->layout->backgroundColor);
}

void PictureFlow::setBackgroundColor(const QColor& colour)
{
    // rgb() drops any transparency, so backgroundColor() gives back an opaque colour.
    d->layout->backgroundColor = colour.rgb();
    if (d->listView)
        d->listView->setStyleSheet(QStringLiteral("QListView { background-color: %1; }").arg(colour.name()));
    triggerRender();
}

void PictureFlow::setTextColor(const QColor& colour)
{
    d->layout->textColor = colour.rgb();
    triggerRender();
}

QSize PictureFlow::slideSize() const
{
    return QSize(d->layout->slideWidth, d->layout->slideHeight);
}

void PictureFlow::setSlideSize(const QSize& size)
{
    // Compared before the layout is written, because slideSize() reads the same two fields.
    const bool changed = size != slideSize();
    d->layout->slideWidth = size.width();
    d->layout->slideHeight = size.height();
    d->layout->computeOffsets();
    if (changed) {
        // Resting slides move to the new offsets (a running animation places
        // them itself), and pictures prepared at the old size go.
        if (d->animator->step == 0)
            d->layout->resetSlides();
        clearCache();
    }
    triggerRender();
}

int PictureFlow::reflectionEffect() const
{
    return d->layout->reflectionEffect;
}

void PictureFlow::setReflectionEffect(int effect)
{
    d->layout->reflectionEffect = effect;
    triggerRender();
}

void PictureFlow::setDefaultImage(const QPixmap& picture)
{
    // addSlide copies this picture into a slide when it is added without one. Slides already in
    // the row keep what they have, so set it before adding slides.
    d->renderer->defaultImage = picture;
}

int PictureFlow::slideCount() const
{
    return d->layout->slides.size();
}

int PictureFlow::centerIndex() const
{
    return d->layout->centerIndex;
}

bool PictureFlow::isSlide(int index) const
{
    return index >= 0 && index < d->layout->slides.size();
}

// Range check for the accessors that take an index: -1 or slideCount() gives null, which the
// getters turn into an empty value and the setters into no action.
ImageInfo* PictureFlow::slideAt(int index) const
{
    return isSlide(index) ? d->layout->slides.at(index) : nullptr;
}

QImage PictureFlow::slide(int index) const
{
    const ImageInfo* s = slideAt(index);
    return s ? s->picture.toImage() : QImage();
}

QString PictureFlow::slideText(int index) const
{
    const ImageInfo* s = slideAt(index);
    return s ? s->text : QString();
}

QVariant PictureFlow::dataFromIndex(int index) const
{
    const ImageInfo* s = slideAt(index);
    return s ? s->userData : QVariant();
}

int PictureFlow::indexFromData(const QVariant& value) const
{
    // When several slides carry an equal value, the lowest index is returned.
    for (int i = 0; i < d->layout->slides.size(); ++i) {
        if (d->layout->slides.at(i)->userData == value)
            return i;
    }
    return -1;
}

void PictureFlow::getUserDataIndexes(QVector<QVariant>& values) const
{
    // Appends to what the caller's vector already holds.
    for (const ImageInfo* s : qAsConst(d->layout->slides))
        values.append(s->userData);
}

void PictureFlow::addSlide(const QImage& image, const QString& text, const QVariant& userData)
{
    addSlide(QPixmap::fromImage(image), text, userData);
}

void PictureFlow::addSlide(const QPixmap& picture, const QString& text, const QVariant& userData)
{
    auto* s = new ImageInfo;
    s->picture = picture.isNull() ? d->renderer->defaultImage : picture;
    s->text = text;
    s->userData = userData;
    // The row holds plain pointers, so whoever takes a slide out of it must also delete it, as
    // removeSlide does.
    d->layout->slides.append(s);
    triggerRender();
}

void PictureFlow::addSlide(const QString& url, const QString& text, const QVariant& userData)
{
    // The empty pixmap selects the overload that appends a slide with the default picture, so
    // last() below is that new slide. The address is only stored here; nothing is fetched before
    // loadSlide.
    addSlide(QPixmap(), text, userData);
    d->layout->slides.last()->url = url;
}

void PictureFlow::removeSlide(int index)
{
    if (!isSlide(index))
        return;
    ImageInfo* s = d->layout->slides.takeAt(index);
    // Pending requests refer to slides by pointer. They are dropped before the delete, or a reply
    // arriving later would write into freed memory.
    forgetRequestsFor(s);
    delete s;
    triggerRender();
}

void PictureFlow::setSlide(int index, const QImage& image)
{
    setSlide(index, QPixmap::fromImage(image));
}

void PictureFlow::setSlide(int index, const QPixmap& picture)
{
    ImageInfo* s = slideAt(index);
    if (!s)
        return;
    s->picture = picture;
    // What the renderer has prepared still shows the old picture, so it is discarded, here for all
    // slides at once.
    clearCache();
    triggerRender();
}

void PictureFlow::setSlideUserData(int index, const QVariant& value)
{
    if (ImageInfo* s = slideAt(index)) {
        s->userData = value;
        triggerRender();
    }
}

void PictureFlow::setSlideText(int index, const QString& text)
{
    if (ImageInfo* s = slideAt(index)) {
        s->text = text;
        triggerRender();
    }
}

void PictureFlow::setText(int index, const QString& text)
{
    if (ImageInfo* s = slideAt(index))
        s->text = text;
}

void PictureFlow::clear()
{
    // The requests go first because they point at the slides removed next. Their replies may still
    // arrive, but slot_Finished no longer finds the ids and ignores them.
    d->pendingRequests.clear();
    d->layout->clearSlides();
    d->layout->resetSlides();
    triggerRender();
}

void PictureFlow::slideHook(int, const QVariant&, ImageInfo*)
{
}

// Draws nothing itself: it marks the renderer's image as outdated, rebuilds the model of an
// existing list, even a hidden one, and asks for a paint event, in which the renderer does the
// drawing.
void PictureFlow::render()
{
    d->renderer->dirty = true;
    if (d->listView)
        refreshListModel();
    update();
}

void PictureFlow::triggerRender()
{
    // start() restarts a timer that is already running, so ten addSlide calls in a row leave a
    // single render() pending.
    d->triggerTimer.start();
}

void PictureFlow::clearCache()
{
    qCDebug(lcUi) << "PictureFlow clearing cache...";
    // The call that sets the renderer up in the constructor also serves to drop its prepared
    // pictures.
    d->renderer->init();
}

void PictureFlow::slot_cacheTimeout()
{
    // A move only postpones the release. If the last move came 10 s after a tick, the next tick,
    // 50 s later, clears the flag, and the one 60 s after that releases the pictures.
    if (d->navigated)
        d->navigated = false;
    else
        clearCache();
}

void PictureFlow::paintEvent(QPaintEvent* event)
{
    if (d->listViewShown)
        QWidget::paintEvent(event); // the list covers the widget
    else
        d->renderer->paint();
}

} // namespace QT_EXT
