// The texts of the multimedia error codes.
#pragma once

#include <win32/mm.h>

namespace w32mm {

enum class ErrorFamily { Wave, Midi };

// Copies the text of `error` into text (at most size bytes, terminated).
// MMSYSERR_BADERRNUM for a code without a text, MMSYSERR_INVALPARAM for no buffer.
MMRESULT ErrorText(ErrorFamily family, MMRESULT error, LPSTR text, UINT size);

}  // namespace w32mm
