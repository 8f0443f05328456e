// The lamp's dispatch interface: its members by id and by name, their start
// values, the stock properties, and what a container keeps of it.
#include "lamp_test.h"

#include <afx/AfxControlInterface.h>
#include <afx/COleDispatchException.h>
#include <afx/DispatchMap.h>

namespace {

// Names are matched without regard to case: "Type" here and "TYPE" further down must both give
// dispidTqlampType. The stock properties are found by name in the same way as the lamp's own
// members.
TEST_F(LampTest, MembersAnswerByIdAndByNameWithTheirStartValues) {
  struct Member {
    const char* name;
    DISPID id;
  };
  for (Member m : {Member{"Direction", dispidTqlampDirection}, Member{"Type", dispidTqlampType},
                   Member{"check", dispidTqlampCheck}, Member{"bevel", dispidTqlampBevel},
                   Member{"SetQuadrants", dispidTqlampSetQuadrants}, Member{"SETACTIVE", dispidTqlampSetActive},
                   Member{"ForeColor", DISPID_FORECOLOR}, Member{"BackColor", DISPID_BACKCOLOR},
                   Member{"Enabled", DISPID_ENABLED}}) {
    // Reset for each member, so a lookup that fails is not compared with the id left by the member
    // before.
    DISPID id = 0;
    EXPECT_EQ(W32DispIdOfName(lamp, m.name, &id), S_OK) << m.name;
    EXPECT_EQ(id, m.id) << m.name;
  }

  // Each variable starts with a value other than the one expected below, so a read that writes
  // nothing fails its check.
  LONG direction = -1, type = -1, fore = 0;
  BOOL check = TRUE, enabled = FALSE;
  short bevel = 0;
  lamp.GetProperty(dispidTqlampDirection, VT_I4, &direction);
  lamp.GetProperty(dispidTqlampType, VT_I4, &type);
  lamp.GetProperty(dispidTqlampCheck, VT_BOOL, &check);
  lamp.GetProperty(dispidTqlampBevel, VT_I2, &bevel);
  lamp.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  lamp.GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
  EXPECT_EQ(direction, 0);
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(check);
  EXPECT_EQ(bevel, 1);
  // A COLORREF holds red in its low byte, so 0x008000 is RGB(0, 128, 0).
  EXPECT_EQ(fore, 0x008000);
  EXPECT_TRUE(enabled);

  // Each new value differs from the start value checked above, so a put without effect shows.
  lamp.SetProperty(dispidTqlampDirection, VT_I4, 3);
  lamp.SetProperty(dispidTqlampType, VT_I4, 2);
  lamp.SetProperty(dispidTqlampCheck, VT_BOOL, TRUE);
  lamp.SetProperty(dispidTqlampBevel, VT_I2, 2);
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, RGB(1, 2, 3));
  lamp.GetProperty(dispidTqlampDirection, VT_I4, &direction);
  lamp.GetProperty(dispidTqlampType, VT_I4, &type);
  lamp.GetProperty(dispidTqlampCheck, VT_BOOL, &check);
  lamp.GetProperty(dispidTqlampBevel, VT_I2, &bevel);
  lamp.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  EXPECT_EQ(direction, 3);
  EXPECT_EQ(type, 2);
  EXPECT_TRUE(check);
  EXPECT_EQ(bevel, 2);
  EXPECT_EQ(fore, static_cast<LONG>(RGB(1, 2, 3)));

  // The same property put by name.
  DISPID id = 0;
  ASSERT_EQ(W32DispIdOfName(lamp, "TYPE", &id), S_OK);
  lamp.SetProperty(id, VT_I4, 1);
  lamp.GetProperty(dispidTqlampType, VT_I4, &type);
  EXPECT_EQ(type, 1);

  // The methods take their arguments and refuse a wrong count.
  static const BYTE four[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2;
  // The parameter string has one entry per argument. It tells InvokeHelper how many values to take
  // from the variable list and how to read them, so the two must agree.
  lamp.InvokeHelper(dispidTqlampSetQuadrants, DISPATCH_METHOD, VT_EMPTY, nullptr, four, 1, 0, -1, 0);
  static const BYTE one[] = VTS_I2;
  lamp.InvokeHelper(dispidTqlampSetActive, DISPATCH_METHOD, VT_EMPTY, nullptr, one, 2);
  SCODE refused = S_OK;
  try {
    // SetActive takes one argument and gets four here. The refusal arrives as an exception;
    // without one, refused stays S_OK and the check below fails.
    lamp.InvokeHelper(dispidTqlampSetActive, DISPATCH_METHOD, VT_EMPTY, nullptr, four, 1, 2, 3, 4);
  } catch (COleDispatchException* e) {
    refused = e->m_scError;
    // The exception is thrown as a pointer, so the handler that ends it must delete it.
    e->Delete();
  }
  EXPECT_EQ(refused, DISP_E_BADPARAMCOUNT);
}

TEST_F(LampTest, OnlyTheStockPropertiesArePersistedAndTheStartColourSurvivesANewInstanceState) {
  IAfxOleControl* control = nullptr;
  ASSERT_EQ(lamp.m_lpDispatch->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&control)), S_OK);
  ASSERT_EQ(control->InitNew(), S_OK);
  LONG fore = 0;
  lamp.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  EXPECT_EQ(fore, 0x008000);

  // Type is moved off its start value too, so its absence from the saved set below is not just a
  // default being left out.
  lamp.SetProperty(dispidTqlampType, VT_I4, 3);
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, RGB(200, 0, 0));
  EXPECT_EQ(control->IsDirty(), S_OK);
  CPropertySet saved;
  ASSERT_EQ(control->Save(&saved, TRUE), S_OK);
  // Save was called with TRUE for its clear-dirty argument, so the change flag has to be down
  // again.
  EXPECT_EQ(control->IsDirty(), S_FALSE);
  EXPECT_EQ(saved["_Version"], "65536");
  EXPECT_EQ(saved.count("ForeColor"), 1u);
  EXPECT_EQ(saved.count("BackColor"), 1u);
  EXPECT_EQ(saved.count("Enabled"), 1u);
  EXPECT_EQ(saved.count("Type"), 0u);
  EXPECT_EQ(saved.count("Check"), 0u);

  // Puts the colour back to the start green first; otherwise the red read after Load could be left
  // over from the earlier put.
  ASSERT_EQ(control->InitNew(), S_OK);
  lamp.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  EXPECT_EQ(fore, 0x008000);
  ASSERT_EQ(control->Load(&saved), S_OK);
  lamp.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  EXPECT_EQ(fore, static_cast<LONG>(RGB(200, 0, 0)));
  control->Release();
}

}  // namespace
