/*
 * Checks the text, error codes and copying of the exception classes, then the numbered message
 * table behind GRcException. The exception tests build objects directly and read them through
 * what(), toString(), getMessage() and getErrorCode(), partly through base references, since the
 * class name in the text has to come from the dynamic type. The GRcException tests call its static
 * functions with a code held in a variable, because the call may change that variable: a code
 * without an entry comes back as 0. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/exceptions/GNullPointerException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/exceptions/GOpenFileException.h"
#include "quor/exceptions/GRcException.h"
#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/exceptions/GSystemErrorLevelException.h"
#include "quor/exceptions/GThreadStartException.h"
#include "quor/primitives/GVArgs.h"

// A nested exception class, to see how what() names it.
struct GExceptionTestOuter {
  class Inner : public GException
  {
  public:
    explicit Inner(const char* message) : GException(message) {}
  };
};

TEST(GException, WhatIsDynamicClassNameColonBlankMessage)
{
  GFileNotFoundException fnf("x");
  EXPECT_STREQ("GFileNotFoundException: x", fnf.what());
  // Through a reference to a base the dynamic class still names itself.
  const std::exception& asStd = fnf;
  // The call goes through the standard base class, so a handler that knows only std::exception
  // still gets the full text.
  EXPECT_STREQ("GFileNotFoundException: x", asStd.what());
  EXPECT_EQ(GString("GFileNotFoundException: x"), static_cast<const GException&>(fnf).toString());
}

TEST(GException, EmptyMessageEndsInColonAndBlank)
{
  GException empty("");
  EXPECT_STREQ("GException: ", empty.what());
  // A null message is accepted and reads as an empty one, so what() still ends in the colon and
  // blank.
  GException nullMessage(nullptr);
  EXPECT_STREQ("GException: ", nullMessage.what());
  EXPECT_TRUE(nullMessage.getMessage().isEmpty());
}

TEST(GException, NestedClassIsWrittenWithDoubleColons)
{
  // The enclosing struct's name is part of the result: "GExceptionTestOuter::Inner", not just
  // "Inner".
  GExceptionTestOuter::Inner inner("m");
  EXPECT_STREQ("GExceptionTestOuter::Inner: m", inner.what());
}

TEST(GException, EveryClassNamesItselfAndKeepsItsMessage)
{
  struct Case {
    // A reference, not a GException by value: copying into the base would slice the object and
    // every row would then name itself GException. The exceptions are therefore named locals that
    // outlive the table.
    const GException& exc;
    const char* name;
  };
  GIOException io("m", 5);
  GOpenFileException open("m");
  GFileNotFoundException notFound("m");
  GIllegalArgumentException argument("m");
  GIllegalStateException state("m");
  GArrayIndexOutOfBoundsException index("m");
  GNullPointerException null("m");
  GNumberFormatException number("m");
  GSyntaxErrorException syntax("m", 1, 2);
  GThreadStartException thread("m");
  GAddComponentException add("m");
  GNoSuchResourceException resource("m");
  GExecuteDialogException dialog("m");
  GSystemErrorLevelException sysError("m");
  const Case cases[] = {
      {io, "GIOException"},
      {open, "GOpenFileException"},
      {notFound, "GFileNotFoundException"},
      {argument, "GIllegalArgumentException"},
      {state, "GIllegalStateException"},
      {index, "GArrayIndexOutOfBoundsException"},
      {null, "GNullPointerException"},
      {number, "GNumberFormatException"},
      {syntax, "GSyntaxErrorException"},
      {thread, "GThreadStartException"},
      {add, "GAddComponentException"},
      {resource, "GNoSuchResourceException"},
      {dialog, "GExecuteDialogException"},
      {sysError, "GSystemErrorLevelException"},
  };
  for (const Case& c : cases) {
    // For the first row this compares "GIOException: m" with what(); the code 5 given to that
    // object must not show up in the text.
    EXPECT_EQ(std::string(c.name) + ": m", c.exc.what());
    EXPECT_EQ(GString(c.name), c.exc.getClassName());
    EXPECT_EQ(GString("m"), c.exc.getMessage());
  }
}

TEST(GException, WhatIsComputedOnceAndSurvivesSetMessage)
{
  GException exc("first");
  // The pointer is kept to compare addresses later; it has to stay valid as long as the exception
  // lives, even after setMessage.
  const char* before = exc.what();
  EXPECT_STREQ("GException: first", before);
  exc.setMessage("second");
  EXPECT_EQ(GString("second"), exc.getMessage());
  EXPECT_STREQ("GException: first", exc.what());
  // Compares the pointers, not the text: the second call must hand out the same buffer, so a
  // caller that kept the first result isn't left with a dangling one.
  EXPECT_EQ(before, exc.what());
  // toString itself is not cached.
  EXPECT_EQ(GString("GException: second"), exc.toString());
}

TEST(GException, SetMessageBeforeWhatIsSeen)
{
  GException exc("first");
  // Nothing has called what() yet, so no text is fixed and the new message is the one that
  // appears.
  exc.setMessage("second");
  EXPECT_STREQ("GException: second", exc.what());
}

TEST(GException, OnlyIOExceptionsCarryTheirErrorCode)
{
  EXPECT_EQ(112, GIOException("disk full", 112).getErrorCode());
  EXPECT_EQ(0, GIOException("no code").getErrorCode());
  EXPECT_EQ(0, GOpenFileException("m").getErrorCode());
  EXPECT_EQ(0, GFileNotFoundException("m").getErrorCode());
  // The base class keeps a code passed to it as well; 0 is what the classes report when none was
  // given.
  EXPECT_EQ(7, GException("m", 7).getErrorCode());
  EXPECT_EQ(0, GIllegalArgumentException("m").getErrorCode());
}

TEST(GException, CopyKeepsMessageAndCode)
{
  GIOException original("broken pipe", 109);
  (void)original.what();
  // what() has already run on the original, so the copy is made from an object whose text is
  // already computed.
  GIOException copy(original);
  EXPECT_EQ(GString("broken pipe"), copy.getMessage());
  EXPECT_EQ(109, copy.getErrorCode());
  EXPECT_STREQ("GIOException: broken pipe", copy.what());
}

TEST(GException, HandlersCatchByFamily)
{
  try {
    // Thrown as the derived class and caught by reference to its base: the handler matches by
    // family, yet the text still names the class thrown.
    throw GFileNotFoundException("C:\\missing.txt");
  } catch (const GIOException& e) {
    EXPECT_STREQ("GFileNotFoundException: C:\\missing.txt", e.what());
  }
  try {
    throw GNumberFormatException("12x");
  } catch (const std::exception& e) {
    EXPECT_STREQ("GNumberFormatException: 12x", e.what());
  }
}

TEST(GException, ThrowConventionRethrowsTheSameType)
{
  // The checks inside the handler run only if it is entered, so the flag proves that it was.
  bool caught = false;
  try {
    // The handler below names the exact class, so it would not match if the macro threw a copy
    // typed as a base class.
    gthrow_(GFileNotFoundException("gone"));
  } catch (const GFileNotFoundException& e) {
    caught = true;
    EXPECT_EQ(GString("gone"), e.getMessage());
  }
  EXPECT_TRUE(caught);
}

TEST(GNoSuchComponentException, MessageIsTheNameInDoubleQuotes)
{
  GNoSuchComponentException exc("Button1");
  EXPECT_EQ(GString("\"Button1\""), exc.getMessage());
  EXPECT_STREQ("GNoSuchComponentException: \"Button1\"", exc.what());
  // The name is an argument, not a format.
  EXPECT_EQ(GString("\"100%s#1\""), GNoSuchComponentException("100%s#1").getMessage());
}

TEST(GSyntaxErrorException, KeepsColumnAndLine)
{
  GSyntaxErrorException exc("Unexpected token", 17, 3);
  EXPECT_EQ(17, exc.getColumn());
  EXPECT_EQ(3, exc.getLine());
  EXPECT_EQ(0, exc.getErrorCode());
  EXPECT_STREQ("GSyntaxErrorException: Unexpected token", exc.what());
}

TEST(GRcException, UnknownCodesBecomeZero)
{
  // Covers the unused number 74 inside the table, the first numbers past its end at 98, and a
  // negative one.
  for (int code : {74, 99, 100, 255, 256, -1, 1000}) {
    // The lookup overwrites its argument, so it works on a copy and the failure output can still
    // print the code tried.
    int resolved = code;
    EXPECT_EQ(GString("Unknown error."), GRcException::FormatMessage(resolved, GVArgs())) << code;
    EXPECT_EQ(0, resolved) << code;
  }
}

TEST(GRcException, EveryDefinedCodeHasItsOwnFormat)
{
  int defined = 0;
  // 0 to 98 are 99 numbers; without the gap at 74, 98 remain, which is the total expected at the
  // end.
  for (int code = 0; code <= 98; code++) {
    int resolved = code;
    const char* format = GRcException::FindFormat(resolved);
    ASSERT_NE(nullptr, format);
    if (code == 74) {
      EXPECT_EQ(0, resolved);
      continue;
    }
    EXPECT_EQ(code, resolved);
    // Code 0 is exempt because "Unknown error." is its own text; for other codes that text would
    // mean the fallback was used.
    EXPECT_TRUE(code == 0 || std::string(format) != "Unknown error.") << code;
    defined++;
  }
  EXPECT_EQ(98, defined);
}

TEST(GRcException, FormatsTheTableEntryWithItsArguments)
{
  struct Case {
    int code;
    // Unused places are null, so {"FOO"} gives one argument and {} gives none; the loop below
    // skips the nulls.
    const char* args[2];
    const char* expected;
  };
  const Case cases[] = {
      {0, {}, "Unknown error."},
      {2, {}, "Syntax error!"},
      {9, {"FOO"}, "Unknown token: FOO"},
      {1,
       {"C:\\vorn.rc", "File not found."},
       "Can't open or find resource script file: \"C:\\vorn.rc\"\nMessage from the system: File not found."},
      {67, {"Btn", "DlgCopy"}, "Control 'Btn' is defined twice in dialog 'DlgCopy'!"},
      {71, {"CTRLS"}, "Failed on open %CTRLS% to read list of supported dialog controls!"},
      {78, {"free text"}, "free text"},
      {98, {"0xZZ"}, "Not a hexadecimal integer: \"0xZZ\"."},
      {75, {}, "#ELSE without #IF"},
      {97, {}, "Invalid PALETTE size."},
  };
  for (const Case& c : cases) {
    GVArgs args;
    for (const char* arg : c.args) {
      if (arg != nullptr)
        args.add(arg);
    }
    int code = c.code;
    EXPECT_EQ(GString(c.expected), GRcException::FormatMessage(code, args)) << c.code;
    // A code found in the table comes back unchanged, including 0.
    EXPECT_EQ(c.code, code);
  }
}

TEST(GRcException, FormatsNumbersToo)
{
  int code = 72;
  // A string and an integer fill one format in the order added, and the percent signs around CTRLS
  // come out literally.
  EXPECT_EQ(GString("Syntax error in %CTRLS% line number 12!"),
            GRcException::FormatMessage(code, GVArgs("CTRLS").add(12)));
  code = 73;
  EXPECT_EQ(GString("To many controls in %CTRLS%. Max is 256!"),
            GRcException::FormatMessage(code, GVArgs("CTRLS").add(256)));
}
