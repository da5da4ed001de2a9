#pragma once

#include <QObject>

class QEvent;

// Whether the Ctrl key is held, as the program's own key events tell: a
// press of Ctrl sets it, its release or the program losing the keyboard
// clears it. The modifiers other events carry (a Ctrl+click, a shortcut
// typed with Ctrl) and the last modifiers the platform kept do not count,
// so a program that never saw Ctrl go down never takes it for held.
// GUI thread only.
class ControlKeyState : public QObject
{
    Q_OBJECT
public:
    // Starts following the application's key events; once is enough.
    static void watch();
    // False until watch was called.
    static bool isHeld();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlKeyState(QObject* parent);

    bool m_held = false;
};
