// The level meter's dispatch interface: every property by id and by name,
// the methods, averaging and peak hold on the manual clock, and the kept
// lower limit of the number of lights.
#include "gauge_test.h"

#include <afx/AfxControlInterface.h>
#include <afx/COleDispatchException.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <win32/kernel.h>

#include <string>
#include <vector>

namespace {

using Values6 = std::array<short, 6>;

// Drives the meter through its dispatch interface as a container would, and checks what it reads
// back. The property table feeds one loop that writes and reads each entry by its fixed id and by
// the id looked up from its name; the other tests call methods and compare all six values and
// peaks after each step. Steps within a test build on the state left by the ones before, so their
// order matters. Time-dependent peaks are tested on a manual clock that moves only when told to.
struct Property {
  const char* name;
  DISPID id;
  VARTYPE type;
  LONG start, changed;
};

// Each changed value differs from its start, so a write that is ignored shows up. 70000 does not
// fit in 16 bits and would expose a PeakDuration cut to a short. LightHeight has to come before
// Type: writing Type sets the light size, after which the height is no longer the 12 of a fresh
// meter.
const Property kProperties[] = {
    {"LightWidth", dispidTqgaugeLightWidth, VT_I2, 18, 20},
    {"LightHeight", dispidTqgaugeLightHeight, VT_I2, 12, 9},
    {"MeterBorder", dispidTqgaugeMeterBorder, VT_I2, 1, 2},  // not in the type library, yet found by name
    {"MeterBevel", dispidTqgaugeMeterBevel, VT_I2, 1, 3},
    {"LightBevel", dispidTqgaugeLightBevel, VT_I2, 2, 4},
    {"NumLights", dispidTqgaugeNumLights, VT_I2, 13, 10},
    {"ShowPeak", dispidTqgaugeShowPeak, VT_BOOL, TRUE, FALSE},
    {"SPL", dispidTqgaugeSPL, VT_I2, 0, 94},
    {"PeakDuration", dispidTqgaugePeakDuration, VT_I4, 3, 70000},
    {"NumAverages", dispidTqgaugeNumAverages, VT_I2, 1, 4},
    {"ShowText", dispidTqgaugeShowText, VT_BOOL, TRUE, FALSE},
    {"Type", dispidTqgaugeType, VT_I2, 2, 1},
    {"bevelDepth", dispidTqgaugeBevelDepth, VT_I2, 3, 2},
    {"Value1", dispidTqgaugeValue1, VT_I2, 0, -12},
    {"Value2", dispidTqgaugeValue2, VT_I2, 0, -30},
    {"MeterBackColor", dispidTqgaugeMeterBackColor, VT_I4, 0x000000, 0x123456},
    {"ShadowColor", dispidTqgaugeShadowColor, VT_I4, 0x808080, 0x010203},
    {"HighlightColor", dispidTqgaugeHighlightColor, VT_I4, 0xFFFFFF, 0x0000FF},
    {"BackColor", DISPID_BACKCOLOR, VT_I4, 0xC0C0C0, 0x00FF00},
    {"ForeColor", DISPID_FORECOLOR, VT_I4, 0x000000, 0xFF0000},
};

class GaugeDispatch : public GaugeTest {
 protected:
  // A VT_I2 result fills only two bytes, so it is read into a short and then widened. Read
  // straight into the zeroed LONG, -12 would come out as 65524.
  LONG Get(const Property& p, DISPID id) {
    LONG v = 0;
    if (p.type == VT_I2) {
      short s = 0;
      gauge.GetProperty(id, VT_I2, &s);
      v = s;
    } else {
      gauge.GetProperty(id, p.type, &v);
    }
    return v;
  }
};

TEST_F(GaugeDispatch, EveryPropertyByIdAndByName) {
  for (const Property& p : kProperties) {
    DISPID id = 0;
    ASSERT_EQ(W32DispIdOfName(gauge, p.name, &id), S_OK) << p.name;
    EXPECT_EQ(id, p.id) << p.name;
    EXPECT_EQ(Get(p, p.id), p.start) << p.name;
    // Written by the table's id and read by the looked-up one, then the other way round, which
    // shows that both reach the same property.
    gauge.SetProperty(p.id, p.type, p.changed);
    EXPECT_EQ(Get(p, id), p.changed) << p.name;
    gauge.SetProperty(id, p.type, p.start);  // and back, by the id found for the name
    EXPECT_EQ(Get(p, p.id), p.start) << p.name;
  }
  // Type sets the light size: 15 x 11 for segments, 18 x 15 otherwise.
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  EXPECT_EQ(Short(dispidTqgaugeLightWidth), 15);
  EXPECT_EQ(Short(dispidTqgaugeLightHeight), 11);
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 2);
  EXPECT_EQ(Short(dispidTqgaugeLightWidth), 18);
  EXPECT_EQ(Short(dispidTqgaugeLightHeight), 15);
}

TEST_F(GaugeDispatch, MethodsByIdAndByName) {
  struct Method {
    const char* name;
    DISPID id;
  };
  // The ids are spelled out as numbers, so renumbering a method fails here even if its constant
  // moves along with it.
  for (Method m : {Method{"SetValues", 19}, Method{"SetBevels", 20}, Method{"SetThresholds", 21},
                   Method{"SetLogFont", 22}, Method{"SetNumAndThresholds", 23}, Method{"ClearPeak", 24},
                   Method{"SetMeterColor", 25}, Method{"GetPeaks", 26}, Method{"Set3Values", 27},
                   Method{"Get3Peaks", 28}, Method{"Get3Values", 29}, Method{"SetBitmap", 30},
                   Method{"SetBitmapOffsets", 31}, Method{"AboutBox", DISPID_ABOUTBOX}}) {
    DISPID id = 0;
    EXPECT_EQ(W32DispIdOfName(gauge, m.name, &id), S_OK) << m.name;
    EXPECT_EQ(id, m.id) << m.name;
  }

  // A fresh meter: left 0, right -95, the others -5; peaks 0, -95, -1000.
  EXPECT_EQ(Values(), (Values6{0, -95, -5, -5, -5, -5}));
  EXPECT_EQ(Peaks(), (Values6{0, -95, -1000, -1000, -1000, -1000}));

  Set3Values({-1, -2, -3, -4, -5, -6});
  EXPECT_EQ(Values(), (Values6{-1, -2, -3, -4, -5, -6}));
  EXPECT_EQ(Peaks(), (Values6{-1, -2, -3, -4, -5, -6}));  // the first update after a fresh start takes them
  SetValues(-7, -8);
  EXPECT_EQ(Values(), (Values6{-7, -8, 0, 0, 0, 0}));

  // The held peaks -1 and -2 are higher than the latest values -7 and -8, so GetPeaks still
  // reports them.
  short p1 = 0, p2 = 0;
  BOOL ok = FALSE;
  // The VTS_ strings join into one zero-terminated list of argument types. InvokeHelper reads its
  // variable arguments by that list, so both must agree in number and order.
  static const BYTE two[] = VTS_PI2 VTS_PI2;
  gauge.InvokeHelper(dispidTqgaugeGetPeaks, DISPATCH_METHOD, VT_BOOL, &ok, two, &p1, &p2);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p1, -1);
  EXPECT_EQ(p2, -2);

  Call(dispidTqgaugeClearPeak);
  EXPECT_EQ(Peaks(), (Values6{-1000, -1000, -1000, -1000, -1000, -1000}));
  SetValues(-40, -50);  // the next update takes the values as peaks
  EXPECT_EQ(Peaks(), (Values6{-40, -50, 0, 0, 0, 0}));

  // Value1 and Value2 set the first pair directly, without touching the peaks.
  gauge.SetProperty(dispidTqgaugeValue1, VT_I2, -3);
  gauge.SetProperty(dispidTqgaugeValue2, VT_I2, -4);
  EXPECT_EQ(Values(), (Values6{-3, -4, 0, 0, 0, 0}));
  EXPECT_EQ(Peaks(), (Values6{-40, -50, 0, 0, 0, 0}));

  // Starts as TRUE so that the FALSE expected for a null font must come from the call.
  BOOL font = TRUE;
  static const BYTE unknown[] = VTS_UNKNOWN;
  gauge.InvokeHelper(dispidTqgaugeSetLogFont, DISPATCH_METHOD, VT_BOOL, &font, unknown, nullptr);
  EXPECT_FALSE(font);

  static const BYTE bevels[] = VTS_I2 VTS_I2;
  // The light bevel is the first argument and the meter bevel the second.
  gauge.InvokeHelper(dispidTqgaugeSetBevels, DISPATCH_METHOD, VT_EMPTY, nullptr, bevels, 4, 3);
  EXPECT_EQ(Short(dispidTqgaugeLightBevel), 4);
  EXPECT_EQ(Short(dispidTqgaugeMeterBevel), 3);

  // A wrong argument count or type is refused, and nothing changes.
  SCODE refused = S_OK;
  // One object pointer stands where SetValues expects two shorts, so count and type are both wrong
  // and either error code is accepted. Without an exception refused stays S_OK and the check below
  // fails. MFC throws the exception as a pointer, which the handler must release with Delete.
  try {
    gauge.InvokeHelper(dispidTqgaugeSetValues, DISPATCH_METHOD, VT_EMPTY, nullptr, unknown, nullptr);
  } catch (COleDispatchException* e) {
    refused = e->m_scError;
    e->Delete();
  }
  EXPECT_TRUE(refused == DISP_E_TYPEMISMATCH || refused == DISP_E_BADPARAMCOUNT) << std::hex << refused;
  EXPECT_EQ(Values(), (Values6{-3, -4, 0, 0, 0, 0}));
}

TEST_F(GaugeDispatch, AveragingOverTheRing) {
  gauge.SetProperty(dispidTqgaugeNumAverages, VT_I2, 4);
  std::vector<short> shown;
  for (short v : {0, -10, -20, -30, -40}) {
    // The sixth value carries twice the first, which shows that the last channel is averaged as
    // well.
    Set3Values({v, 0, 0, 0, 0, static_cast<short>(2 * v)});
    shown.push_back(Values()[0]);
    EXPECT_EQ(Values()[5], 2 * shown.back());
  }
  // The mean covers only the entries present until the ring is full: (0 - 10) / 2 = -5, then -30 /
  // 3 = -10 and -60 / 4 = -15. With 0 pushed out, (-10 - 20 - 30 - 40) / 4 = -25.
  EXPECT_EQ(shown, (std::vector<short>{0, -5, -10, -15, -25}));  // the fifth replaces the first entry

  gauge.SetProperty(dispidTqgaugeNumAverages, VT_I2, 2);  // a new ring starts empty
  // Had the last -40 survived the change of size, the mean would be -24 instead of -8.
  Set3Values({-8, 0, 0, 0, 0, 0});
  EXPECT_EQ(Values()[0], -8);
  gauge.SetProperty(dispidTqgaugeNumAverages, VT_I2, 0);  // off
  Set3Values({-9, 0, 0, 0, 0, 0});
  EXPECT_EQ(Values()[0], -9);
}

TEST_F(GaugeDispatch, PeakIsHeldForPeakDurationSecondsOnTheClock) {
  // Created before the first update, so that every hold below is measured on this clock.
  katesting::ManualClock clock;
  SetValues(-10, -20);
  SetValues(-30, -40);
  EXPECT_EQ(Peaks()[0], -10);
  W32ClockAdvance(2999);
  // At 2999 ms the left peak is still held, while -15 beats the right peak of -20 and starts a new
  // hold there. The channels therefore expire separately: one millisecond later only the left one
  // gives way.
  SetValues(-30, -15);
  EXPECT_EQ(Peaks()[0], -10);  // two whole seconds
  EXPECT_EQ(Peaks()[1], -15);  // a higher value always takes the peak
  W32ClockAdvance(1);
  SetValues(-35, -40);
  EXPECT_EQ(Peaks()[0], -35);  // held three seconds: the current value
  EXPECT_EQ(Peaks()[1], -15);  // taken one second ago

  gauge.SetProperty(dispidTqgaugePeakDuration, VT_I4, 0);  // the peak follows the value
  SetValues(-50, -60);
  EXPECT_EQ(Peaks()[0], -50);
  // The clock has not moved since -50 was taken, so a lower peak here proves there is no hold at
  // all.
  SetValues(-55, -60);
  EXPECT_EQ(Peaks()[0], -55);
}

TEST_F(GaugeDispatch, NumberOfLightsStaysAtLeastOne) {
  // Ten is not the default of thirteen, so a refused count that keeps the old number can be told
  // from one that resets it.
  gauge.SetProperty(dispidTqgaugeNumLights, VT_I2, 10);
  for (short bad : {0, -3}) {
    gauge.SetProperty(dispidTqgaugeNumLights, VT_I2, bad);
    EXPECT_EQ(Short(dispidTqgaugeNumLights), 10) << bad;
  }
  const short seven[] = {0, -5, -10, -20, -30, -40, -50};
  SetNumAndThresholds(7, seven, -20, -5);
  EXPECT_EQ(Short(dispidTqgaugeNumLights), 7);
  SetNumAndThresholds(0, seven, -20, -5);
  SetNumAndThresholds(-2, nullptr, -20, -5);
  EXPECT_EQ(Short(dispidTqgaugeNumLights), 7);
  SetNumAndThresholds(1, nullptr, -20, -5);  // no array: the default threshold
  EXPECT_EQ(Short(dispidTqgaugeNumLights), 1);
}

TEST_F(GaugeDispatch, AboutBoxShowsTheControlsVersion) {
  std::string caption, text;
  katesting::ModalHandlers handlers;
  // Registered before the call because the about box is modal: the handler has to read it and
  // press OK for the call to return. Both strings are copied out since the dialog is gone by the
  // time they are compared, and they stay empty if it never appeared.
  handlers.on(1, [&](HWND modal) {
    char buffer[128] = "";
    GetWindowTextA(modal, buffer, sizeof buffer);
    caption = buffer;
    for (HWND child = GetWindow(modal, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      GetWindowTextA(child, buffer, sizeof buffer);
      if (std::string(buffer).find("Version") != std::string::npos) text = buffer;
    }
    katesting::PressButton(modal, IDOK);
  });
  Call(DISPID_ABOUTBOX);
  EXPECT_EQ(caption, "About Tqgauge Control");
  EXPECT_EQ(text, "Tqgauge Control, Version 1.0");
}

TEST_F(GaugeDispatch, OnlyTheVersionAndStockPropertiesArePersisted) {
  IAfxOleControl* control = nullptr;
  // QueryInterface hands over a reference of its own, which the Release at the end gives back.
  ASSERT_EQ(gauge.m_lpDispatch->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&control)), S_OK);
  // A value other than the default, so its absence from the saved set cannot be put down to
  // defaults being skipped.
  gauge.SetProperty(dispidTqgaugeLightWidth, VT_I2, 30);
  CPropertySet saved;
  ASSERT_EQ(control->Save(&saved, TRUE), S_OK);
  // 65536 is 0x10000, version 1.0 with the major number in the high word and the minor in the low
  // word.
  EXPECT_EQ(saved["_Version"], "65536");
  EXPECT_EQ(saved.count("BackColor"), 1u);
  EXPECT_EQ(saved.count("ForeColor"), 1u);
  EXPECT_EQ(saved.count("LightWidth"), 0u);
  ASSERT_EQ(control->InitNew(), S_OK);
  LONG back = 0;
  gauge.GetProperty(DISPID_BACKCOLOR, VT_I4, &back);
  EXPECT_EQ(back, 0xC0C0C0);
  EXPECT_EQ(Short(dispidTqgaugeLightWidth), 30);  // not reset: the container keeps no custom property
  control->Release();
}

}  // namespace
