/*
 * Creates logical fonts under numeric identifiers, selects them in a presentation space and checks
 * the outcome through metrics, text widths and drawn pels. Each test starts from a window set to
 * 9-point WarpSans, which is what the default identifier stands for. A font goes through the same
 * steps throughout: fill a FATTRS, create it under a free identifier, select that identifier, then
 * query or draw. Creating and selecting are separate, and deleting an identifier frees it for use
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/PmFixture.h"

using namespace support;

namespace {

class LogFontTest : public PmTest
{
protected:
  HWND w = 0;
  HPS hps = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    w = make("W", HWND_DESKTOP, WS_VISIBLE, 0, 0, 200, 60);
    // The font is set and its messages are handled before the space is taken, so the space starts
    // out with this font. The size passed includes the terminating NUL.
    const char font[] = "9.WarpSans";
    ASSERT_TRUE(WinSetPresParam(w, PP_FONTNAMESIZE, sizeof font, (PVOID)font));
    pump();
    hps = WinGetPS(w);
    ASSERT_NE(hps, 0u);
  }

  void TearDown() override
  {
    // The space goes before the window it belongs to, and the base fixture is torn down last.
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_TRUE(WinDestroyWindow(w));
    PmTest::TearDown();
  }

  FONTMETRICS metrics()
  {
    // Starts from zero so that members the query might not fill are equal in two results; one test
    // compares whole structures with memcmp.
    FONTMETRICS m{};
    EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof m, &m));
    return m;
  }

  static FATTRS attrs(const char* face, LONG baselineExt, USHORT selection = 0)
  {
    FATTRS f{};
    f.usRecordLength = sizeof f;
    f.fsSelection = selection;
    // Copies at most FACESIZE - 1 characters into a zeroed field, so the face stays terminated. A
    // baselineExt of 0 asks for no particular size.
    std::memcpy(f.szFacename, face, std::min<size_t>(std::strlen(face), FACESIZE - 1));
    f.lMaxBaselineExt = baselineExt;
    return f;
  }

  LONG width(const char* text)
  {
    POINTL box[TXTBOX_COUNT];
    EXPECT_TRUE(GpiQueryTextBox(hps, LONG(std::strlen(text)), text, TXTBOX_COUNT, box));
    return box[TXTBOX_CONCAT].x;
  }
};

TEST_F(LogFontTest, AttributesTakenFromMetricsGiveTheSameFontBack)
{
  // A larger font first, so that the round trip is not the window's font.
  FATTRS big = attrs("Courier", 30);
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 1, &big), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(hps, 1));
  FONTMETRICS m = metrics();
  EXPECT_STREQ(m.szFacename, "Courier");
  // The size asked for is an upper limit on ascent plus descent: the font chosen may be up to 30
  // pels high, and must be more than 20.
  EXPECT_LE(m.lMaxBaselineExt, 30);
  EXPECT_GT(m.lMaxBaselineExt, 20);
  FATTRS again = attrs(m.szFacename, m.lMaxBaselineExt);
  again.lMatch = m.lMatch;
  // Uses a second identifier because 1 is still taken, and creating over a taken one fails.
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 2, &again), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(hps, 2));
  FONTMETRICS n = metrics();
  EXPECT_STREQ(n.szFacename, m.szFacename);
  EXPECT_EQ(n.lMaxBaselineExt, m.lMaxBaselineExt);
  EXPECT_EQ(n.lAveCharWidth, m.lAveCharWidth);
  EXPECT_EQ(GpiQueryCharSet(hps), 2);
}

TEST_F(LogFontTest, SelectionFlagsAndTheDefaultCharSetSwitchFonts)
{
  FONTMETRICS window = metrics();
  LONG plain = width("Wide text WWW");
  FATTRS bold = attrs(window.szFacename, 0, FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE);
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 5, &bold), FONT_MATCH);
  // Creating selects nothing.
  EXPECT_EQ(GpiQueryCharSet(hps), LCID_DEFAULT);
  ASSERT_TRUE(GpiSetCharSet(hps, 5));
  FONTMETRICS m = metrics();
  // The mask leaves out other selection bits, so only bold and underscore are compared.
  EXPECT_EQ(m.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE), FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE);
  // Without a size the window's size is kept.
  EXPECT_EQ(m.sNominalPointSize, window.sNominalPointSize);
  EXPECT_GE(width("Wide text WWW"), plain);
  ASSERT_TRUE(GpiSetCharSet(hps, LCID_DEFAULT));
  FONTMETRICS back = metrics();
  // Going back to the default must restore every member, not only the face and the size.
  EXPECT_EQ(std::memcmp(&back, &window, sizeof back), 0);
  EXPECT_EQ(width("Wide text WWW"), plain);
}

TEST_F(LogFontTest, AnEmptyFaceIsTheDefaultFont)
{
  FATTRS none = attrs("", 0);
  // An empty face reports FONT_DEFAULT instead of FONT_MATCH, yet the identifier is defined and
  // can be selected like the others.
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 7, &none), FONT_DEFAULT);
  FONTMETRICS window = metrics();
  ASSERT_TRUE(GpiSetCharSet(hps, 7));
  EXPECT_STREQ(metrics().szFacename, window.szFacename);
  EXPECT_EQ(metrics().lMaxBaselineExt, window.lMaxBaselineExt);
}

TEST_F(LogFontTest, IdentifiersAreCheckedAndDeletingTheSelectedOneRestoresTheDefault)
{
  FATTRS f = attrs("Tms Rmn", 20);
  struct Case {
    LONG lcid;
    ULONG error;
  } bad[] = {{0, PMERR_INV_SETID}, {255, PMERR_INV_SETID}, {-1, PMERR_INV_SETID}};
  // Values on both sides of the accepted range are refused; 254, used below, is still accepted.
  // The error is read straight after the failing call, before another call can replace it.
  for (const Case& c : bad) {
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, c.lcid, &f), GPI_ERROR) << c.lcid;
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), c.error) << c.lcid;
  }
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 254, &f), FONT_MATCH);
  // The attributes are the same as before, but a taken identifier is refused all the same.
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 254, &f), GPI_ERROR);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_SETID_IN_USE));
  FATTRS shortRecord = f;
  shortRecord.usRecordLength = 40;
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 3, &shortRecord), GPI_ERROR);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 3, nullptr), GPI_ERROR);
  EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), ULONG(PMERR_INV_FONT_ATTRS));
  // Neither refused creation may leave identifier 3 defined, so selecting it fails and the default
  // stays selected for the metrics read next.
  EXPECT_FALSE(GpiSetCharSet(hps, 3));

  FONTMETRICS window = metrics();
  ASSERT_TRUE(GpiSetCharSet(hps, 254));
  EXPECT_STREQ(metrics().szFacename, "Tms Rmn");
  ASSERT_TRUE(GpiDeleteSetId(hps, 254));
  EXPECT_EQ(GpiQueryCharSet(hps), LCID_DEFAULT);
  EXPECT_STREQ(metrics().szFacename, window.szFacename);
  EXPECT_FALSE(GpiDeleteSetId(hps, 254));
  EXPECT_FALSE(GpiSetCharSet(hps, 254));
  // The identifier is free again.
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 254, &f), FONT_MATCH);
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 9, &f), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(hps, 9));
  // LCID_ALL removes 254 and the selected 9 together, so the selection falls back to the default
  // and 254 can no longer be chosen.
  ASSERT_TRUE(GpiDeleteSetId(hps, LCID_ALL));
  EXPECT_EQ(GpiQueryCharSet(hps), LCID_DEFAULT);
  EXPECT_FALSE(GpiSetCharSet(hps, 254));
  EXPECT_EQ(GpiQueryCharSet(0), LCID_ERROR);
}

TEST_F(LogFontTest, AFaceFillingItsWholeFieldIsReadWithinIt)
{
  FATTRS f = attrs("", 0);
  // Overwrites the last byte too, so the field holds no terminating NUL and its length has to come
  // from FACESIZE. The face matches no real font name, yet creation still reports FONT_MATCH.
  std::memset(f.szFacename, 'A', FACESIZE);
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 1, &f), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(hps, 1));
  // Reported within the field and terminated.
  EXPECT_EQ(std::strlen(metrics().szFacename), size_t(FACESIZE - 1));
}

TEST_F(LogFontTest, TextDrawsInTheSelectedFont)
{
  // This fixture sets up no colour table itself. In RGB mode the colour values below are plain
  // RGB, which the comparison with 0xFFFFFF needs.
  ASSERT_TRUE(GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr));
  RECTL all{0, 0, 200, 60};
  ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  FATTRS big = attrs("Helv", 40);
  ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 1, &big), FONT_MATCH);
  ASSERT_TRUE(GpiSetCharSet(hps, 1));
  ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  POINTL at{2, 12};
  ASSERT_EQ(GpiCharStringAt(hps, &at, 1, "H"), GPI_OK);
  // A 40-pel font draws a capital far taller than the window's 9 points.
  LONG top = 0;
  // Rows count upwards and the baseline is at 12, so the highest inked row less 12 is the height
  // of the H. At 9 points the whole em is only 12 pels, so a result above 20 cannot come from the
  // window's font.
  for (LONG y = 12; y < 60; y++)
    for (LONG x = 0; x < 40; x++) {
      POINTL p{x, y};
      if (GpiQueryPel(hps, &p) != 0xFFFFFF)
        top = std::max(top, y);
    }
  EXPECT_GT(top - 12, 20);
}

}  // namespace
