// The random user's variants by name, as a failure prints them to run it again.
#include <gtest/gtest.h>

#include "options.h"

namespace {

TEST(UiRandomOptions, EachVariantNameReadsBackAndOthersAreRefused) {
  struct Case {
    const char *name;
    bool windowManager, device, impulsePreview;
  };
  for (const Case &c : {Case{"openbox", true, false, false}, Case{"nowm-device", false, true, false},
                        Case{"openbox-impulse-preview", true, false, true},
                        Case{"nowm-device-impulse-preview", false, true, true}}) {
    uirandom::Options options;
    options.impulsePreview = !c.impulsePreview;  // a name sets every part, also one it leaves out
    ASSERT_TRUE(uirandom::ParseVariant(c.name, &options)) << c.name;
    EXPECT_EQ(options.windowManager, c.windowManager) << c.name;
    EXPECT_EQ(options.device, c.device) << c.name;
    EXPECT_EQ(options.impulsePreview, c.impulsePreview) << c.name;
    EXPECT_EQ(options.variant(), c.name);
  }
  for (const char *name : {"", "openbox-preview", "impulse-preview", "nowm-impulse-preview-device", "openbox-"}) {
    uirandom::Options options;
    EXPECT_FALSE(uirandom::ParseVariant(name, &options)) << name;
  }
}

}  // namespace
