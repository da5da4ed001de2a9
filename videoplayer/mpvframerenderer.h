#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

struct mpv_render_context;

// Draws the player's frames with mpv's software renderer, on the render
// thread it is moved to, so a frame never holds up the GUI thread; each
// drawn frame goes out as an image of the widget's size. The images are
// drawn into again once nobody else holds them (one on its way to the
// widget, one shown), so a frame costs no new memory to be mapped and
// touched.
class MpvFrameRenderer : public QObject
{
    Q_OBJECT
public:
    explicit MpvFrameRenderer(mpv_render_context* context);

    // mpv calls this from its own thread when a frame is due.
    static void requestRender(void* renderer);

signals:
    void frameReady(const QImage& frame);

public slots:
    void setSize(const QSize& size);
    void render();

private:
    QImage& freeFrame();

    mpv_render_context* m_context;
    QSize m_size;
    QImage m_frames[3];
};
