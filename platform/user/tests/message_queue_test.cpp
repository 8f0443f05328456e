#include <win32/kernel.h>
#include <win32/user.h>

#include <gtest/gtest.h>

TEST(Smoke, Builds) { EXPECT_TRUE(true); }
