/*
 * Asks the window manager to activate a window by sending a _NET_ACTIVE_WINDOW client message to
 * the root window. The atom is looked up on each call, at the cost of a round trip to the X
 * server. A true result means that the request was sent, not that the window got the focus.
 */
#include "platform/win/foregroundwindow.h"

#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace Win {

namespace {

// EWMH source indication of a pager, which window managers obey.
constexpr uint32_t kSourcePager = 2;

xcb_atom_t activeWindowAtom(xcb_connection_t* connection)
{
    static const char kName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

bool setForegroundWindow(QWidget* window)
{
    // windowHandle is tested before winId is called, because winId would create a native window
    // that does not exist yet.
    if (!window || !QX11Info::isPlatformX11() || !window->windowHandle())
        return false;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_atom_t atom = activeWindowAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->window()->winId());
    message.type = atom;
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = QX11Info::appUserTime();
    xcb_send_event(connection, 0, QX11Info::appRootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb only queues the request; without the flush it could stay in the buffer.
    xcb_flush(connection);
    return true;
}

} // namespace Win
