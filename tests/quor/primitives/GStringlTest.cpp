/*
 * Checks how the text given to a GStringl becomes the text it holds: a key with a leading percent
 * sign is looked up in the program's resources, and text that finds no match stays as written. The
 * cases move from no program object, where construction throws, over a program without a script,
 * to one started with a script that the test writes itself. The last part follows the same lookup
 * into the error text of GSystem.
 */
#include "quor/primitives/GStringl.h"

#include <gtest/gtest.h>

#include "quor/TestProgram.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/RcTestSupport.h"
#include "quor/sys/GSystem.h"

TEST(GStringl, NeedsAProgramObject)
{
  try {
    GStringl text("%Txt_Copy_Error_OpenSource");
    FAIL() << "built without a program object";
  } catch (GIllegalStateException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "GProgram not instantiated!");
  }
  EXPECT_THROW(GStringl::LoadText("plain", 1, 0), GIllegalStateException);
}

TEST_F(ProgramTest, GStringlWithoutResourcesHoldsTheKeyItself)
{
  TestProgram program;
  EXPECT_STREQ(GStringl("%Txt_Copy_Error_OpenSource").cstring(), "%Txt_Copy_Error_OpenSource");
}

TEST_F(ProgramTest, GStringlResolvesKnownKeysOnly)
{
  RcScriptDir dir;
  GString script = dir.write("texts.rc", "Txt_Known = text(\"Known text\")\n"
                                         "Txt_Count = text(\"Count: %d\")\n"
                                         "Txt_Nested = text(\"%Txt_Known\")\n");
  TestCommandLine line(GString("-rcFile %s", GVArgs(script)));
  // Built last, so the script file and the command line naming it already exist, and destroyed
  // before either of them.
  TestProgram program(false, true, false);

  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%Txt_Known", "Known text"},   {"%Txt_Nested", "Known text"}, {"%Txt_Unknown", "%Txt_Unknown"},
      {"%%Txt_Known", "%%Txt_Known"}, {"Txt_Known", "Txt_Known"},    {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(GStringl(c.text).cstring(), c.expected) << c.text;

  // One argument makes the resolved text a format, so 7 replaces %d; an empty list leaves the text
  // as it is.
  EXPECT_STREQ(GStringl("%Txt_Count", GVArgs(7)).cstring(), "Count: 7");
  EXPECT_STREQ(GStringl("%Txt_Count", GVArgs()).cstring(), "Count: %d");
  EXPECT_STREQ(GStringl::LoadText("%Txt_Known", 1, 0).cstring(), "Known text");
}

// A return code without a system message is explained by the program's own
// text once its resources have one; the key itself would be read as a format.
TEST_F(ProgramTest, UnknownReturnCodeUsesTheProgramsTextOnlyWhenItHasOne)
{
  {
    TestProgram program;
    EXPECT_STREQ(GSystem::GetApiRetString(99999).cstring(), "Unknown error code: 99999");
  }
  RcScriptDir dir;
  GString script = dir.write("texts.rc", "ERROR_Unknown_Error = text(\"No text for code %d.\")\n");
  TestCommandLine line(GString("-rcFile %s", GVArgs(script)));
  TestProgram program(false, true, false);
  EXPECT_STREQ(GSystem::GetApiRetString(99999).cstring(), "No text for code 99999.");
}
