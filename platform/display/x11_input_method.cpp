// Keys read through the X input method.
#include "x11_input_method.h"

#include <X11/Xutil.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <vector>

namespace w32d {

namespace {

bool Utf8Codeset() {
  const char *set = nl_langinfo(CODESET);
  return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// The input method of the locale LC_CTYPE names now: the one the environment asks for (XMODIFIERS), else
// the X library's own.
XIM OpenIn(::Display *dpy) {
  if (!XSupportsLocale()) return nullptr;
  XIM im = XSetLocaleModifiers("") ? XOpenIM(dpy, nullptr, nullptr, nullptr) : nullptr;
  if (!im && XSetLocaleModifiers("@im=none")) im = XOpenIM(dpy, nullptr, nullptr, nullptr);
  return im;
}

}  // namespace

X11InputMethod::X11InputMethod(::Display *dpy) : dpy_(dpy) {
  const char *was = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = was ? was : "C";
  const char *environment = std::setlocale(LC_CTYPE, "");
  if (!environment || !Utf8Codeset()) std::setlocale(LC_CTYPE, "C.UTF-8");
  im_ = OpenIn(dpy_);
  std::setlocale(LC_CTYPE, saved.c_str());
}

X11InputMethod::~X11InputMethod() {
  for (auto &kv : contexts_) XDestroyIC(kv.second);
  if (im_) XCloseIM(im_);
}

void X11InputMethod::windowMade(::Window w) {
  if (!im_) return;
  XIC ic = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w, XNFocusWindow, w,
                     nullptr);
  if (ic) contexts_[w] = ic;
}

void X11InputMethod::windowGone(::Window w) {
  auto it = contexts_.find(w);
  if (it == contexts_.end()) return;
  XDestroyIC(it->second);
  contexts_.erase(it);
}

void X11InputMethod::focusChanged(::Window w, bool in) {
  auto it = contexts_.find(w);
  if (it == contexts_.end()) return;
  if (in) {
    XSetICFocus(it->second);
    return;
  }
  XUnsetICFocus(it->second);
  if (char *left = Xutf8ResetIC(it->second)) XFree(left);
}

bool X11InputMethod::filter(XEvent &e) { return im_ && XFilterEvent(&e, None); }

KeySym X11InputMethod::lookup(XKeyEvent &k, std::string *text) {
  KeySym sym = NoSymbol;
  char buffer[64];
  auto it = contexts_.find(k.window);
  if (text) text->clear();
  if (k.type != KeyPress || it == contexts_.end()) {  // a release types nothing; without a context, no text composed
    XLookupString(&k, buffer, sizeof buffer, &sym, nullptr);
    return sym;
  }
  Status status = 0;
  int n = Xutf8LookupString(it->second, &k, buffer, sizeof buffer, &sym, &status);
  std::vector<char> more;
  const char *chars = buffer;
  if (status == XBufferOverflow) {
    more.resize(static_cast<size_t>(n));
    n = Xutf8LookupString(it->second, &k, more.data(), n, &sym, &status);
    chars = more.data();
  }
  if ((status == XLookupChars || status == XLookupBoth) && text && n > 0) text->assign(chars, static_cast<size_t>(n));
  if (status == XLookupKeySym || status == XLookupBoth) return sym;
  if (status == XLookupChars) return NoSymbol;
  // Nothing from the context (one without the keyboard): the key as the keyboard map has it.
  XLookupString(&k, buffer, sizeof buffer, &sym, nullptr);
  return sym;
}

}  // namespace w32d
