#pragma once

#include <QToolButton>

class Preset;
class QAction;
class QMouseEvent;

// A station on a tool bar: a click plays it, a drag takes it to another
// place. The station belongs to the tool bar presets list, not to the
// button. GUI thread only.
class AppToolBarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit AppToolBarButton(QWidget* parent = nullptr);

    void setPreset(Preset* preset) { m_preset = preset; }
    Preset* preset() const { return m_preset; }

    // "StationButton|<station id>", the drag payload of a button.
    static QByteArray dragPayload(const Preset& preset);
    // "StationButton|", what the payload holds before the id.
    static QString payloadPrefix();

public slots:
    void slot_startDrag();

signals:
    // A click: the main window plays the station.
    void signal_play(Preset* preset);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void slot_Pressed();

private:
    // The tool bar's widget action that shows this button; null when none.
    QAction* ownAction() const;

    Preset* m_preset = nullptr;
    bool m_pressed = false;
    int m_moves = 0;
};
