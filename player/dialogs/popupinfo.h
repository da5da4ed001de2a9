#pragma once

#include <QSize>
#include <QSystemTrayIcon>
#include <QWidget>

class AppStream;
class QEvent;
class QLabel;
class QMouseEvent;
class QPixmap;
class QPoint;
class TextBrowserEx;

// The new-track pop-up: a picture and a rich text about a stream's track at
// the bottom-right corner of the work area, hidden after ten seconds. A
// click on it hides it and reports its stream as the tray icon's trigger.
// The layout (a wide row or a tall column) is chosen once, from the
// setting PopupInfoOrientation. GUI thread only.
class PopupInfo : public QWidget
{
    Q_OBJECT
public:
    explicit PopupInfo(QWidget* parent = nullptr);

    // A null picture pointer leaves the picture empty; a null picture shows
    // the radio-station picture. The stream is not owned.
    void showInfo(const QPixmap* picture, const QString& text, AppStream* stream);
    AppStream* stream() const { return m_stream; }
    // The text as given.
    QString text() const { return m_textSource; }
    // The shown picture; null when none.
    QPixmap picture() const;
    QSize pictureSize() const { return m_pictureSize; }

signals:
    void signal_Activated(AppStream* stream, QSystemTrayIcon::ActivationReason reason);

public slots:
    void slot_labelTextMouseLeftButton(QWidget* widget, const QPoint& point);
    void slot_labelTextMouseRightButton(QWidget* widget, const QPoint& point);
    void slot_widgetPopup();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void activate();
    void startHideTimer();

    AppStream* m_stream = nullptr;
    QString m_textSource;
    QLabel* m_picture = nullptr;
    TextBrowserEx* m_text = nullptr;
    QSize m_pictureSize;
};
