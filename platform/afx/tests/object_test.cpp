// Run-time class information, dynamic creation and the diagnostics macros.
#include <afx/CException.h>
#include <afx/CFileException.h>
#include <afx/CObject.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// DECLARE_DYNAMIC provides class information for IsKindOf but no factory, so CreateObject on this
// class returns null.
class Shape : public CObject {
  DECLARE_DYNAMIC(Shape)
};
IMPLEMENT_DYNAMIC(Shape, CObject)

class Circle : public Shape {
  DECLARE_DYNCREATE(Circle)
public:
  // The non-zero default shows that CreateObject really ran the constructor.
  int radius = 7;
};
IMPLEMENT_DYNCREATE(Circle, Shape)

class Plain : public CObject {};  // no run-time class of its own

}  // namespace

TEST(Object, RunTimeClassesFollowTheBaseChain) {
  Circle circle;
  const CRuntimeClass* cls = circle.GetRuntimeClass();
  EXPECT_EQ(cls, RUNTIME_CLASS(Circle));
  EXPECT_STREQ(cls->m_lpszClassName, "Circle");
  EXPECT_EQ(cls->m_nObjectSize, static_cast<int>(sizeof(Circle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(Circle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(Shape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CException)));

  Plain plain;
  // Plain declares no class information, so it inherits GetRuntimeClass and is reported as a
  // CObject.
  EXPECT_EQ(plain.GetRuntimeClass(), RUNTIME_CLASS(CObject));
  CFileException error;
  EXPECT_TRUE(error.IsKindOf(RUNTIME_CLASS(CException)));
}

TEST(Object, OnlyDynCreateClassesCanBeCreatedByRunTimeClass) {
  // CreateObject returns a new heap object that the caller owns.
  std::unique_ptr<CObject> made(RUNTIME_CLASS(Circle)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Circle)));
  EXPECT_EQ(static_cast<Circle*>(made.get())->radius, 7);
  EXPECT_EQ(RUNTIME_CLASS(Shape)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(Object, ExceptionsAreThrownAsHeapPointersAndDeleted) {
  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, "C:\\data\\x.eqp");
    FAIL();
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    char text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "C:\\data\\x.eqp was not found.");
    // Room for five characters and the terminator: the message is cut to "C:\da", and the call
    // still reports success.
    char tiny[6];
    EXPECT_TRUE(e->GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "C:\\da");
    // The exception was caught by pointer, so this handler owns it and must release it through
    // Delete.
    e->Delete();
  }
}

#ifndef NDEBUG
TEST(ObjectDeathTest, AFailedAssertionEndsTheProgram) {
  int zero = 0;
  // The statement runs in a child process, so the parent's test carries on with zero unchanged.
  EXPECT_DEATH(ASSERT(zero == 1), "Assertion failed: .*object_test.cpp");
  // VERIFY must evaluate its expression exactly once, which leaves zero at 1.
  VERIFY(++zero == 1);
  EXPECT_EQ(zero, 1);
}
#endif
