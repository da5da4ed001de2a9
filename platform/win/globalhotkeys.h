#pragma once

#include <QEvent>

class QWidget;

namespace Win {

// Modifier bits of RegisterHotKey.
enum HotkeyModifier { ModAlt = 1, ModControl = 2, ModShift = 4, ModWin = 8 };

// Posted to the window a hotkey is registered on when the user presses it:
// the counterpart of WM_HOTKEY.
class HotkeyEvent : public QEvent
{
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x0312);

    explicit HotkeyEvent(int id)
        : QEvent(kType)
        , m_id(id)
    {
    }

    int id() const { return m_id; }

private:
    int m_id;
};

// System-wide hotkeys as X11 key grabs on the root window; the Win modifier
// is Super. Where there is no X display every registration fails. A
// combination that another program (or another hotkey of this one) holds
// is refused, and a registration ends with UnregisterHotKey or when its
// window is destroyed. GUI thread only.
bool registerHotKey(QWidget* window, int id, int modifiers, int virtualKey);
bool unregisterHotKey(QWidget* window, int id);

} // namespace Win
