/*
 * Checks the system queries of GSystem: platform, error texts and clock, then colours, metrics,
 * clipboard, keys and pointer. The first group runs as plain tests against fixed values. The
 * second needs a window system and uses the GuiTest fixture; colours, metrics, keys and pointer
 * are compared there with what the Win calls answer, so the tests do not depend on the desktop's
 * settings. Arguments outside the known IDs must raise GIllegalArgumentException.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/gui/GuiFixture.h"
#include "quor/sys/GSystem.h"

namespace {

std::string Str(const GString& s)
{
  return s.cstring();
}

TEST(GSystem, PlatformIsWarp45)
{
  EXPECT_EQ(1060, GSystem::GetPlatformID());
  // Asked twice, so that an answer kept from the first call would be checked too.
  EXPECT_EQ(1060, GSystem::GetPlatformID());
  EXPECT_EQ("OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)", Str(GSystem::GetPlatformName()));
}

TEST(GSystem, PlatformIDFollowsTheVersionTable)
{
  struct Case {
    ULONG major;
    ULONG minor;
    unsigned short id;
    const char* name;
  };
  // The rows probe the edges of each range of minor versions under major 20: 11 to 29 give 1030,
  // 30 to 39 give 1040, 40 to 44 give 1050, and 45 upwards gives 1060. Any other major tried here
  // gives 1040, even 30.45.
  const Case cases[] = {
      {20, 0, 1010, "OS/2 2.0"},
      {20, 9, 1010, "OS/2 2.0"},
      {20, 10, 1020, "OS/2 2.1"},
      {20, 11, 1030, "OS/2 2.11"},
      {20, 29, 1030, "OS/2 2.11"},
      {20, 30, 1040, "OS/2 Warp 3.0"},
      {20, 39, 1040, "OS/2 Warp 3.0"},
      {20, 40, 1050, "OS/2 Warp 4.0"},
      {20, 44, 1050, "OS/2 Warp 4.0"},
      {20, 45, 1060, "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)"},
      {20, 99, 1060, "OS/2 Warp 4.5 (Warp 4 FP 13, WSeB, MCP/ACP, eComStation)"},
      {0, 0, 1040, "OS/2 Warp 3.0"},
      {30, 45, 1040, "OS/2 Warp 3.0"},
  };
  for (const Case& c : cases) {
    unsigned short id = GSystem::GetPlatformIDForVersion(c.major, c.minor);
    EXPECT_EQ(c.id, id) << c.major << "." << c.minor;
    EXPECT_EQ(c.name, Str(GSystem::GetPlatformNameForID(id))) << c.major << "." << c.minor;
  }
}

TEST(GSystem, ApiRetStringIsTheSystemTextWithoutLineEnd)
{
  // Code 0, success, has no text at all.
  EXPECT_EQ("", Str(GSystem::GetApiRetString(0)));
  EXPECT_EQ("The system cannot find the file specified.", Str(GSystem::GetApiRetString(2)));
  EXPECT_EQ("Access is denied.", Str(GSystem::GetApiRetString(5)));
}

TEST(GSystem, ApiRetStringOfAnUnknownCodeNamesTheNumber)
{
  EXPECT_EQ("Unknown error code: 99999", Str(GSystem::GetApiRetString(99999)));
}

TEST(GSystem, CurrentTimeMillisNeverDecreases)
{
  unsigned long long last = GSystem::CurrentTimeMillis();
  EXPECT_GT(last, 0u);
  for (int i = 0; i < 1000; ++i) {
    unsigned long long now = GSystem::CurrentTimeMillis();
    // Equal values are fine, since many calls fall within one millisecond. ASSERT stops at the
    // first step back instead of reporting up to a thousand.
    ASSERT_GE(now, last);
    last = now;
  }
}

// The counter has 32 bits and wraps after about 49.7 days; the clock widens it to 64 bits by
// adding up the differences. It must be advanced at least once per wrap, or a whole round is lost.
TEST(GSystem, MillisClockFollowsTheCounterAcrossAWrap)
{
  GSystem::MillisClock clock;
  // The first reading is taken over as it is.
  EXPECT_EQ(0xFFFFFF00ULL, clock.advance(0xFFFFFF00));
  EXPECT_EQ(0xFFFFFFF0ULL, clock.advance(0xFFFFFFF0));
  // The counter passes zero: the 0x10 before and the 0x20 after both count.
  EXPECT_EQ(0x100000020ULL, clock.advance(0x20));
  EXPECT_EQ(0x100000120ULL, clock.advance(0x120));
  // Reading the clock does not move it.
  EXPECT_EQ(0x100000120ULL, clock.current());
}

class GSystemWindowTest : public guitest::GuiTest
{};

TEST_F(GSystemWindowTest, ColoursAndMetricsComeFromTheWindowSystem)
{
  // Pairs each GSystem colour ID with the system colour it stands for; IDs 1 and 14 share the
  // window text colour.
  struct Colour {
    int id;
    LONG sysColor;
  } colours[] = {{0, SYSCLR_DIALOGBACKGROUND}, {1, SYSCLR_WINDOWTEXT},  {2, SYSCLR_BUTTONMIDDLE}, {7, SYSCLR_MENU},
                 {12, SYSCLR_SCROLLBAR},       {13, SYSCLR_ENTRYFIELD}, {14, SYSCLR_WINDOWTEXT}};
  for (const Colour& c : colours)
    EXPECT_EQ(static_cast<int>(WinQuerySysColor(HWND_DESKTOP, c.sysColor, 0)), GSystem::GetSystemColor(c.id).getValue())
        << c.id;
  // This ID is a fixed black and does not follow the system colours.
  EXPECT_EQ(GColor::BLACK, GSystem::GetSystemColor(4));
  EXPECT_THROW((void)GSystem::GetSystemColor(15), GIllegalArgumentException);

  struct Metric {
    int id;
    LONG sysValue;
  } metrics[] = {{0, SV_CYTITLEBAR}, {1, SV_CXDLGFRAME}, {2, SV_CYDLGFRAME}, {4, SV_CXSCREEN},
                 {5, SV_CYSCREEN},   {6, SV_CXVSCROLL},  {7, SV_CYHSCROLL},  {8, SV_CXICON}};
  for (const Metric& m : metrics)
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, m.sysValue), GSystem::GetSystemMetrics(m.id)) << m.id;
  // ID 9 is derived, not queried: half the icon width, so 16 for icons of 32.
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXICON) / 2, GSystem::GetSystemMetrics(9));
  EXPECT_THROW((void)GSystem::GetSystemMetrics(10), GIllegalArgumentException);
  const GDimension screen = GSystem::GetScreenSize();
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), screen.width);
  EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), screen.height);
}

TEST_F(GSystemWindowTest, ClipboardTextRoundTripsUnchanged)
{
  // The CR LF pair and the two UTF-8 bytes of "ä" must come back unconverted.
  EXPECT_TRUE(GSystem::CopyTextToClipboard("line one\r\nzwei \xC3\xA4"));
  EXPECT_TRUE(GSystem::IsAnyTextOnClipboard());
  EXPECT_EQ("line one\r\nzwei \xC3\xA4", Str(GSystem::GetClipboardText()));
  // An empty text is accepted and replaces the former one.
  EXPECT_TRUE(GSystem::CopyTextToClipboard(""));
  EXPECT_EQ("", Str(GSystem::GetClipboardText()));
}

TEST_F(GSystemWindowTest, KeyTogglesAndPointerShapesRefuseUnknownIDs)
{
  // The low bit of the key state is the toggle; the high bit would tell whether the key is held
  // down.
  EXPECT_EQ((WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1) != 0, GSystem::IsShiftKeyToggledOn(GSystem::SK_NUM_LOCK));
  EXPECT_THROW((void)GSystem::IsShiftKeyToggledOn(6), GIllegalArgumentException);
  EXPECT_TRUE(GSystem::SetMouseCursorShape(GSystem::MCSI_WAIT));
  // FALSE asks for the system's own pointer handle instead of a copy, so the two handles can be
  // compared.
  EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE), WinQueryPointer(HWND_DESKTOP));
  EXPECT_THROW((void)GSystem::SetMouseCursorShape(8), GIllegalArgumentException);
}

}  // namespace
