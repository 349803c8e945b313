# SPDX-License-Identifier: GPL-3.0-or-later
"""The bounded wait of the test scripts in this folder (atspi_imc.py,
orca_speech.py). They import it from their own folder, which Python puts first
on the module path of a script it runs (their .sh wrappers run them where they
lie, in the source tree)."""

import time

# Seconds between two questions of a wait.
POLL = 0.05


class Failure(Exception):
    """A check failed; the message says which."""


def wait_for(what, probe, timeout, pause=time.sleep):
    """probe's first true answer; a Failure naming what once timeout seconds
    have passed without one (probe is asked a last time then). pause(seconds)
    runs between two questions: time.sleep, or a call that takes in events
    meanwhile."""
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        # Pacing of a bounded wait: probe is asked again POLL seconds later,
        # until the limit above.
        pause(POLL)
