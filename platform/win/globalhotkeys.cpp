/*
 * Turns X11 key grabs on the root window into HotkeyEvents for the widgets that registered them.
 * registerHotKey translates a virtual key and modifier bits to a keycode and an X11 mask; the one
 * registry grabs the combination, records it and, on the first success, installs itself as native
 * event filter. Records and grabs go together: removing a record, by id or when its widget is
 * destroyed, also releases its grabs.
 */
#include "platform/win/globalhotkeys.h"

#include "platform/win/keyboardlayout.h"
#include "platform/win/logcategories.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QList>
#include <QWidget>
#include <QX11Info>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace Win {

namespace {

// One held combination. A window and id may own several, since only the keycode and modifiers must
// be unique.
struct Registration
{
    QWidget* window;
    int id;
    xcb_keycode_t keycode;
    uint16_t modifiers; // X11 modifier mask
};

// Caps Lock and Num Lock (Mod2 on every common layout) must not keep a
// hotkey from firing, so every combination is grabbed with each state of
// the two.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers a hotkey can ask for. Masking an event's state with them drops the lock keys and
// mouse buttons before the comparison.
constexpr uint16_t kHotkeyMasks =
    XCB_MOD_MASK_1 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;

// ModAlt | ModControl, 1 | 2, becomes 0x08 | 0x04 = 0x0C; bits outside the four known ones are
// dropped.
uint16_t x11Modifiers(int modifiers)
{
    uint16_t mask = 0;
    if (modifiers & ModAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & ModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & ModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & ModWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

xcb_window_t rootWindow()
{
    return QX11Info::appRootWindow();
}

// Releases all four lock variants. The server ignores those this client does not hold, so this
// also clears up after a grab that stopped halfway.
void ungrab(xcb_keycode_t keycode, uint16_t modifiers)
{
    for (uint16_t lock : kLockMasks)
        xcb_ungrab_key(QX11Info::connection(), keycode, rootWindow(), modifiers | lock);
    xcb_flush(QX11Info::connection());
}

// False when the X server refuses one of the grabs (another client holds
// the combination); then none is kept.
bool grab(xcb_keycode_t keycode, uint16_t modifiers)
{
    xcb_connection_t* connection = QX11Info::connection();
    for (uint16_t lock : kLockMasks) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection, 1, rootWindow(), modifiers | lock, keycode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            ungrab(keycode, modifiers);
            return false;
        }
    }
    return true;
}

// Every registration of the process; the filter turns key presses on the
// root window into hotkey events for their windows.
class HotkeyRegistry : public QAbstractNativeEventFilter
{
public:
    static HotkeyRegistry& instance()
    {
        static HotkeyRegistry registry;
        return registry;
    }

    bool add(QWidget* window, int id, xcb_keycode_t keycode, uint16_t modifiers)
    {
        // isTaken is needed because the server lets the same client grab a combination twice.
        // Without it a second hotkey would be accepted but never fire, and removing either would
        // release the grabs of both.
        if (isTaken(keycode, modifiers) || !grab(keycode, modifiers))
            return false;
        // One connection per window is enough, as removeWindow drops all that the window holds.
        // The pointer is only compared there, since the widget part is already gone when destroyed
        // is emitted.
        if (!isKnown(window))
            QObject::connect(window, &QObject::destroyed, [this, window] { removeWindow(window); });
        m_registrations.append({window, id, keycode, modifiers});
        if (!m_filterInstalled) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_filterInstalled = true;
        }
        return true;
    }

    bool remove(QWidget* window, int id)
    {
        return removeIf([window, id](const Registration& r) { return r.window == window && r.id == id; });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const uint16_t modifiers = press->state & kHotkeyMasks;
        for (const Registration& r : qAsConst(m_registrations)) {
            if (r.keycode == press->detail && r.modifiers == modifiers) {
                // Posted, not sent, so that the widget's handler runs outside this loop over the
                // registrations. Qt deletes the event.
                QCoreApplication::postEvent(r.window, new HotkeyEvent(r.id));
                return true;
            }
        }
        return false;
    }

private:
    bool isTaken(xcb_keycode_t keycode, uint16_t modifiers) const
    {
        for (const Registration& r : m_registrations) {
            if (r.keycode == keycode && r.modifiers == modifiers)
                return true;
        }
        return false;
    }

    bool isKnown(QWidget* window) const
    {
        for (const Registration& r : m_registrations) {
            if (r.window == window)
                return true;
        }
        return false;
    }

    void removeWindow(QWidget* window)
    {
        removeIf([window](const Registration& r) { return r.window == window; });
    }

    template <typename Predicate>
    bool removeIf(Predicate matches)
    {
        bool found = false;
        // Walking backwards keeps the indexes still to visit valid after removeAt. The record is
        // copied because ungrab needs it after its removal.
        for (int i = m_registrations.size() - 1; i >= 0; --i) {
            const Registration r = m_registrations.at(i);
            if (!matches(r))
                continue;
            m_registrations.removeAt(i);
            ungrab(r.keycode, r.modifiers);
            found = true;
        }
        return found;
    }

    QList<Registration> m_registrations;
    bool m_filterInstalled = false;
};

} // namespace

bool registerHotKey(QWidget* window, int id, int modifiers, int virtualKey)
{
    if (!window || !QX11Info::isPlatformX11() || !QX11Info::connection()) {
        qCDebug(lcPlatform) << "Win::registerHotKey no X display";
        return false;
    }
    // A shift state in the high byte is no key RegisterHotKey takes.
    const unsigned long symbol = virtualKey > 0 && virtualKey <= 0xFE ? keySymbol(virtualKey) : 0;
    // The keycode follows the layout X has loaded at this moment and is not looked up again later.
    // Key 0x41 gives XK_a, and that gives the code of the key typing it; 0 means that no key does.
    const xcb_keycode_t keycode = symbol ? XKeysymToKeycode(QX11Info::display(), symbol) : 0;
    if (keycode == 0)
        return false;
    return HotkeyRegistry::instance().add(window, id, keycode, x11Modifiers(modifiers));
}

bool unregisterHotKey(QWidget* window, int id)
{
    if (!QX11Info::isPlatformX11())
        return false;
    return HotkeyRegistry::instance().remove(window, id);
}

} // namespace Win
