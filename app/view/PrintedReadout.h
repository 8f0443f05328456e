// The cursor read-out on the printed page: "Cursor:" and the read-out line as
// the frame's read-out label shows it, kept inside the printable area.
#pragma once

#include <win32/gdi.h>

#include <string>

// Writes "Cursor: " and the read-out from (x, y) down, in the DC's font with
// left-top alignment. The read-out's tab-separated parts (the locked, free and
// difference read-outs, the coherence) stand one after the other as on the
// screen, the tabs drawn as nothing; a part that would pass `right` begins the
// next line below the first value, and a part wider than a line on its own is
// broken at its blanks. Returns the y below the last line.
int PrintCursorReadout(HDC dc, int x, int y, int right, int lineHeight, const std::string& readout);
