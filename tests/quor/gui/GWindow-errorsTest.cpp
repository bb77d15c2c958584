/*
 * Checks how a pending system error becomes a single log line. The first test feeds fixed codes to
 * the formatter, which needs no window, so it runs without the fixture. The others provoke a real
 * error with a bad window handle and then read only the log text behind a remembered length, so
 * earlier output can't count.
 */
#include <gtest/gtest.h>

#include "quor/gui/GuiFixture.h"
#include "quor/gui/GWindow.h"

namespace {

class GWindowErrorsTest : public guitest::GuiTest
{};

TEST(GWindowErrors, TheLineNamesSeverityCodeModuleAndLine)
{
  // MAKEULONG puts the code in the low half and the severity in the high half. MAKEULONG(0x1001,
  // 20) has a severity without a name, which prints as 0x14. An unlisted code reads "Unknown
  // code", code 0 gets an empty name, and severity 0 gives an empty string instead of a line.
  struct Case {
    ERRORID error;
    const char* expected;
  } cases[] = {
      {MAKEULONG(0x1001, SEVERITY_WARNING),
       "SysError: Severity=Warning. Code=0x1001 (PMERR_INVALID_HWND). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x1036, SEVERITY_ERROR),
       "SysError: Severity=Error. Code=0x1036 (PMERR_NO_MSG_QUEUE). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x1035, SEVERITY_SEVERE),
       "SysError: Severity=Severe. Code=0x1035 (WINDBG_WINDOW_UNLOCK_WAIT). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x2120, SEVERITY_UNRECOVERABLE),
       "SysError: Severity=Unrecoverable. Code=0x2120 (PMERR_DRVR_NOT_SUPPORTED). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x1001, 20), "SysError: Severity=0x14. Code=0x1001 (PMERR_INVALID_HWND). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x1037, SEVERITY_ERROR),
       "SysError: Severity=Error. Code=0x1037 (Unknown code). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0, SEVERITY_ERROR), "SysError: Severity=Error. Code=0x0 (). Module=\"x.cpp\". Line=12"},
      {MAKEULONG(0x1001, 0), ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected, GWindow::FormatSystemError(c.error, nullptr, "/src/dir/x.cpp", 12).cstring());
}

TEST_F(GWindowErrorsTest, APendingErrorIsLoggedOnceWithTheWindow)
{
  REQUIRE_TEST_LOG_();
  GWindow w("Checked", "", nullptr);
  const GString before = GString(TestLogFile::Text().c_str());
  (void)WinQueryWindowPtr(0x7FFF0000, QWL_USER);
  // The first check consumes the pending error, so the second one finds nothing to log.
  GWindow::CheckSystemErrorLevel(&w, "/a/b/check.cpp", 42);
  GWindow::CheckSystemErrorLevel(&w, "/a/b/check.cpp", 43);
  const std::string log = TestLogFile::Text().substr(static_cast<size_t>(before.length()));
  EXPECT_EQ(1, TestLogFile::Count(log, "Code=0x1001 (PMERR_INVALID_HWND). Module=\"check.cpp\". Line=42. "
                                       "DebugName=<Class=GWindow, Name=Checked, FullName=Checked>"))
      << log;
  EXPECT_EQ(0, TestLogFile::Count(log, "Line=43"));
}

TEST_F(GWindowErrorsTest, TheMenuCallsLeaveStaleErrorsAloneAtTheProductionLevel)
{
  REQUIRE_TEST_LOG_();
  GLog::SetFilterLevel(GLog::PROD);
  GWindow w("Menus", "", nullptr);
  // Taken after the window exists, so whatever its creation logs stays out of the count.
  const size_t before = TestLogFile::Text().size();
  // An error some earlier call left behind is not the menu's to report.
  (void)WinQueryWindowPtr(0x7FFF0000, QWL_USER);
  (void)WinSendMsg(w.getHWND(), WM_MENUSELECT, MPFROM2SHORT(5, FALSE), 0);
  w.setPopupMenu(nullptr, false);
  const std::string log = TestLogFile::Text().substr(before);
  EXPECT_EQ(0, TestLogFile::Count(log, "SysError")) << log;
}

}  // namespace
