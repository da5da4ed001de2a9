#include "videoplayer/mpvframerenderer.h"

#include <mpv/render.h>

namespace {

// QImage::Format_RGB32 as bytes in memory on a little-endian machine.
const char kPixelFormat[] = "bgr0";

} // namespace

MpvFrameRenderer::MpvFrameRenderer(mpv_render_context* context)
    : m_context(context)
{
}

void MpvFrameRenderer::requestRender(void* renderer)
{
    QMetaObject::invokeMethod(static_cast<MpvFrameRenderer*>(renderer), &MpvFrameRenderer::render, Qt::QueuedConnection);
}

// A new size draws the last frame again at that size.
void MpvFrameRenderer::setSize(const QSize& size)
{
    if (size == m_size)
        return;
    m_size = size;
    render();
}

QImage& MpvFrameRenderer::freeFrame()
{
    QImage* free = nullptr;
    for (QImage& frame : m_frames) {
        if (!frame.isDetached() && !frame.isNull())
            continue;
        if (frame.size() == m_size)
            return frame;
        free = &frame;
    }
    // Three are enough while the widget keeps up; otherwise one more copy.
    if (!free)
        free = &m_frames[0];
    *free = QImage(m_size, QImage::Format_RGB32);
    return *free;
}

void MpvFrameRenderer::render()
{
    mpv_render_context_update(m_context);
    if (m_size.isEmpty())
        return;
    QImage& frame = freeFrame();
    int size[2] = {m_size.width(), m_size.height()};
    size_t stride = size_t(frame.bytesPerLine());
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(kPixelFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_context, params) >= 0)
        emit frameReady(frame);
}
