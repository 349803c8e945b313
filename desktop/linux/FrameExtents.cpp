// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FrameExtents.h"

#include "desktop/linux/X11Atom.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace movira {

namespace {

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The CARDINAL or ATOM list of a property; empty when it is not set.
ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type)
{
    return {xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, property, type, 0, 64),
                                   nullptr),
            &std::free};
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t hint)
{
    const auto supported =
        Property(connection, root, X11Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == hint)
            return true;
    }
    return false;
}

} // namespace

QMargins FrameExtents(QWidget* window)
{
    // Only the xcb platform talks to a window manager (the offscreen one
    // answers the X11 interface too, without a connection).
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());

    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t root = tree->root;
    const xcb_atom_t request = X11Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = X11Atom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE
        || !Supports(connection, root, request))
        return {};

    // The window manager answers by setting _NET_FRAME_EXTENTS on the
    // window, with the frame it would give it now (decorations follow the
    // window's type and hints, which are set already).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // A window manager that lists the request answers within a round trip or
    // two, unless the machine is very busy; one that does not answer delays
    // the first show by a second at most.
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(1000);
    do {
        const auto reply = Property(connection, id, extents, XCB_ATOM_CARDINAL);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom, in device pixels
            const qreal ratio = window->devicePixelRatioF();
            return {qRound(v[0] / ratio), qRound(v[2] / ratio), qRound(v[1] / ratio),
                    qRound(v[3] / ratio)};
        }
        std::this_thread::sleep_for(milliseconds(5));
    } while (steady_clock::now() < deadline);
    return {};
}

} // namespace movira
