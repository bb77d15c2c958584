/*
 * Checks how a resource table built from a script turns texts into strings: what counts as a
 * reference, which variant of a text wins for a preference and a length limit, and how nested or
 * circular references end. IsTextReference and GetBestMatch are called as static functions,
 * without a table. The other tests compile a small script of their own with CompileScript, then
 * resolve keys through loadText or read the parsed GTextResource directly. No table is shared
 * between tests, but the log is, so the test that reads it compares counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "RcTestSupport.h"
#include "quor/TestLogFile.h"
#include "quor/resource/GTextResource.h"

namespace {

// Copies the result into a std::string so that EXPECT_EQ compares contents. The default maxLen of
// 0 means no length limit.
std::string Load(const GResourceTable& table, const char* text, int flags = LT_PREFER_TEXT, int maxLen = 0)
{
  return table.loadText(text, flags, maxLen).cstring();
}

// Returns a reference, so the candidates are static: one that GetBestMatch picks must outlive this
// call. The next call overwrites them, so use each result first. With eight empty fillers there
// are eleven candidates, as many as a text has fields: text, hint and alt1 to alt9.
const GString& Best(int maxLen, const char* s0, const char* s1 = "", const char* s2 = "")
{
  static GString a, b, c;
  a = s0;
  b = s1;
  c = s2;
  const GString& e = GString::Empty;
  return GResourceTable::GetBestMatch(maxLen, a, b, c, e, e, e, e, e, e, e, e);
}

}  // namespace

TEST(GResourceTableTest, IsTextReference)
{
  EXPECT_TRUE(GResourceTable::IsTextReference("%Txt_Copy"));
  EXPECT_TRUE(GResourceTable::IsTextReference("%a"));
  EXPECT_FALSE(GResourceTable::IsTextReference(""));
  EXPECT_FALSE(GResourceTable::IsTextReference("%"));
  // A doubled percent sign does not start a reference, even with a name after it.
  EXPECT_FALSE(GResourceTable::IsTextReference("%%a"));
  EXPECT_FALSE(GResourceTable::IsTextReference("Txt"));
}

TEST(GResourceTableTest, BestMatch)
{
  // The longest candidate within the limit wins: of lengths 4, 10 and 12 under a limit of 10, the
  // one of exactly 10.
  EXPECT_STREQ(Best(10, "abcd", "abcdefghij", "abcdefghijkl").cstring(), "abcdefghij");
  // When nothing fits, the shortest wins: 11 out of 12, 15 and 11.
  EXPECT_STREQ(Best(10, "abcdefghijkl", "abcdefghijklmno", "abcdefghijk").cstring(), "abcdefghijk");
  // An empty candidate counts as fitting, so it beats the one of 12 characters.
  EXPECT_STREQ(Best(10, "", "abcdefghijkl").cstring(), "");
  // A limit of 0 or below means unlimited, so the longest wins; among equals, the earlier argument
  // does.
  EXPECT_STREQ(Best(0, "ab", "abcd", "wxyz").cstring(), "abcd");
  EXPECT_STREQ(Best(-1, "abc", "xyz").cstring(), "abc");
  EXPECT_STREQ(Best(3, "abc", "ab").cstring(), "abc");
  EXPECT_STREQ(Best(3, "abcdef", "ab").cstring(), "ab");
  EXPECT_STREQ(Best(3, "a", "", "ab").cstring(), "ab");
}

TEST(GResourceTableTest, PlainTextsAndUnknownKeysComeBackUnchanged)
{
  aptr<GResourceTable> table = CompileScript("Known = text(\"k\")");
  EXPECT_EQ(Load(*table, "plain"), "plain");
  EXPECT_EQ(Load(*table, ""), "");
  // A failed lookup returns the whole input, percent sign included, so the missing key stays
  // visible.
  EXPECT_EQ(Load(*table, "%Unknown"), "%Unknown");
  EXPECT_EQ(Load(*table, "%%Known"), "%%Known");
  EXPECT_EQ(Load(*table, "%"), "%");
  EXPECT_EQ(Load(*table, "%Known"), "k");
  // Keys are case-sensitive.
  EXPECT_EQ(Load(*table, "%known"), "%known");
  EXPECT_EQ(Load(*table, nullptr), "");
}

TEST(GResourceTableTest, ReferencesResolveRecursively)
{
  aptr<GResourceTable> table = CompileScript("App = text(\"Tarvo\")\n"
                                             "Title = text(text=%App hint=\"The title\")\n"
                                             "Caption = text(text=%Title)\n");
  // Resolves in three steps: %Caption to %Title, %Title to %App, %App to the literal.
  EXPECT_EQ(Load(*table, "%Caption"), "Tarvo");
  EXPECT_EQ(Load(*table, "%Title", LT_PREFER_HINT), "The title");
}

TEST(GResourceTableTest, PreferencesAndRoom)
{
  aptr<GResourceTable> table = CompileScript("Copy = text(text=\"Copy\" alt1=\"C\")\n"
                                             "Empty = text(text=\"\" hint=\"\" alt2=\"Second\" alt3=\"Third one\")\n");
  EXPECT_EQ(Load(*table, "%Copy", LT_PREFER_ALTS, 3), "C");
  // A preferred TEXT is returned even when it exceeds the limit; only LT_CUT_TO_MAXLEN shortens
  // it.
  EXPECT_EQ(Load(*table, "%Copy", LT_PREFER_TEXT, 3), "Copy");
  EXPECT_EQ(Load(*table, "%Copy", LT_PREFER_TEXT | LT_CUT_TO_MAXLEN, 3), "Cop");
  EXPECT_EQ(Load(*table, "%Copy", LT_PREFER_ALT1), "C");
  // There is no ALT2, and the fallback is the other alternative, not the longer TEXT, although no
  // limit applies.
  EXPECT_EQ(Load(*table, "%Copy", LT_PREFER_ALT2, 0), "C");
  EXPECT_EQ(Load(*table, "%Copy", 0, 0), "Copy");
  EXPECT_EQ(Load(*table, "%Copy", 0, 1), "C");
  // An empty TEXT: the best of the others, with HINT as first choice.
  EXPECT_EQ(Load(*table, "%Empty", LT_PREFER_TEXT, 0), "Third one");
  EXPECT_EQ(Load(*table, "%Empty", LT_PREFER_TEXT, 6), "Second");
  // ALT1 is missing, so the best fit is taken: "Second" has exactly 6 characters, "Third one" has
  // 9.
  EXPECT_EQ(Load(*table, "%Empty", LT_PREFER_ALT1, 6), "Second");
  EXPECT_EQ(Load(*table, "%Empty", LT_PREFER_HINT | LT_PREFER_ALT3), "Third one");
}

TEST(GResourceTableTest, SelfReferenceEndsAtTheDepthLimit)
{
  aptr<GResourceTable> table = CompileScript("Loop = text(text=%Loop)\nA = text(text=%B)\nB = text(text=%A)\n");
  // At the limit the reference reached last is returned unresolved.
  EXPECT_EQ(Load(*table, "%Loop"), "%Loop");
  std::string a = Load(*table, "%A");
  // The two keys alternate, so which one is left depends on whether the number of levels is even
  // or odd. Either is accepted.
  EXPECT_TRUE(a == "%A" || a == "%B") << a;
}

// Every field of every text refers to the next text: without a bound on the
// whole resolution this costs about 11^32 lookups.
TEST(GResourceTableTest, LinkedReferencesResolveInBoundedTime)
{
  std::string script;
  // Forty texts make the chain longer than the 32 levels allowed. The last one, T39, refers to
  // T40, which is not defined.
  for (int i = 0; i < 40; i++) {
    std::string next = "%T" + std::to_string(i + 1);
    script += "T" + std::to_string(i) + " = text(text=" + next + " hint=" + next;
    for (int a = 1; a <= 9; a++)
      script += " alt" + std::to_string(a) + "=" + next;
    script += ")\n";
  }
  aptr<GResourceTable> table = CompileScript(script.c_str());
  auto start = std::chrono::steady_clock::now();
  for (int flags : {0, int(LT_PREFER_TEXT), int(LT_PREFER_ALTS), int(LT_PREFER_ALT2)})
    EXPECT_FALSE(table->loadText("%T0", flags, 5).isEmpty());
  auto elapsed = std::chrono::steady_clock::now() - start;
  // The two seconds cover all four resolutions together.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 2000);
}

// However many fields meet the limit, one resolution logs it once.
TEST(GResourceTableTest, DepthLimitIsLoggedOncePerResolution)
{
  REQUIRE_TEST_LOG_();
  aptr<GResourceTable> table = CompileScript("Knot = text(text=%Knot hint=%Knot alt1=%Knot alt2=%Knot)\n");
  // Matched letter by letter, so it has to change together with the logged message.
  const std::string line = "To many levels of nested text references. Max is 32.";
  // Earlier tests may have logged the same line, so only the difference counts.
  int before = TestLogFile::Count(TestLogFile::Text(), line);
  EXPECT_EQ(Load(*table, "%Knot", 0), "%Knot");
  EXPECT_EQ(TestLogFile::Count(TestLogFile::Text(), line), before + 1);
}

// Repeats both lookups on one table: anything left behind by a resolution that hit the limit would
// change a later answer.
TEST(GResourceTableTest, ResolutionLeavesTheTableAsItWas)
{
  aptr<GResourceTable> table = CompileScript("Loop = text(text=%Loop)\nOk = text(\"fine\")\n");
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(Load(*table, "%Loop"), "%Loop");
    EXPECT_EQ(Load(*table, "%Ok"), "fine");
  }
}

// ---- Text bodies -----------------------------------------------------------

TEST(GResourceTableTest, TextBodies)
{
  // The script covers adjacent strings that join, a first value without a name, fields with and
  // without commas, an unquoted value, and a leading %Name, which copies a text if it is defined
  // and stays literal if not.
  aptr<GResourceTable> table = CompileScript("Two = text(\"first \" \"second\")\n"
                                             "Hinted = text(\"t\", hint=\"long \" \"hint\", alt1=a alt9=\"nine\")\n"
                                             "%Shared = text(text=\"shared\" hint=\"h\" alt1=\"1\" alt4=\"4\")\n"
                                             "Copier = text(%Shared \"!\")\n"
                                             "Ref = text(%Other \" tail\")\n");
  GTextResource* two = table->getTextResource("Two");
  ASSERT_NE(two, nullptr);
  EXPECT_STREQ(two->getText().cstring(), "first second");
  GTextResource* hinted = table->getTextResource("Hinted");
  EXPECT_STREQ(hinted->getHint().cstring(), "long hint");
  EXPECT_STREQ(hinted->getAlt(1).cstring(), "a");
  EXPECT_STREQ(hinted->getAlt(9).cstring(), "nine");
  GTextResource* copier = table->getTextResource("Copier");
  // The copied text is extended by the string after it: "shared" and "!".
  EXPECT_STREQ(copier->getText().cstring(), "shared!");
  EXPECT_STREQ(copier->getHint().cstring(), "h");
  EXPECT_STREQ(copier->getAlt(1).cstring(), "1");
  // Of the alternatives, ALT1 is taken over but ALT4 is not.
  EXPECT_STREQ(copier->getAlt(4).cstring(), "");
  EXPECT_STREQ(table->getTextResource("Ref")->getText().cstring(), "%Other tail");
}
