// Reading the binary resource formats (dialog templates, menus): every read is
// checked against the end of the data, and a read past it marks the reader
// failed and yields zero.
#pragma once

#include <win32/types.h>
#include <win32/utf.h>

#include <cstring>
#include <string>
#include <vector>

namespace w32c {

class ResourceReader {
 public:
  // A size of 0 stands for data whose size the caller does not know (a
  // template given only by its address); reads then stop at 1 GiB.
  ResourceReader(const BYTE *data, size_t size) : base_(data), size_(size ? size : static_cast<size_t>(1) << 30) {}
  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  void seek(size_t position) { pos_ = position; }

  template <class T>
  T read() {
    T v{};
    if (!fits(sizeof(T))) return v;
    std::memcpy(&v, base_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  // UTF-16 text up to its terminator, as UTF-8.
  std::string text() {
    std::u16string s;
    for (;;) {
      char16_t c = read<char16_t>();
      if (!ok_ || c == 0) break;
      s += c;
    }
    return W32Utf8FromUtf16(s.data(), s.size());
  }
  void bytes(size_t n, std::vector<BYTE> *out) {
    if (!fits(n)) return;
    out->assign(base_ + pos_, base_ + pos_ + n);
    pos_ += n;
  }
  void skip(size_t n) {
    if (fits(n)) pos_ += n;
  }
  void alignDword() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }

 private:
  bool fits(size_t n) {
    if (pos_ > size_ || n > size_ - pos_) ok_ = false;
    return ok_;
  }
  const BYTE *base_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace w32c
