// Keeping the toolkit's idea of the focused window in step with the X server's, where a window
// manager decides the focus.
#include "platform/ui/WindowFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>

#ifdef ZELT_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace ui {

bool ResyncWindowFocus(QWindow* Window) {
#ifdef ZELT_UI_XCB
    if (!Window || !Window->isVisible()) return false;
    QWindow* has = QGuiApplication::focusWindow();
    if (has == Window || (has && has->isVisible())) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool stale = reply && reply->focus == static_cast<xcb_window_t>(Window->winId());
    std::free(reply);
    if (!stale) return false;
    // The server has the keyboard on the window already and will not say so again: the window
    // manager moved it there while a modal window still held the toolkit's focus, which sent the
    // window's focus on to the modal one. Away and back, the window hears it afresh.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, XCB_NONE, XCB_CURRENT_TIME);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(Window->winId()), XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
#else
    (void)Window;
    return false;
#endif
}

bool ClaimWindowFocus(QWindow* Window) {
#ifdef ZELT_UI_XCB
    if (!Window || !Window->isVisible() || QGuiApplication::focusWindow() == Window) return false;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    const auto window = static_cast<xcb_window_t>(Window->winId());
    if (focus == window) return false;
    bool ours = focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    for (QWindow* w : QGuiApplication::topLevelWindows()) ours |= w->handle() && static_cast<xcb_window_t>(w->winId()) == focus;
    if (!ours) return false;
    // The toolkit's own request carries the time of the last event it saw, and the server passes
    // over a request older than its last change of focus (a resync above made one "now").
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
#else
    (void)Window;
    return false;
#endif
}

}  // namespace ui
