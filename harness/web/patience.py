# SPDX-License-Identifier: MIT
"""How much longer than on an idle machine the web harness waits:
LIGHTING_TEST_PATIENCE, read by the one rule that harness/patience.h's
patienceFrom and cmake/patience.cmake read it by. Run alone, it prints the
patience it takes, or refuses the setting as they do."""
import os
import re
import sys


def patience_from(setting):
    """The patience a setting gives: 3 for an empty one; for digits, perhaps
    a point and more digits (3, 2.5), their value if above 0 and below
    1000; None for anything else (1e1, inf, 1_0, " 3", 1000)."""
    if not setting:
        return 3.0
    if not re.fullmatch(r"[0-9]+(\.[0-9]+)?", setting):
        return None
    value = float(setting)
    return value if 0 < value < 1000 else None


def _patience():
    setting = os.environ.get("LIGHTING_TEST_PATIENCE", "")
    value = patience_from(setting)
    if value is None:
        raise SystemExit(f"LIGHTING_TEST_PATIENCE={setting}: not a decimal "
                         "number above 0 and below 1000 (such as 3 or 2.5)")
    return value


PATIENCE = _patience()


def patient(seconds):
    """seconds, an idle machine's deadline, as long as this machine needs."""
    return seconds * PATIENCE


if __name__ == "__main__":
    print(repr(PATIENCE))
    sys.exit(0)
