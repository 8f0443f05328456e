// The one error handler: numbered errors classed by range, shown in a box
// that asks whether to continue. A declined question or a fatal error sets
// the abort flag, which stops all drawing; the library never ends the
// process itself, so that its caller can shut down in order (save settings
// and files) when it finds the flag set.
#include "chart_internal.h"

#include <tqlog.h>

#include <string>

namespace tqchart {
namespace {
bool g_busy = false;

std::string Cut(std::string s, size_t limit) {
  if (s.size() > limit) s.resize(limit);
  return s;
}
}  // namespace

ErrorClass ClassifyError(int error) {
  if (error < 16) return ErrorClass::Note;
  if (error < 48) return ErrorClass::Warning;
  if (error < 64) return ErrorClass::Error;
  return ErrorClass::Fatal;
}

}  // namespace tqchart

using namespace tqchart;

int ErrHdlr(int error, int mode, const char* text) {
  g_lastError = error;
  _log(128, "ErrHdlr: error=%d mode=%d text=%s\n", error, mode, text ? text : "");
  if (g_top && g_top->bAbort) return 1;
  if (error > 99 || g_busy) return 0;
  g_busy = true;
  ErrorClass cls = ClassifyError(error);
  if (!g_top || !g_top->bErrMsgs) {
    if (cls == ErrorClass::Note || cls == ErrorClass::Warning) {
      g_busy = false;
      return 0;
    }
    cls = ErrorClass::Fatal;
  }
  int captionId = cls == ErrorClass::Note ? 15 : cls == ErrorClass::Fatal ? 14 : 13;
  std::string caption = Cut(ErrorText(captionId), 18);
  std::string given = text ? text : "";
  std::string message;
  if (mode == 1) message = given + ErrorText(error);
  else if (mode == 2) message = std::string(ErrorText(error)) + given;
  else message = ErrorText(error);
  message = Cut(message, 99);
  if (cls == ErrorClass::Warning || cls == ErrorClass::Error) message += Cut(ErrorText(11), 33);
  else if (cls == ErrorClass::Fatal) message += Cut(ErrorText(12), 33);

  int answer = kIdOk;
  if (g_top && g_top->bErrMsgs) {
    answer = ShowErrorBox(caption.c_str(), message.c_str(), static_cast<int>(cls));
    // Without a box the error is handled as with messages switched off.
    if (answer == 0 && cls == ErrorClass::Error) cls = ErrorClass::Fatal;
  }
  g_busy = false;
  if (cls == ErrorClass::Fatal) _log(1, "ErrHdlr: fatal error %d: %s\n", error, message.c_str());
  if (answer == kIdNo || answer == kIdCancel || cls == ErrorClass::Fatal) {
    DiscardKeyboardInput();
    if (g_top) g_top->bAbort = 1;
    return 1;
  }
  return 0;
}
