// GString: construction, comparison, search, case, escapes, modification,
// concatenation and formatting.
//
// Index:
//   1. Shared constants, construction and hashing
//   2. Trimming and line ends
//   3. Comparison and equality
//   4. Search, substrings and tokens
//   5. Case and escapes
//   6. Appending, assignment and modification
//   7. Concatenation, formatting and conversions
#include "quor/primitives/GString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GVArgs.h"

namespace {

// Built by this unit's own start-up, which may run before the library's: the
// shared constants must already be there.
const GString builtAtStartup = GString::EOL + GString::ThreeDots + GString::WhiteSpaces;

// Takes the length from the string itself, so zero bytes inside survive; EXPECT_STREQ would stop
// comparing at the first one.
std::string Bytes(const GString& s)
{
  return std::string(s.cstring(), static_cast<size_t>(s.length()));
}

}  // namespace

TEST(GStringTest, SharedConstantsExistBeforeOtherStartupCode)
{
  EXPECT_EQ(Bytes(builtAtStartup), std::string("\r\n... \t\r\n"));
  EXPECT_TRUE(GString::Empty.isEmpty());
  // Having no buffer is a state of its own, distinct from having a buffer of length 0. Many tests
  // below pin which of the two an operation leaves behind.
  EXPECT_FALSE(GString::Empty.hasBuffer());
  EXPECT_STREQ(GString::Blank.cstring(), " ");
  EXPECT_STREQ(GString::EOL.cstring(), "\r\n");
  EXPECT_STREQ(GString::WhiteSpaces.cstring(), " \t\r\n");
  EXPECT_STREQ(GString::ThreeDots.cstring(), "...");
}

TEST(GStringTest, ConstructorsSizeTheBufferExactly)
{
  GString none;
  EXPECT_FALSE(none.hasBuffer());
  EXPECT_STREQ(none.cstring(), "");

  GString fromEmptyText("");
  EXPECT_FALSE(fromEmptyText.hasBuffer());

  GString text("abc");
  EXPECT_EQ(text.length(), 3);
  EXPECT_EQ(text.getCapacity(), 3);

  // An int argument reserves capacity and is not turned into text. A negative size leaves the
  // string without a buffer.
  GString reserved(10);
  EXPECT_TRUE(reserved.hasBuffer());
  EXPECT_EQ(reserved.length(), 0);
  EXPECT_EQ(reserved.getCapacity(), 10);
  EXPECT_FALSE(GString(-5).hasBuffer());

  // The character constructor counts '\0' as real content, whereas assigning '\0' empties a
  // string.
  GString zero('\0');
  EXPECT_EQ(zero.length(), 1);
  EXPECT_EQ(zero.getCapacity(), 1);

  // A copy is sized by the length 2, not by the source's capacity of 100. For the same reason, a
  // source that is empty but has a buffer yields a copy without one.
  GString big(100);
  big += "xy";
  GString copy(big);
  EXPECT_EQ(copy.getCapacity(), 2);
  GString emptyWithBuffer(10);
  GString copyOfEmpty(emptyWithBuffer);
  EXPECT_FALSE(copyOfEmpty.hasBuffer());
}

TEST(GStringTest, SubstringConstructorClampsItsRange)
{
  GString abc("abc");
  // The arguments are start and count. A start of -3 becomes 0 without shortening the count, so
  // two characters still come out; a count of -1 means up to the end.
  EXPECT_STREQ(GString(abc, 10, 2).cstring(), "");
  EXPECT_STREQ(GString(abc, -3, 2).cstring(), "ab");
  EXPECT_STREQ(GString(abc, 1, -1).cstring(), "bc");
  EXPECT_STREQ(GString(abc, 1, 99).cstring(), "bc");
  GString part(abc, 1, 1);
  EXPECT_STREQ(part.cstring(), "b");
  EXPECT_EQ(part.getCapacity(), 1);
  EXPECT_STREQ(GString(GString(), 0, 2).cstring(), "");
}

TEST(GStringTest, HashIsCachedAndFollowsChanges)
{
  GString abc("ABC");
  // 65 * 961 + 66 * 31 + 67 = 64578. The second call must give the same value from the cache.
  EXPECT_EQ(abc.hashCode(), 64578);
  EXPECT_EQ(abc.hashCode(), 64578);
  EXPECT_EQ(GString().hashCode(), 0);
  // The append comes after the hash was cached, so a stale cache would still answer 64578 instead
  // of 2001986. The setCharAt below checks the same for a change that keeps the length.
  abc += 'D';
  EXPECT_EQ(abc.hashCode(), 64578 * 31 + 'D');
  abc.setCharAt(0, 'a');
  EXPECT_NE(abc.hashCode(), 64578 * 31 + 'D');
  // Bytes count as unsigned, and the arithmetic wraps in 32 bits.
  EXPECT_EQ(GString("\xff").hashCode(), 255);
  GString longText("abcdefghijklmnopqrstuvwxyz");
  // Twenty-six letters overflow 32 bits. The sum is kept unsigned because unsigned arithmetic
  // wraps, while signed overflow is undefined in C++.
  unsigned int h = 0;
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz"))
    h = 31u * h + static_cast<unsigned char>(c);
  EXPECT_EQ(longText.hashCode(), static_cast<int>(h));
}

TEST(GStringTest, TrimModes)
{
  struct Case {
    char mode;
    const char* text;
    const char* expected;
  };
  // Squeezing keeps the first character of an inner run: "a \t\r b" keeps the blank, and "a\t \tb"
  // keeps the tab. TrimEnds leaves inner runs alone, and TrimAll removes them entirely.
  const Case cases[] = {
      {GString::TrimEnds, " \t a  b \r\n", "a  b"},
      {GString::TrimEndsSqueeze, " \t a  b \r\n", "a b"},
      {GString::TrimAll, " \t a  b \r\n", "ab"},
      {GString::TrimEnds, " \t\r\n", ""},
      {GString::TrimEndsSqueeze, "a \t\r b", "a b"},
      {GString::TrimEndsSqueeze, "a\t \tb", "a\tb"},
      {GString::TrimEnds, "ab", "ab"},
  };
  for (const Case& c : cases) {
    GString s(c.text);
    s.trim(c.mode, GString::WhiteSpaces);
    EXPECT_STREQ(s.cstring(), c.expected) << "mode " << int(c.mode) << " on '" << c.text << "'";
  }
  GString custom("xxaxbxx");
  EXPECT_STREQ(custom.trim(GString::TrimEnds, "x").cstring(), "axb");
  GString none;
  // Trimming a string without a buffer must not allocate one.
  none.trim();
  EXPECT_FALSE(none.hasBuffer());
}

TEST(GStringTest, TrimWithUnknownModeThrowsAndKeepsTheText)
{
  GString s(" a ");
  try {
    s.trim(3);
    FAIL() << "no exception";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "Unknown trim type: 3");
  }
  EXPECT_STREQ(s.cstring(), " a ");
  try {
    // The message shows the mode as an unsigned byte, so -1 reads 255 whether or not the
    // platform's char is signed.
    s.trim(static_cast<char>(-1));
    FAIL() << "no exception";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_STREQ(e.getMessage().cstring(), "Unknown trim type: 255");
  }
}

TEST(GStringTest, LineEndsAreStrippedAndNormalised)
{
  struct Case {
    const char* text;
    const char* stripped;
    int count;
  };
  // "\r\n" counts as one line end, but "\n\r" counts as two. So "\n\r\n\r" splits into \n, \r\n
  // and \r, which makes 3.
  const Case cases[] = {
      {"x\r\n\n", "x", 2}, {"\r\n", "", 1}, {"a\n\r", "a", 2}, {"", "", 0}, {"a", "a", 0}, {"\n\r\n\r", "", 3},
  };
  for (const Case& c : cases) {
    GString s(c.text);
    EXPECT_EQ(s.stripTrailingLinefeeds(), c.count) << c.text;
    EXPECT_STREQ(s.cstring(), c.stripped);
  }
  // Each trailing line end becomes "\r\n" and their number is kept. A text without one gets none
  // added.
  GString n("x\n\n");
  EXPECT_EQ(n.normalizeTrailingLinefeeds(), 2);
  EXPECT_STREQ(n.cstring(), "x\r\n\r\n");
  GString plain("x");
  EXPECT_EQ(plain.normalizeTrailingLinefeeds(), 0);
  EXPECT_STREQ(plain.cstring(), "x");
  // The run reads as a lone \r followed by the pair \r\n, hence two line ends.
  GString mixed("y\r\r\n");
  EXPECT_EQ(mixed.normalizeTrailingLinefeeds(), 2);
  EXPECT_STREQ(mixed.cstring(), "y\r\n\r\n");
}

TEST(GStringTest, EndsWith)
{
  GString abc("abc");
  // A '\0' matches the terminator rather than content, so it also holds for the string without a
  // buffer below.
  EXPECT_TRUE(abc.endsWith('\0'));
  EXPECT_TRUE(abc.endsWith('c'));
  EXPECT_FALSE(abc.endsWith('C'));
  EXPECT_TRUE(abc.endsWith('C', true));
  // clear() keeps the buffer, so this covers length 0 with a buffer, and the next check covers no
  // buffer at all.
  GString cleared("a");
  cleared.clear();
  EXPECT_TRUE(cleared.hasBuffer());
  EXPECT_FALSE(cleared.endsWith('a'));
  EXPECT_FALSE(GString().endsWith('a'));
  EXPECT_TRUE(GString().endsWith('\0'));

  EXPECT_TRUE(abc.endsWith(""));
  EXPECT_TRUE(abc.endsWith("bc"));
  EXPECT_TRUE(abc.endsWith("BC", true));
  EXPECT_FALSE(abc.endsWith("BC"));
  // The suffix is longer than the text, so there is no valid start position to compare from.
  EXPECT_FALSE(abc.endsWith("xabc"));
  EXPECT_FALSE(GString().endsWith("a"));
  EXPECT_TRUE(abc.endsWith(GString()));
  EXPECT_TRUE(abc.endsWith(GString("abc")));
  EXPECT_TRUE(GString("a\n").endsWithLinefeed());
  EXPECT_TRUE(GString("a\r").endsWithLinefeed());
  EXPECT_FALSE(GString("\na").endsWithLinefeed());
  EXPECT_FALSE(GString().endsWithLinefeed());
}

TEST(GStringTest, BeginsWithAndPrefixComparison)
{
  GString path("C:\\Dir");
  EXPECT_TRUE(path.beginsWith(""));
  EXPECT_TRUE(path.beginsWith("C:"));
  EXPECT_TRUE(path.beginsWith("c:\\d", true));
  EXPECT_FALSE(path.beginsWith("c:"));
  EXPECT_FALSE(path.beginsWith("C:\\Dir\\x"));
  EXPECT_FALSE(GString().beginsWith("a"));
  EXPECT_TRUE(GString().beginsWith(""));
  EXPECT_TRUE(path.beginsWith(GString()));

  // The texts differ from the fifth character on, beyond the four compared. A count of 0 compares
  // nothing and therefore succeeds.
  EXPECT_TRUE(path.equalsIgnoreCaseNum("c:\\dXX", 4));
  EXPECT_FALSE(path.equalsIgnoreCaseNum("c:\\x", 4));
  EXPECT_TRUE(path.equalsIgnoreCaseNum("zzz", 0));
  // A side that ends before the count is reached makes the result false, even when both texts are
  // empty.
  EXPECT_FALSE(GString().equalsIgnoreCaseNum("", 1));
  EXPECT_FALSE(path.equalsIgnoreCaseNum(GString("c:"), 4));
  EXPECT_TRUE(path.equalsIgnoreCaseNum(GString("c:\\diR"), 6));
}

TEST(GStringTest, CompareTellsNoBufferFromEmptyBuffer)
{
  GString none;
  GString empty(10);
  // compare() orders a missing buffer before an empty one, while equals() treats them as the same.
  // A nonzero compare() therefore does not prove that equals() is false.
  EXPECT_EQ(none.compare(empty), -1);
  EXPECT_EQ(empty.compare(none), 1);
  EXPECT_EQ(none.compare(GString()), 0);
  EXPECT_EQ(none.compareIgnoreCase(empty), -1);
  EXPECT_TRUE(none.equals(empty));
  EXPECT_TRUE(none.equalsIgnoreCase(empty));
  EXPECT_TRUE(none == "");
  EXPECT_FALSE(none != "");
}

TEST(GStringTest, CompareUsesUnsignedBytesAndLowerCaseForms)
{
  EXPECT_LT(GString("a").compare(GString("b")), 0);
  // As unsigned bytes, 128 - 97 = 31. With signed chars the first byte would be -128 and the sign
  // of the result would flip.
  EXPECT_EQ(GString("\x80").compare(GString("a")), 0x80 - 'a');
  EXPECT_GT(GString("ab").compare(GString("a")), 0);
  // Ignoring case compares lower-case forms, so '_' sorts before the letters.
  EXPECT_GT(GString("_").compare(GString("A")), 0);
  // '_' is 95, 'A' is 65 and 'a' is 97. The plain comparison puts '_' after 'A', and folding to
  // lower case puts it before.
  EXPECT_LT(GString("_").compareIgnoreCase(GString("A")), 0);
  EXPECT_EQ(GString("HeLLo").compareIgnoreCase(GString("hello")), 0);
  EXPECT_EQ(GString("HeLLo").compare(GString("hello"), true), 0);
  EXPECT_NE(GString("HeLLo").compare(GString("hello"), false), 0);
  // Only ASCII letters have a case.
  EXPECT_NE(GString("\xe4").compareIgnoreCase(GString("\xc4")), 0);
  // These bytes differ by 0x20, just as 'a' and 'A' do, so folding that bit without a check for
  // ASCII letters would make them equal.
  EXPECT_FALSE(GString("\xe4").equalsIgnoreCase("\xc4"));
}

TEST(GStringTest, EqualsWithObjects)
{
  GString a("abc");
  GObject plain;
  // The cast selects the overload for GObject, which has to find out that the argument is a
  // string.
  EXPECT_TRUE(a.equals(static_cast<const GObject&>(GString("abc"))));
  EXPECT_FALSE(a.equals(plain));
  // An object that is not a string gives a fixed 1, so this result says nothing about order.
  EXPECT_EQ(a.compareObj(plain), 1);
  EXPECT_EQ(a.compareObj(GString("abc")), 0);
  EXPECT_TRUE(a.equals(GString("ABC"), true));
  EXPECT_FALSE(a.equals(GString("ABC"), false));
  EXPECT_FALSE(a.equalsIgnoreCase(GString("ab")));
  EXPECT_TRUE(a == GString("abc"));
  EXPECT_TRUE(a != "abd");
}

TEST(GStringTest, ZeroBytesInsideCount)
{
  GString zero('\0');
  EXPECT_EQ(zero.length(), 1);
  EXPECT_FALSE(zero.isEmpty());
  GString a("a");
  a.append('\0');
  a += 'b';
  EXPECT_EQ(a.length(), 3);
  EXPECT_EQ(Bytes(a), std::string("a\0b", 3));
  GString other("a");
  other.append('\0');
  other += 'c';
  // The two strings differ only behind the zero byte, so a comparison that stopped there would
  // call them equal.
  EXPECT_FALSE(a.equals(other));
  EXPECT_TRUE(a.equals(GString(a)));
  EXPECT_EQ(a.indexOf('b'), 2);
  // Finds the zero byte stored inside the text, not the terminator at position 3.
  EXPECT_EQ(a.indexOf('\0'), 1);
  // C-string operations stop at the first zero byte.
  EXPECT_TRUE(a.equals("a"));
  GString copy(a);
  copy.toUpperCase();
  EXPECT_EQ(Bytes(copy), std::string("A\0b", 3));
}

TEST(GStringTest, IndexOf)
{
  GString abc("abc");
  // An empty search text matches at the start position as long as that lies before the end: 0 is
  // found, but 3 in a text of length 3 is not.
  EXPECT_EQ(abc.indexOf("", 0), 0);
  EXPECT_EQ(abc.indexOf("", 3), -1);
  // A negative start searches from the beginning, and the result is still counted from position 0.
  EXPECT_EQ(abc.indexOf('c', -5), 2);
  EXPECT_EQ(abc.indexOf("bc", -1), 1);
  EXPECT_EQ(abc.indexOf("bc", 2), -1);
  EXPECT_EQ(abc.indexOf(GString("c"), 1), 2);
  EXPECT_EQ(abc.indexOf(GString(), 1), 1);
  EXPECT_EQ(abc.indexOf('a', 1), -1);
  EXPECT_EQ(abc.indexOf('c', 3), -1);
  // Without a buffer, an empty search text gives -1 from start 0 but 0 from start -1. Callers can
  // see both answers, so keep them apart.
  EXPECT_EQ(GString().indexOf("", 0), -1);
  EXPECT_EQ(GString().indexOf("", -1), 0);
  EXPECT_EQ(GString().indexOf('a'), -1);
  GString path("a/b\\c");
  EXPECT_EQ(path.indexOfEither('\\', '/'), 1);
  EXPECT_EQ(path.indexOfEither('\\', '/', 2), 3);
  EXPECT_EQ(path.indexOfEither('x', 'y'), -1);
  EXPECT_EQ(GString("abca").lastIndexOf('a'), 3);
  EXPECT_EQ(GString().lastIndexOf('a'), -1);
  EXPECT_TRUE(abc.contains('b'));
  EXPECT_FALSE(abc.contains('d'));
  EXPECT_TRUE(GString("a\tb").containsWhiteSpace());
  // The vertical tab counts as white space here, although GString::WhiteSpaces does not contain
  // it.
  EXPECT_TRUE(GString("a\vb").containsWhiteSpace());
  // The literal is split because a 'b' straight after \xa0 would be read as another hex digit.
  EXPECT_FALSE(GString("a\xa0"
                       "b")
                   .containsWhiteSpace());
}

TEST(GStringTest, Substring)
{
  GString hello("hello");
  // The second argument is an end position, exclusive, unlike the count taken by the substring
  // constructor. So (3, 1) is empty, and (-2, 2) gives the characters at 0 and 1.
  EXPECT_STREQ(hello.substring(2, 100).cstring(), "llo");
  EXPECT_STREQ(hello.substring(3, 1).cstring(), "");
  EXPECT_STREQ(hello.substring(-2, 2).cstring(), "he");
  EXPECT_STREQ(hello.substring(1).cstring(), "ello");
  EXPECT_STREQ(hello.substring(5).cstring(), "");
}

TEST(GStringTest, IndexedTokensSkipEmptyOnes)
{
  GString s(",,a;;b,c");
  // Leading and repeated separators produce no tokens, so 'a', 'b' and 'c' have the indexes 0, 1
  // and 2. An index outside that range gives an empty string, not an exception.
  EXPECT_STREQ(s.getIndexedToken(0, ",;").cstring(), "a");
  EXPECT_STREQ(s.getIndexedToken(1, ",;").cstring(), "b");
  EXPECT_STREQ(s.getIndexedToken(2, ",;").cstring(), "c");
  EXPECT_STREQ(s.getIndexedToken(3, ",;").cstring(), "");
  EXPECT_STREQ(s.getIndexedToken(-1, ",;").cstring(), "");
  EXPECT_STREQ(GString().getIndexedToken(0, ",").cstring(), "");
  // With no separators the whole text is token 0.
  EXPECT_STREQ(GString("a b").getIndexedToken(0, "").cstring(), "a b");
}

TEST(GStringTest, SubscriptChecksItsRange)
{
  GString abc("abc");
  EXPECT_EQ(abc[0], 'a');
  // The position equal to the length is valid and reads the terminator; the next one throws. A
  // string without a buffer follows the same rule at position 0.
  EXPECT_EQ(abc[3], '\0');
  EXPECT_THROW(abc[4], GArrayIndexOutOfBoundsException);
  EXPECT_THROW(abc[-1], GArrayIndexOutOfBoundsException);
  EXPECT_EQ(GString()[0], '\0');
  EXPECT_EQ(GString().charAt(0), '\0');
  EXPECT_EQ(abc.firstChar(), 'a');
  EXPECT_EQ(abc.lastChar(), 'c');
  EXPECT_EQ(GString().firstChar(), '\0');
  EXPECT_EQ(GString().lastChar(), '\0');
}

TEST(GStringTest, MixedCase)
{
  struct Case {
    const char* text;
    bool mixed;
  };
  // Mixed means that both an upper-case and a lower-case ASCII letter occur, so "A1B" is not
  // mixed. In the last entry the high bytes do not count as letters, leaving just the 'a'.
  const Case cases[] = {{"ABC", false},
                        {"abc", false},
                        {"123", false},
                        {"A1B", false},
                        {"aBc", true},
                        {"1aB", true},
                        {"", false},
                        {"\xe4"
                         "a\xc4",
                         false}};
  for (const Case& c : cases)
    EXPECT_EQ(GString(c.text).isMixedCase(), c.mixed) << c.text;
}

TEST(GStringTest, CaseConversionIsAsciiOnly)
{
  GString s("aZ\xe4\xc4_9");
  s.toUpperCase();
  EXPECT_STREQ(s.cstring(), "AZ\xe4\xc4_9");
  s.toLowerCase();
  EXPECT_STREQ(s.cstring(), "az\xe4\xc4_9");
  GString r("abc");
  EXPECT_STREQ(r.reverse().cstring(), "cba");
  GString none;
  // Both calls must cope with a missing buffer and return the string itself, so the chain goes on
  // without allocating.
  none.toUpperCase().reverse();
  EXPECT_FALSE(none.hasBuffer());
}

TEST(GStringTest, EscapeRoundTripOfControlAndHighBytes)
{
  const std::string raw = std::string("Test1") + "\b\n\r\t\\\"" + "\x01" + "\x80" + "Test2";
  GString text;
  text.append(raw.data(), static_cast<int>(raw.size()));
  GString escaped = GString::MakeEscapedString(text, '"');
  // Two quotes, ten plain letters and digits, six two-character escapes and two four-character
  // octal escapes: 2 + 10 + 12 + 8 = 32.
  EXPECT_EQ(escaped.length(), 32);
  EXPECT_STREQ(escaped.cstring(), "\"Test1\\b\\n\\r\\t\\\\\\\"\\001\\200Test2\"");
  GString back = GString::MakeUnescapedString(escaped, true);
  EXPECT_EQ(Bytes(back), raw);
}

TEST(GStringTest, EscapeQuotesOnlyTheDoubleQuote)
{
  GString text("a'\"");
  text.append('\0');
  // The given quote character just surrounds the text: the inner ' stays bare, while " is escaped
  // even here. A zero byte becomes the short \0, whereas other control bytes take three octal
  // digits.
  EXPECT_STREQ(GString::MakeEscapedString(text, '\'').cstring(), "'a'\\\"\\0'");
  // A quote character of '\0' means no surrounding quotes. Byte 0x7f passes unchanged, and 0x1f
  // becomes octal 037.
  EXPECT_STREQ(GString::MakeEscapedString(GString("x\x7f\x1f"), '\0').cstring(), "x\x7f\\037");
  EXPECT_STREQ(GString::MakeEscapedString(GString("\xff"), '\0').cstring(), "\\377");
}

TEST(GStringTest, UnescapeOfAnUnquotedText)
{
  EXPECT_STREQ(GString::MakeUnescapedString(GString("a\\tb c"), false).cstring(), "a\tb c");
  // Octal 101 is 65, the letter 'A'. An unknown escape such as \q just loses its backslash.
  EXPECT_STREQ(GString::MakeUnescapedString(GString("\\101\\q"), false).cstring(), "Aq");
  // With isQuoted the first token of the text is taken.
  EXPECT_STREQ(GString::MakeUnescapedString(GString("  \"x y\" z"), true).cstring(), "x y");
  EXPECT_STREQ(GString::MakeUnescapedString(GString(), false).cstring(), "");
}

TEST(GStringTest, SelfAppendAndSelfInsertWorkOnACopy)
{
  GString s("abc");
  // Source and target are the same object, so growing the buffer must not invalidate the text
  // still to be read.
  s += s;
  EXPECT_STREQ(s.cstring(), "abcabc");
  GString t("xyz");
  t += t.cstring() + 1;  // the buffer moves while its own text is appended
  EXPECT_STREQ(t.cstring(), "xyzyz");
  GString u("12");
  // The old "12" goes in after its own first character: "1" + "12" + "2".
  u.insert(u, 1);
  EXPECT_STREQ(u.cstring(), "1122");
  GString v("ab");
  // The source is the tail of the target's own buffer, so the copied ranges overlap.
  v = v.cstring() + 1;
  EXPECT_STREQ(v.cstring(), "b");
  const GString& alias = v;
  v = alias;
  EXPECT_STREQ(v.cstring(), "b");
}

TEST(GStringTest, AppendingCharactersGrowsByAThird)
{
  GString s;
  std::vector<int> capacities;
  for (int i = 0; i < 11; i++) {
    s += 'x';
    capacities.push_back(s.getCapacity());
  }
  // A full buffer grows to the needed length plus a third of the old capacity, rounded down: 3
  // becomes 4 + 1 = 5, and 7 becomes 8 + 2 = 10.
  const std::vector<int> expected = {1, 2, 3, 5, 5, 7, 7, 10, 10, 10, 14};
  EXPECT_EQ(capacities, expected);
  EXPECT_EQ(s.length(), 11);
}

TEST(GStringTest, AppendingBlocksGrowsThroughEnsureCapacity)
{
  GString s("abcdef");  // capacity 6
  s += "gh";            // needs 8: 8 + 6 / 3
  EXPECT_EQ(s.getCapacity(), 10);
  // A request below the current capacity never shrinks the buffer.
  s.ensureCapacity(5);
  EXPECT_EQ(s.getCapacity(), 10);
  s.append('-', 3);
  EXPECT_STREQ(s.cstring(), "abcdefgh---");
  s.append('-', 0);
  s.append("12345", 2);
  s.append("zz", 0);
  EXPECT_STREQ(s.cstring(), "abcdefgh---12");
}

TEST(GStringTest, AssignmentReusesABigEnoughBuffer)
{
  GString s(20);
  s = "abc";
  EXPECT_EQ(s.getCapacity(), 20);
  // The text has 30 characters. Assignment sizes a new buffer exactly, without the extra third
  // that appending adds.
  s = GString("a much longer text than twenty");
  EXPECT_EQ(s.getCapacity(), 30);
  // Assigning an empty string sets the length to 0 but keeps the buffer for reuse.
  s = GString();
  EXPECT_TRUE(s.isEmpty());
  EXPECT_TRUE(s.hasBuffer());
  s = 'q';
  EXPECT_STREQ(s.cstring(), "q");
  s = '\0';
  EXPECT_TRUE(s.isEmpty());
  // Assigning an int writes its decimal digits, while constructing from an int reserves capacity.
  s = -123;
  EXPECT_STREQ(s.cstring(), "-123");
  // Assigning through the base reference must still replace the text, so the assignment depends on
  // the dynamic type.
  GObject& asObject = s;
  asObject = GString("obj");
  EXPECT_STREQ(s.cstring(), "obj");
}

TEST(GStringTest, ModificationsAndTheirRangeErrors)
{
  GString s("abc");
  // An insert may go at the end, so 3 is valid and 4 is not. setCharAt and removeAt need an
  // existing character and therefore refuse 3 as well.
  EXPECT_THROW(s.insert('x', 4), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(s.insert('x', -1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(s.insert(GString("x"), 4), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(s.setCharAt(3, 'x'), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(s.removeAt(3), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(s.removeAt(-1), GArrayIndexOutOfBoundsException);
  // A refused call must leave the text untouched.
  EXPECT_STREQ(s.cstring(), "abc");

  // Each position refers to the text as the previous call left it: "abcx", then "yabcx", then
  // "ya--bcx".
  s.insert('x', 3).insert('y', 0).insert(GString("--"), 2);
  EXPECT_STREQ(s.cstring(), "ya--bcx");
  s.insert(GString(), 7);
  // The first three removals give "a--bcx", "abcx" and "abc", with the count of 100 cut at the
  // end. The last three have a start out of range or a count of 0 and do nothing, where removeAt
  // would throw.
  s.removeAt(0).remove(1, 2).remove(3, 100).remove(-1, 1).remove(9, 1).remove(0, 0);
  EXPECT_STREQ(s.cstring(), "abc");
  s.setCharAt(1, 'B').removeFirstChar().removeLastChar();
  EXPECT_STREQ(s.cstring(), "B");
  GString empty;
  empty.removeFirstChar().removeLastChar().cutTailFrom(0);
  EXPECT_FALSE(empty.hasBuffer());

  GString t("abcdef");
  // Cutting at the length or at a negative position changes nothing.
  t.cutTailFrom(6).cutTailFrom(-1);
  EXPECT_STREQ(t.cstring(), "abcdef");
  t.cutTailFrom(2);
  EXPECT_STREQ(t.cstring(), "ab");
}

TEST(GStringTest, ReplaceAll)
{
  GString name("a\\b\"c:d*e?f/g\nh");
  // The first argument is a set of characters, each replaced on its own, not a sequence to find.
  name.replaceAll("\\\"\n\r\t:*?/", '!');
  EXPECT_STREQ(name.cstring(), "a!b!c!d!e!f!g!h");
  name.replaceAll('!', '.');
  EXPECT_STREQ(name.cstring(), "a.b.c.d.e.f.g.h");
}

TEST(GStringTest, ConcatenationSetsTheResultCapacity)
{
  GString ab("ab");
  GString r1 = ab + GString("cd");
  EXPECT_STREQ(r1.cstring(), "abcd");
  // The room left depends on the right operand: a string or a character gives an exact fit, while
  // C text and numbers leave spare capacity.
  EXPECT_EQ(r1.getCapacity(), 4);
  GString r2 = ab + "cd";
  EXPECT_STREQ(r2.cstring(), "abcd");
  EXPECT_EQ(r2.getCapacity(), 34);
  GString r3 = ab + 'c';
  EXPECT_EQ(r3.getCapacity(), 3);
  GString r4 = ab + -42;
  EXPECT_STREQ(r4.cstring(), "ab-42");
  EXPECT_EQ(r4.getCapacity(), 12);
  // This value is 2 to the power 40, so it must go through the 64-bit overload.
  GString r5 = ab + 1099511627776LL;
  EXPECT_STREQ(r5.cstring(), "ab1099511627776");
  EXPECT_STREQ(("x" + ab).cstring(), "xab");
  EXPECT_STREQ(ab.cstring(), "ab");
  GString n("n=");
  n += 7;
  n += -9000000000LL;
  EXPECT_STREQ(n.cstring(), "n=7-9000000000");
}

TEST(GStringTest, FormattingWithoutArgumentsCopiesUnchanged)
{
  // With no arguments the format is copied as it stands, so text holding percent signs is kept and
  // "%%" does not shrink to "%".
  GVArgs none;
  GString percent("100%", none);
  EXPECT_STREQ(percent.cstring(), "100%");
  EXPECT_EQ(percent.getCapacity(), 4);
  EXPECT_STREQ(GString("%%", none).cstring(), "%%");
  EXPECT_STREQ(GString("%d #1", none).cstring(), "%d #1");
  EXPECT_STREQ(GString(GString("%%"), none).cstring(), "%%");
  // Formatting an empty text leaves a buffer, unlike constructing from "".
  GString empty("", none);
  EXPECT_TRUE(empty.hasBuffer());
  EXPECT_TRUE(empty.isEmpty());
}

TEST(GStringTest, FormattingWithArgumentsRunsTheEngine)
{
  // A single argument, even an unused one, is enough to start the engine, which turns "%%" into
  // "%". The capacity comes from the format's length of 2, not from the result's.
  GString one("%%", GVArgs(5));
  EXPECT_STREQ(one.cstring(), "%");
  EXPECT_EQ(one.getCapacity(), 2 + 16);
  EXPECT_STREQ(GString(GString("n=%d"), GVArgs(42)).cstring(), "n=42");
}

TEST(GStringTest, ConversionsAndCopies)
{
  EXPECT_STREQ(GString::ValueOf(true).cstring(), "true");
  EXPECT_STREQ(GString::ValueOf(false).cstring(), "false");
  GString a("abc");
  GString copy = a.toString();
  copy += 'd';
  EXPECT_STREQ(a.cstring(), "abc");
}

// A move hands the buffer over without copying it and leaves the source an
// empty string that can be used again; a target whose buffer is big enough
// keeps it, as with a copy. Growth and sorting of a vector keep every text.
TEST(GStringTest, MovesHandTheBufferOverAndLeaveTheSourceEmpty)
{
  GString source("some text");
  // The address is kept to prove that the move hands over the same buffer; comparing texts could
  // not tell a move from a copy.
  const char* bytes = source.cstring();
  GString moved(std::move(source));
  EXPECT_EQ(moved.cstring(), bytes);
  EXPECT_STREQ(moved.cstring(), "some text");
  EXPECT_EQ(moved.getCapacity(), 9);
  EXPECT_FALSE(source.hasBuffer());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(source.length(), 0);
  source += "again";
  EXPECT_STREQ(source.cstring(), "again");

  // The target's capacity of 3 is too small for nine characters, so it takes over the source's
  // buffer.
  GString target("old");
  const int hash = moved.hashCode();
  target = std::move(moved);
  EXPECT_EQ(target.cstring(), bytes);
  EXPECT_EQ(target.hashCode(), hash);
  EXPECT_TRUE(moved.isEmpty());  // NOLINT(bugprone-use-after-move)
  // The source's cached hash must be reset with its text, or the emptied string would keep the old
  // value.
  EXPECT_EQ(moved.hashCode(), GString().hashCode());
  GString& self = target;
  // A self-move must not empty the string, although a move normally empties its source.
  target = std::move(self);
  EXPECT_STREQ(target.cstring(), "some text");

  GString roomy(40);
  const char* roomyBytes = roomy.cstring();
  // With room for 40 the target keeps its own buffer, so its address stays the same and the text
  // is copied in.
  roomy = std::move(target);
  EXPECT_EQ(roomy.cstring(), roomyBytes);
  EXPECT_EQ(roomy.getCapacity(), 40);
  EXPECT_STREQ(roomy.cstring(), "some text");
  GString emptyWithBuffer(10);
  GString fromEmpty(std::move(emptyWithBuffer));
  EXPECT_FALSE(fromEmpty.hasBuffer());

  // std::vector moves its elements when it grows only if the move cannot throw; otherwise it
  // copies a copyable type.
  static_assert(std::is_nothrow_move_constructible_v<GString>);
  static_assert(std::is_nothrow_move_assignable_v<GString>);
  std::vector<GString> texts;
  // Counting down from t199 makes the sort reorder the elements. The order is by text, so "t199"
  // comes before "t2" and "t99" is last.
  for (int i = 0; i < 200; i++)
    texts.push_back(GString("t%d", GVArgs(199 - i)));
  std::sort(texts.begin(), texts.end(), [](const GString& a, const GString& b) { return a.compare(b) < 0; });
  EXPECT_TRUE(
      std::is_sorted(texts.begin(), texts.end(), [](const GString& a, const GString& b) { return a.compare(b) < 0; }));
  EXPECT_STREQ(texts.front().cstring(), "t0");
  EXPECT_STREQ(texts.back().cstring(), "t99");
}
