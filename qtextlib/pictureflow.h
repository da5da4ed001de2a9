#pragma once

#include "qtextlib/qhttpext.h"

#include <QColor>
#include <QImage>
#include <QItemSelection>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <memory>

struct ImageInfo;

namespace QT_EXT {

struct PictureFlowPrivate;

// A row of slides in perspective around a centre slide, with reflections,
// animated when another slide comes to the centre; or, in list mode, the
// same slides as an icon list. Slides carry a text and a user value; their
// pictures come from the owner, from files, or from web addresses fetched
// when the slide comes into view. Centre changes, activation and
// context-menu requests are reported by slide index (list row in list mode).
// GUI thread only.
class PictureFlow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QSize slideSize READ slideSize WRITE setSlideSize)
    Q_PROPERTY(int slideCount READ slideCount)
    Q_PROPERTY(int centerIndex READ centerIndex WRITE setCenterIndex)

public:
    explicit PictureFlow(QWidget* parent = nullptr);
    ~PictureFlow() override;

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& colour);
    void setTextColor(const QColor& colour);
    QSize slideSize() const;
    void setSlideSize(const QSize& size);
    int reflectionEffect() const;
    // 0 none, 1 plain, 2 blurred.
    void setReflectionEffect(int effect);
    // Shown by slides until their own picture is known.
    void setDefaultImage(const QPixmap& picture);

    int slideCount() const;
    int centerIndex() const;
    QImage slide(int index) const;
    QString slideText(int index) const;
    QVariant dataFromIndex(int index) const;
    int indexFromData(const QVariant& value) const;
    void getUserDataIndexes(QVector<QVariant>& values) const;

    void setListView(bool on);
    bool isListView() const;

    // Starts fetching the slide's picture unless a load was started before.
    virtual bool loadSlide(int index);
    // Called by the renderer for a slide that has no picture when drawn, so a
    // subclass may supply one.
    virtual void slideHook(int index, const QVariant& userData, ImageInfo* slide);

public slots:
    void addSlide(const QImage& image, const QString& text = QString(), const QVariant& userData = QVariant());
    void addSlide(const QPixmap& picture, const QString& text = QString(), const QVariant& userData = QVariant());
    // The picture is fetched from the address (http or https) or file path
    // by loadSlide.
    void addSlide(const QString& url, const QString& text, const QVariant& userData = QVariant());
    void removeSlide(int index);
    void setSlide(int index, const QImage& image);
    void setSlide(int index, const QPixmap& picture);
    void setSlideUrl(int index, const QString& url);
    void setSlideUserData(int index, const QVariant& value);
    void setSlideText(int index, const QString& text);
    // Without a render.
    void setText(int index, const QString& text);
    void clear();

    void setCenterIndex(int index);
    void showPrevious();
    void showNext();
    void showSlide(int index);
    // Loads the centre slide and the nine after it.
    void preloadSlides();
    void render();
    // One render for any number of changes in one pass of the event loop.
    void triggerRender();
    void clearCache();

signals:
    void centerIndexChanged(int index);
    void centerIndexActivated(int index);
    void centerIndexContextMenu(int index);
    void centerIndexDoubleClick(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void updateAnimation();
    void slot_Finished(const QHttpExt::httpInfo* record);
    void slot_cacheTimeout();
    void slot_customContextMenuRequested(const QPoint& point);
    void slot_listDoubleClicked(const QModelIndex& index);
    void slot_listSelChanged(const QItemSelection& selection);

private:
    bool isSlide(int index) const;
    ImageInfo* slideAt(int index) const;
    // Fetches a web address or reads a file into the slide's picture.
    void fetchPicture(ImageInfo* slide, const QString& url);
    void forgetRequestsFor(const ImageInfo* slide);
    bool inCentreRect(const QPoint& point) const;
    void keyPressInList(QKeyEvent* event);
    void keyPressInCover(QKeyEvent* event);
    // Target of a letter key: the first slide whose text starts with it.
    int slideStartingWith(const QString& letter) const;
    void createListView();
    void refreshListModel();

    std::unique_ptr<PictureFlowPrivate> d;
};

} // namespace QT_EXT
