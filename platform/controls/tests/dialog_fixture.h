// A headless window system on the manual clock, the test dialog made from its template, and a record of
// what the dialog hears from its controls.
#pragma once

#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_ids.h"

namespace dialogtest {

struct Heard {
  UINT msg;
  int id;
  int code;  // notification code, or the scroll code for WM_HSCROLL/WM_VSCROLL
  int extra = 0;  // UDN_DELTAPOS: iDelta; scroll: HIWORD position
  bool operator==(const Heard &o) const { return msg == o.msg && id == o.id && code == o.code && extra == o.extra; }
};

// What the test dialog's procedure records and how it answers.
struct Recorder {
  std::vector<Heard> heard;
  bool refuseDelta = false;    // answer UDN_DELTAPOS with "refused"
  bool refuseTabChange = false;
  INT_PTR moreResult = 0;      // the result of the modal "More" dialog opened by IDC_MORE
  std::string moreText;
  int boxAnswer = 0;           // the answer to the message box IDOK shows
  bool askOnOk = false;
  bool endOnOk = true;
  std::vector<Heard> only(UINT msg) const {
    std::vector<Heard> out;
    for (const Heard &h : heard)
      if (h.msg == msg) out.push_back(h);
    return out;
  }
  bool has(UINT msg, int id, int code) const {
    for (const Heard &h : heard)
      if (h.msg == msg && h.id == id && h.code == code) return true;
    return false;
  }
};

INT_PTR CALLBACK TestDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The template the dialog is made from.
  virtual int TemplateId() const { return IDD_TEST; }
  HWND Item(int id) const { return GetDlgItem(dialog, id); }
  // Keys go through IsDialogMessage, as a dialog's message loop sends them.
  void Key(UINT vk, bool shift = false);
  void Pump();
  Recorder rec;
  HWND dialog = nullptr;
  katesting::ManualClock *clock = nullptr;
};

}  // namespace dialogtest
