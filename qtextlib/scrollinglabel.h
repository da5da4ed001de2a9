#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace QT_EXT {

// A one-line label whose text, while wider than the label, scrolls from
// right to left in an endless loop, one pixel per 50 ms with a 10 pixel gap
// before the text comes round again; a text that fits stands still, aligned
// as set. Pausing keeps the position. GUI thread only.
class ScrollingLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollingLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setDefaultText();
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    void setLeftMargin(int pixels) { m_leftMargin = pixels; }
    void setPaused(bool paused) { m_paused = paused; }
    void pauseScrolling() { setPaused(true); }
    void resumeScrolling() { setPaused(false); }
    bool isPaused() const { return m_paused; }
    bool isScrolling() const { return m_timerId != -1; }
    // Pixels the text has moved left since the loop began.
    int offset() const { return m_offset; }

    QSize sizeHint() const override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measure();
    void stopScrolling();

    QString m_text;
    int m_offset = 0;
    int m_timerId = -1;
    int m_leftMargin = 0;
    QRect m_textRect;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_paused = false;
};

} // namespace QT_EXT
