// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An X11 atom by its name, for the few properties the window reads or sets
// on X11 directly (the frame extents, the desktop entry).

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace movira {

// XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace movira
