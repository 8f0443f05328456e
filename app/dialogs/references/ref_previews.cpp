/*
 * Reads just the head of a reference or group file and turns it into the short texts a file dialog
 * shows for the selection. The functions that take a path fetch the bytes and pass them to their
 * counterpart for bytes, which checks lengths and signatures before it fills the output. The
 * output is cleared first, so a rejected file leaves no text of an earlier selection behind.
 */
#include "ref_previews.h"

#include <ref_file.h>
#include <tqlog.h>
#include <win32/crt.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// A reference file needs both headers, 28 + 136 = 164 bytes. A group file needs 90, because its
// 80-byte description starts at offset 10.
constexpr size_t kGenericHeader = 28, kRefHeader = 136, kGroupHead = 90;

// Up to `size` bytes from the start of a file; empty when it cannot be opened.
bool ReadHead(const char* path, size_t size, std::vector<uint8_t>* bytes) {
  FILE* file = path ? w32_fopen_regular(path) : nullptr;
  if (!file) return false;
  // Sized first to make room for the read, then cut to the bytes really read, so that a short file
  // fails the callers' length checks.
  bytes->resize(size);
  bytes->resize(std::fread(bytes->data(), 1, size, file));
  std::fclose(file);
  return true;
}
}  // namespace

std::string FixedFieldText(const char* field, size_t size) {
  if (!field || size == 0) return {};
  // The last byte of the field never counts as text: an 80-byte field without a zero byte gives 79
  // characters.
  const void* end = std::memchr(field, '\0', size - 1);
  return std::string(field, end ? static_cast<const char*>(end) - field : size - 1);
}

std::string RefVersionText(uint16_t version) {
  if (version == 1) return "1.0";
  char text[16];
  // 0x0205 gives "2.05". Version 1 is handled above because it would come out as "0.01" here.
  std::snprintf(text, sizeof text, "%d.%.2d", version >> 8, version & 0xFF);
  return text;
}

bool PreviewRefBytes(const uint8_t* data, size_t size, RefFilePreview* out) {
  *out = {};
  if (size < kGenericHeader) {
    _log(128, "? CRefLoadDlg::OnLBSelChangedNotify: can't  read generic header from file\n");
    return false;
  }
  if (std::memcmp(data + 8, "VEL", 4) != 0 || std::memcmp(data + 12, "REF", 4) != 0) {
    _log(128, "? CRefLoadDlg::OnLBSelChangedNotify:  bad generic header\n");
    return false;
  }
  if (size < kGenericHeader + kRefHeader) {
    _log(128, "? CRefLoadDlg::OnLBSelChangedNotify: can't  read reference header from file\n");
    return false;
  }
  const uint8_t* raw = data + kGenericHeader;
  if (std::memcmp(raw, "REFH", 4) != 0) {
    _log(128, "? CRefLoadDlg::OnLBSelChangedNotify:  bad reference header\n");
    return false;
  }
  RefHeader h;
  ParseRefHeader(raw, h);
  out->comment = FixedFieldText(h.comment, sizeof h.comment);
  if (out->comment.empty()) out->comment = "<No Comment>";
  out->rate = std::to_string(h.sampleRate);
  out->fft = h.fftSize == 0xFFFF ? "FPPO" : std::to_string(h.fftSize);
  out->version = RefVersionText(h.version);
  return true;
}

bool PreviewRefFile(const char* path, RefFilePreview* out) {
  std::vector<uint8_t> bytes;
  if (!ReadHead(path, kGenericHeader + kRefHeader, &bytes)) {
    _log(128, "? CRefLoadDlg::OnLBSelChangedNotify: can't open file: %s\n", path ? path : "");
    *out = {};
    return false;
  }
  return PreviewRefBytes(bytes.data(), bytes.size(), out);
}

bool PreviewGroupBytes(const uint8_t* data, size_t size, std::string* description) {
  description->clear();
  // The length test must stay first, since it guards the reads after it. The version is stored low
  // byte first at offset 4, so the bytes 00 02 make 0x200, the lowest one accepted.
  if (size < kGroupHead || (std::memcmp(data, "4.5G", 4) != 0 && std::memcmp(data, "REFG", 4) != 0) ||
      (data[4] | (data[5] << 8)) < 0x200)
    return false;
  *description = FixedFieldText(reinterpret_cast<const char*>(data + 10), 80);
  if (description->empty()) *description = "<No Comment>";
  return true;
}

bool PreviewGroupFile(const char* path, std::string* description) {
  std::vector<uint8_t> bytes;
  if (!ReadHead(path, kGroupHead, &bytes)) {
    _log(128, "? CRefGroupLoadDlg::OnFileNameChange: can't open file: %s\n", path ? path : "");
    description->clear();
    return false;
  }
  if (PreviewGroupBytes(bytes.data(), bytes.size(), description)) return true;
  // PreviewGroupBytes logs nothing itself, unlike PreviewRefBytes, so the rejection is logged
  // here, where the path is known.
  _log(128, "? CRefGroupLoadDlg::OnFileNameChange: bad file: %s\n", path ? path : "");
  return false;
}
