#include <gtest/gtest.h>

#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/SpaceFixture.h"
#include "support/XvfbServer.h"

using namespace support;

namespace {

const std::string Replacement = "\xEF\xBF\xBD";
// Arabic dal and alef: neither joins the letter after it, so each shows in
// its one isolated form wherever it stands.
const std::string Dal = "\xD8\xAF";
const std::string Alef = "\xD8\xA7";

class TextTest : public SpaceTest
{
protected:
  static constexpr LONG Width = 400, Height = 80;

  void SetUp() override
  {
    PmTest::SetUp();
    open(Width, Height);
    ASSERT_TRUE(GpiSetColor(hps, 0x000000));
  }

  void erase()
  {
    RECTL all{0, 0, Width, Height};
    ASSERT_TRUE(WinFillRect(hps, &all, 0xFFFFFF));
  }

  LONG width(const std::string& text)
  {
    POINTL box[TXTBOX_COUNT];
    EXPECT_TRUE(GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box));
    return box[TXTBOX_CONCAT].x;
  }

  void draw(const std::string& text, LONG x, LONG y = 30)
  {
    POINTL at{x, y};
    ASSERT_EQ(GpiCharStringAt(hps, &at, LONG(text.size()), text.data()), GPI_OK);
  }

  std::vector<LONG> pels()
  {
    std::vector<LONG> out;
    for (LONG y = 0; y < Height; y++)
      for (LONG x = 0; x < Width; x++)
        out.push_back(pel(x, y));
    return out;
  }

  RECTL ink() { return inkOf(hps, 0, 0, Width, Height); }

  // Whether the ink is framed like a box for a character no font has: its
  // top row and its left column are inked from end to end.
  bool framed(const RECTL& r)
  {
    bool top = true, left = true;
    for (LONG x = r.xLeft; x < r.xRight; x++)
      top = top && pel(x, r.yTop - 1) != 0xFFFFFF;
    for (LONG y = r.yBottom; y < r.yTop; y++)
      left = left && pel(r.xLeft, y) != 0xFFFFFF;
    return top && left;
  }
};

TEST_F(TextTest, EachInvalidByteShowsAndMeasuresAsOneReplacementCharacter)
{
  const LONG replacement = width(Replacement);
  ASSERT_GT(replacement, 0);
  struct Case {
    std::string bytes;
    int count;
  };
  const Case cases[] = {
      {"\xC0\xAF", 2},              // overlong slash
      {"\xE0\x80\xAF", 3},          // overlong in three bytes
      {"\xED\xA0\x80", 3},          // a surrogate
      {"\xF4\x90\x80\x80", 4},      // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", 5},  // a five-byte form
      {"\x80", 1},                  // a stray continuation byte
      {"\xFF", 1},
      {"\xE4\xB8", 2},            // cut short at the end
      {std::string(1, '\0'), 1},  // NUL would end the text
  };
  for (const Case& c : cases) {
    std::string replaced;
    for (int i = 0; i < c.count; i++)
      replaced += Replacement;
    EXPECT_EQ(width(c.bytes), c.count * replacement) << c.count;
    const std::string text = "a" + c.bytes + "b";
    EXPECT_EQ(width(text), width("a" + replaced + "b")) << c.count;
    // Drawn, it is the same pels as the replacement characters, and the
    // position moves by its measured width.
    erase();
    draw("a" + replaced + "b", 10);
    std::vector<LONG> expected = pels();
    erase();
    draw(text, 10);
    EXPECT_EQ(pels(), expected) << c.count;
    EXPECT_GT(ink().xRight, 10 + width("a")) << c.count;
    POINTL pos;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps, &pos));
    EXPECT_EQ(pos.x, 10 + width(text)) << c.count;
    if (c.bytes[0] == '\0')
      continue;  // WinDrawText ends its line there
    RECTL extent{10, 10, 390, 70};
    EXPECT_EQ(WinDrawText(hps, LONG(text.size()), text.data(), &extent, 0, 0, DT_QUERYEXTENT), LONG(text.size()));
    EXPECT_EQ(extent.xRight - extent.xLeft, width(text)) << c.count;
  }
}

TEST_F(TextTest, ACjkNameDrawsInAFaceThatHasItsCharacters)
{
  // A private-use character of the last plane, which no font has, shows as
  // a box: the check below tells it apart from real glyphs.
  draw("\xF4\x8F\xBF\xBD", 10);
  ASSERT_LT(ink().xLeft, ink().xRight);
  EXPECT_TRUE(framed(ink()));
  // Person, water and fire: none is a box, and each has its own pels.
  const std::string chars[] = {"\xE4\xBA\xBA", "\xE6\xB0\xB4", "\xE7\x81\xAB"};
  std::set<std::vector<LONG>> patterns;
  for (const std::string& c : chars) {
    erase();
    draw(c, 10);
    RECTL r = ink();
    ASSERT_LT(r.xLeft, r.xRight) << c;
    EXPECT_FALSE(framed(r)) << c;
    EXPECT_GE(r.yTop - r.yBottom, 8) << c;  // a full-height glyph at 12 pels
    EXPECT_EQ(width(c), width(c + c) / 2) << c;
    patterns.insert(pels());
  }
  EXPECT_EQ(patterns.size(), 3u);
  // A name mixing scripts measures as its parts, and draws all of them.
  const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";
  EXPECT_GT(width(name), width(".txt") + 2 * width(chars[0]));
  erase();
  draw(name, 10);
  EXPECT_GE(ink().xLeft, 9);
  EXPECT_LT(ink().xRight, 10 + width(name) + 2);
  EXPECT_GT(ink().xRight, 10 + width(name) - width(".txt") / 2);
}

TEST_F(TextTest, AnArabicNameRunsRightToLeft)
{
  const std::string alefs = Alef + Alef + Alef + Alef;
  const std::string name = Dal + alefs;
  ASSERT_EQ(width(name), width(Dal) + width(alefs));
  // The first character read lies at the right end: the name draws as the
  // alefs with the dal after them.
  draw(alefs, 20);
  draw(Dal, 20 + width(alefs));
  std::vector<LONG> expected = pels();
  erase();
  draw(name, 20);
  EXPECT_EQ(pels(), expected);
  // Left to right, it would start with the dal, which looks otherwise.
  erase();
  draw(Dal + Dal, 20);
  std::vector<LONG> dals = pels();
  erase();
  draw(alefs.substr(0, 2 * Alef.size()), 20);
  EXPECT_NE(pels(), dals);
  // Between Latin words it stays in place as a right-to-left run.
  const std::string mixed = "a " + name + " b";
  EXPECT_EQ(width(mixed), width("a " + alefs + Dal + " b"));
}

TEST_F(TextTest, DirectionControlsShowAsMarksAndReorderNothing)
{
  // Each control in "X" + control + "gpj.exe": obeyed, the override would
  // make the name read "exe.jpg"; shown as a mark, it draws as written.
  const std::string controls[] = {
      "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",  // U+202A..E
      "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",                  // U+2066..9
      "\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C",                                      // marks
  };
  const std::string shown = "X" + Replacement + "gpj.exe";
  erase();
  draw(shown, 10);
  const std::vector<LONG> expected = pels();
  for (const std::string& c : controls) {
    const std::string name = "X" + c + "gpj.exe";
    EXPECT_EQ(width(name), width(shown)) << name;
    erase();
    draw(name, 10);
    EXPECT_EQ(pels(), expected) << name;
    RECTL extent{10, 10, 390, 70};
    EXPECT_EQ(WinDrawText(hps, LONG(name.size()), name.data(), &extent, 0, 0, DT_QUERYEXTENT), LONG(name.size()));
    EXPECT_EQ(extent.xRight - extent.xLeft, width(shown)) << name;
  }
  // Their neighbours in the code charts are ordinary characters: the en
  // dash and the zero-width joiner stay what they are.
  EXPECT_NE(width("a\xE2\x80\x93"
                  "b"),
            width("a" + Replacement + "b"));
  EXPECT_EQ(width("a\xE2\x80\x8D"
                  "b"),
            width("ab"));
}

TEST_F(TextTest, TheMnemonicUnderlineLiesUnderItsCharacter)
{
  const std::string alefs = Alef + Alef + Alef + Alef;
  struct Case {
    std::string text;
    std::string left;     // what shows left of the underlined character
    std::string through;  // and with it
  };
  const Case cases[] = {
      {"Fi~le", "Fi", "Fil"},
      {"\xFF~b\xFE", "\xFF",
       "\xFF"
       "b"},
      {"~" + Dal + alefs, alefs, alefs + Dal},  // drawn at the right end
  };
  FONTMETRICS fm;
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  for (const Case& c : cases) {
    // The underline is what drawing with the mnemonic adds.
    RECTL r{20, 10, 380, 70};
    erase();
    std::string shown = c.text;
    shown.erase(shown.find('~'), 1);
    EXPECT_EQ(WinDrawText(hps, LONG(shown.size()), shown.data(), &r, 0x000000, 0, 0), LONG(shown.size()));
    std::vector<LONG> plain = pels();
    erase();
    EXPECT_EQ(WinDrawText(hps, LONG(c.text.size()), c.text.data(), &r, 0x000000, 0, DT_MNEMONIC), LONG(c.text.size()));
    std::vector<LONG> marked = pels();
    LONG from = Width, to = 0;
    for (LONG y = 0; y < Height; y++)
      for (LONG x = 0; x < Width; x++)
        if (marked[size_t(y * Width + x)] != plain[size_t(y * Width + x)]) {
          from = std::min(from, x);
          to = std::max(to, x + 1);
        }
    EXPECT_EQ(from, 20 + width(c.left)) << c.text;
    EXPECT_EQ(to, 20 + width(c.through)) << c.text;
  }
}

TEST_F(TextTest, ATabMovesTheTextToTheNextTabStopAndShowsNoGlyph)
{
  FONTMETRICS fm;
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
  const LONG stop = 8 * fm.lAveCharWidth;
  // Where the text after the tab begins: the ink right of the first stop.
  auto after = [&](const std::string& text, ULONG flags) {
    erase();
    RECTL r{20, 10, 380, 70};
    EXPECT_EQ(WinDrawText(hps, LONG(text.size()), text.data(), &r, 0x000000, 0, flags), LONG(text.size()));
    return inkOf(hps, 20 + width("ab") + 1, 0, Width, Height).xLeft;
  };
  struct Case {
    std::string text;
    ULONG flags;
  } cases[] = {{"a\tW", 0}, {"ab\tW", 0}, {"a~b\tW", DT_MNEMONIC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LONG x = after(c.text, c.flags);
    EXPECT_GE(x, 20 + stop);
    EXPECT_LT(x, 20 + stop + fm.lAveCharWidth);
  }
  // A tab alone draws nothing, and the extent takes it in.
  erase();
  RECTL r{20, 10, 380, 70};
  ASSERT_EQ(WinDrawText(hps, 1, "\t", &r, 0x000000, 0, 0), 1);
  EXPECT_EQ(ink().xRight, 0);
  ASSERT_EQ(WinDrawText(hps, 2, "a\t", &r, 0x000000, 0, DT_QUERYEXTENT), 2);
  EXPECT_GE(r.xRight - r.xLeft, stop);
  // The underline of a mnemonic after a tab lies under its character.
  erase();
  RECTL m{20, 10, 380, 70};
  ASSERT_EQ(WinDrawText(hps, 4, "a\t~b", &m, 0x000000, 0, DT_MNEMONIC), 4);
  const std::vector<LONG> marked = pels();
  erase();
  ASSERT_EQ(WinDrawText(hps, 3, "a\tb", &m, 0x000000, 0, 0), 3);
  const std::vector<LONG> plain = pels();
  LONG from = Width;
  for (LONG y = 0; y < Height; y++)
    for (LONG x = 0; x < Width; x++)
      if (marked[size_t(y * Width + x)] != plain[size_t(y * Width + x)])
        from = std::min(from, x);
  EXPECT_GE(from, 20 + stop);
}

TEST_F(TextTest, WordBreaksCountTheCallersBytes)
{
  struct Case {
    std::string text;
    std::string fits;  // as shown
    LONG consumed;
  };
  const Case cases[] = {
      {"\xFF\xFE abc def", "\xFF\xFE abc", 7},
      {"~\xFF\xFE abc def", "\xFF\xFE abc", 8},
      {"\xE6\x97\xA5\xE6\x9C\xAC abc def", "\xE6\x97\xA5\xE6\x9C\xAC abc", 11},
  };
  for (const Case& c : cases) {
    RECTL r{0, 0, width(c.fits) + 2, 40};
    EXPECT_EQ(WinDrawText(hps, -1, c.text.c_str(), &r, 0, 0, DT_QUERYEXTENT | DT_WORDBREAK | DT_MNEMONIC), c.consumed)
        << c.text;
    EXPECT_EQ(r.xRight - r.xLeft, width(c.fits)) << c.text;
  }
}

}  // namespace

namespace os2::gpi {
void prepareFonts();
}

namespace {

constexpr const char* FontSetUpScenario = "TARVO_FONT_SET_UP_SCENARIO";

// What a scenario printed of the default font's metrics.
std::string MetricsLine(const std::string& output)
{
  const size_t at = output.find("METRICS ");
  return at == std::string::npos ? "none" : output.substr(at, output.find('\n', at) - at);
}

// Runs this test again in a process of its own, where no font has been made
// yet, with the scenario named; the line of metrics it printed.
std::string RunScenario(const char* scenario)
{
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return "no program";
  self[n] = '\0';
  ::setenv(FontSetUpScenario, scenario, 1);
  support::Child child;
  const bool started = child.start(
      {self, "--gtest_filter=FontSetUpTest.TheEarlyDefaultFontIsTheOneTheEnvironmentNamesWhenAskedFor"}, false, true);
  ::unsetenv(FontSetUpScenario);
  if (!started)
    return "not started";
  int rc = -1;
  for (int i = 0; i < 3000 && !child.finished(rc); i++)
    usleep(10000);
  EXPECT_EQ(rc, 0) << scenario << "\n" << child.output;
  return MetricsLine(child.output);
}

TEST(FontSetUpTest, TheEarlyDefaultFontIsTheOneTheEnvironmentNamesWhenAskedFor)
{
  const char* scenario = std::getenv(FontSetUpScenario);
  if (scenario == nullptr) {
    // Made on the thread that asks for it, made early in the same family,
    // and made early in a family the program names otherwise before its
    // first text: the same font each time.
    const std::string cold = RunScenario("cold");
    EXPECT_NE("none", cold);
    EXPECT_EQ(cold, RunScenario("same"));
    EXPECT_EQ(cold, RunScenario("changed"));
    return;
  }
  const std::string s = scenario;
  if (s != "cold") {
    ::setenv("OS2_FONT_SANS", s == "same" ? "DejaVu Sans" : "DejaVu Sans Mono", 1);
    os2::gpi::prepareFonts();
  }
  ::setenv("OS2_FONT_SANS", "DejaVu Sans", 1);
  ::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_TRUE(hab != 0 && hmq != 0);
  ASSERT_TRUE(WinRegisterClass(hab, "FontSetUp", WinDefWindowProc, 0, 0));
  HWND w = WinCreateWindow(HWND_DESKTOP, "FontSetUp", "", WS_VISIBLE, 0, 0, 100, 50, NULLHANDLE, HWND_TOP, 1, nullptr,
                           nullptr);
  ASSERT_NE(w, 0u);
  HPS hps = WinGetPS(w);
  FONTMETRICS m{};
  ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof m, &m));
  POINTL box[TXTBOX_COUNT] = {};
  ASSERT_TRUE(GpiQueryTextBox(hps, 9, "Aa0 Tarvo", TXTBOX_COUNT, box));
  std::printf("METRICS %s %s %ld %ld %ld %ld %ld %ld %u %ld\n", m.szFamilyname, m.szFacename, long(m.lEmHeight),
              long(m.lAveCharWidth), long(m.lMaxAscender), long(m.lMaxDescender), long(m.lXHeight), long(m.lMaxCharInc),
              unsigned(m.fsType), long(box[TXTBOX_CONCAT].x));
  (void)WinReleasePS(hps);
  (void)WinDestroyWindow(w);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
}

// Whether a shared object whose name holds the text is loaded.
bool IsLoaded(const char* name)
{
  struct Search {
    const char* name;
    bool found;
  } search{name, false};
  (void)dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        s->found = s->found || (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, s->name) != nullptr);
        return 0;
      },
      &search);
  return search.found;
}

// Text layout and its libraries cost a start milliseconds before main: a
// program loads them with its first text, not before.
TEST(FontSetUpTest, TextLayoutIsLoadedByTheFirstText)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (IsLoaded("libpango") || IsLoaded("libglib") || IsLoaded("libgio"))
          std::_Exit(1);
        ::setenv("OS2_DISPLAY", "headless", 1);
        HAB hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        if (hab == 0 || hmq == 0 || IsLoaded("libpango"))
          std::_Exit(2);
        HPS hps = WinGetPS(HWND_DESKTOP);
        POINTL box[TXTBOX_COUNT] = {};
        if (!GpiQueryTextBox(hps, 5, "Tarvo", TXTBOX_COUNT, box) || box[TXTBOX_CONCAT].x <= 0)
          std::_Exit(3);
        std::_Exit(IsLoaded("libpangocairo") ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
