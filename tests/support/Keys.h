// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real keys for the tests that run on a display: typed with xdotool through
// an X server's keyboard, so that they reach whichever window the window
// manager or the compositor has given the keyboard, and a marker key that
// shows when the program has handled the keys typed before it.

#include <QObject>
#include <QString>

namespace movira::test {

// Types keys (xdotool's names, such as "Return", "KP_Enter", "alt+Down";
// several separated by spaces are typed one after the other) on the keyboard
// of the X server named by MOVIRA_TEST_KEYS_DISPLAY (the one a Wayland
// compositor takes its keyboard from), else on DISPLAY's. The program goes
// on handling its events while xdotool runs. False, with a warning, when
// xdotool failed or had not ended after 10 seconds.
[[nodiscard]] bool TypeKeys(const QString& keys);

// A Shift press and release, which no control acts on, typed after other
// keys: the keyboard delivers keys in order, so once the program has received
// the marker's release it has handled every key typed before it. A call
// queued then goes round the event queue, so that what those keys' handlers
// queued has run too.
class KeyMarker : public QObject {
public:
    KeyMarker();

    // Types the marker and waits, timeoutMs at most, until the program has
    // received it and the queued call has come back.
    [[nodiscard]] bool Send(int timeoutMs = 10000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_waiting = false;
    bool m_received = false;
    bool m_back = false;
};

} // namespace movira::test
