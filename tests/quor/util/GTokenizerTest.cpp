/*
 * Checks a tokenizer that splits text or a byte stream into words, separators and quoted strings.
 * Most tests feed a table of inputs through readAll, which calls getNextToken until the empty
 * token that marks the end of input, and compare the collected copies with the expected list. The
 * helpers w and q build the expected unquoted and quoted tokens. Further tests look at single
 * tokens, at the line and column counters, and at streams that fail or deliver zero bytes.
 */
#include "quor/util/GTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/exceptions/GIOException.h"
#include "quor/io/GInputStream.h"

namespace {

// A copy of what a token held. It is needed because the tokenizer hands out a reference to one
// token object that the next call overwrites.
struct Tok {
  std::string text;
  bool quoted = false;
  char quote = '"';

  bool operator==(const Tok& t) const { return text == t.text && quoted == t.quoted && quote == t.quote; }
};

// Lets a failed comparison print readable tokens: a quoted b c appears as Q"[b c], an unquoted x
// as [x].
std::ostream& operator<<(std::ostream& os, const Tok& t)
{
  return os << (t.quoted ? "Q" : "") << (t.quoted ? std::string(1, t.quote) : "") << "[" << t.text << "]";
}

Tok w(const char* text)
{
  return Tok{text, false, '"'};
}

Tok q(const char* text, char quote = '"')
{
  return Tok{text, true, quote};
}

std::vector<Tok> readAll(GTokenizer& tokenizer)
{
  std::vector<Tok> result;
  // The limit turns a tokenizer that never reaches its end into a failed comparison instead of a
  // hanging test.
  for (int guard = 0; guard < 1000; guard++) {
    const GToken& t = tokenizer.getNextToken();
    // A quoted string without content does not count as empty, so it does not end the loop.
    if (t.isEmpty())
      break;
    // The length is passed along so that text with zero bytes is copied in full.
    result.push_back(Tok{std::string(t.getText().cstring(), t.getLength()), t.isQuoted(), t.getQuoteCharacter()});
  }
  return result;
}

GArray<GString> expressionOperators()
{
  GArray<GString> list(16, -3);
  // The list owns its strings through the true flag.
  for (const char* op : {"&&", "||", "==", "!=", "<=", ">="})
    list.add(new GString(op), true);
  return list;
}

// A stream over fixed bytes that may fail after them.
class ByteStream : public GInputStream
{
  std::vector<int> bytes;
  size_t pos = 0;
  bool failAtEnd;

public:
  ByteStream(std::vector<int> bytes, bool failAtEnd) : bytes(std::move(bytes)), failAtEnd(failAtEnd) {}
  virtual int read() override
  {
    if (pos < bytes.size())
      return bytes[pos++];
    // The bytes come first in either mode; only the read after the last one throws or reports the
    // end with -1.
    if (failAtEnd)
      gthrow_(GIOException("Device gone", 5));
    return -1;
  }
  using GInputStream::read;
};

}  // namespace

TEST(GTokenizerTest, DefaultSeparatorsAreTheTwentyTwoCharacters)
{
  const GString& seps = GTokenizer::DefaultSeparators;
  EXPECT_EQ(22, seps.length());
  EXPECT_STREQ(",;:/-+*=?!()[]{}<>%&|\\", seps.cstring());
  // The quote characters must stay out of the set, since a quote listed as a separator no longer
  // opens a string.
  EXPECT_EQ(-1, seps.indexOf('"'));
  EXPECT_EQ(-1, seps.indexOf('\''));
}

TEST(GTokenizerTest, DefaultSeparatorsSplitWordsAndSkipBlanks)
{
  // Blanks only divide tokens here, while each separator is a token of its own. Without a list of
  // longer operators, <= falls into two tokens.
  struct Case {
    const char* input;
    std::vector<Tok> expected;
  } cases[] = {
      {"a+b", {w("a"), w("+"), w("b")}},
      {"  x  ", {w("x")}},
      {"f(1,2)", {w("f"), w("("), w("1"), w(","), w("2"), w(")")}},
      {"a\\b", {w("a"), w("\\"), w("b")}},
      {"one two\tthree\r\nfour", {w("one"), w("two"), w("three"), w("four")}},
      {"", {}},
      {"   ", {}},
      {"<=", {w("<"), w("=")}},
  };
  for (const Case& c : cases) {
    GTokenizer tokenizer(c.input, false);
    EXPECT_EQ(c.expected, readAll(tokenizer)) << "input: " << c.input;
  }
}

TEST(GTokenizerTest, TwoCharacterOperatorsMatchOnlyWhenListed)
{
  // A pair is joined only if it is in the list: =< gives two tokens, and a single & or = at the
  // end of the input stands alone. In a==!=b the two operators are told apart without a blank
  // between them.
  struct Case {
    const char* input;
    std::vector<Tok> expected;
  } cases[] = {
      {"a<=b", {w("a"), w("<="), w("b")}},
      {"a<b", {w("a"), w("<"), w("b")}},
      {"a&&", {w("a"), w("&&")}},
      {"a&", {w("a"), w("&")}},
      {"a=", {w("a"), w("=")}},
      {"a==!=b", {w("a"), w("=="), w("!="), w("b")}},
      {"a=<b", {w("a"), w("="), w("<"), w("b")}},
      {"x<= y", {w("x"), w("<="), w("y")}},
  };
  for (const Case& c : cases) {
    GTokenizer tokenizer(c.input, "+-*/^%=!()[]<>&|~", false);
    tokenizer.setMultiCharSeparators(expressionOperators());
    EXPECT_EQ(c.expected, readAll(tokenizer)) << "input: " << c.input;
  }
}

TEST(GTokenizerTest, TwoCharacterOperatorNeedsItsFirstCharacterInTheSeparators)
{
  // The colon is no separator, so it is taken into the word x: before the = is seen, and the
  // listed := never gets a chance to match.
  GTokenizer tokenizer("x:=y", "=", false);
  GArray<GString> list(4, -3);
  list.add(new GString(":="), true);
  tokenizer.setMultiCharSeparators(list);
  EXPECT_EQ((std::vector<Tok>{w("x:"), w("="), w("y")}), readAll(tokenizer));
}

TEST(GTokenizerTest, MultiCharSeparatorsAreCopied)
{
  GTokenizer tokenizer("a<=b", "<=", false);
  {
    GArray<GString> list(4, -3);
    list.add(new GString("<="), true);
    tokenizer.setMultiCharSeparators(list);
  }
  // The list and its strings are gone by now, so a tokenizer that kept only a reference would read
  // freed memory.
  EXPECT_EQ((std::vector<Tok>{w("a"), w("<="), w("b")}), readAll(tokenizer));
}

TEST(GTokenizerTest, CommandLineModeKeepsQuotedBlanksAndBackslashes)
{
  struct Case {
    const char* input;
    std::vector<Tok> expected;
  } cases[] = {
      {"a \"b c\" d", {w("a"), q("b c"), w("d")}}, {"\"C:\\dir\\\" x", {q("C:\\dir\\"), w("x")}},
      {"\"a\\\"b\"", {q("a\\"), w("b"), q("")}},   {"x+y", {w("x+y")}},
      {"a \"\" b", {w("a"), q(""), w("b")}},
  };
  for (const Case& c : cases) {
    GTokenizer tokenizer(c.input, " \t\r\n", GString::Empty, true);
    EXPECT_EQ(c.expected, readAll(tokenizer)) << "input: " << c.input;
  }
}

TEST(GTokenizerTest, QuotesStartAndEndTokens)
{
  // A quote ends the word before it, and a closing quote ends the token even with no blank after
  // it. The other kind of quote, separators and blanks are plain text inside a string. A string
  // without a closing quote runs to the end of the input.
  struct Case {
    const char* input;
    std::vector<Tok> expected;
  } cases[] = {
      {"\"x\"y", {q("x"), w("y")}},
      {"ab\"c\"", {w("ab"), q("c")}},
      {"'say \"hi\"'", {q("say \"hi\"", '\'')}},
      {"\"it's\"", {q("it's")}},
      {"\"a+b c\"", {q("a+b c")}},
      {"\"unterminated", {q("unterminated")}},
      {"'x'\"y\"", {q("x", '\''), q("y")}},
  };
  for (const Case& c : cases) {
    GTokenizer tokenizer(c.input, false);
    EXPECT_EQ(c.expected, readAll(tokenizer)) << "input: " << c.input;
  }
}

TEST(GTokenizerTest, EmptyQuotedStringIsQuotedButNotEmpty)
{
  GTokenizer tokenizer("\"\"", false);
  const GToken& t = tokenizer.getNextToken();
  EXPECT_TRUE(t.isQuoted());
  EXPECT_EQ(0, t.getLength());
  // Empty means end of input, not length zero; otherwise an empty string in the text would look
  // like the end.
  EXPECT_FALSE(t.isEmpty());
  EXPECT_TRUE(tokenizer.getNextToken().isEmpty());
}

TEST(GTokenizerTest, EscapesInsideQuotes)
{
  // Octal escapes take up to three digits: \101 is 65, the letter A, and in \1012 the 2 is left as
  // text. \777 is 511 and keeps its low byte, 0xFF. A backslash before any other character without
  // a special meaning, such as 8 or q, gives that character. In the last row the input ends after
  // the backslash, which is kept.
  struct Case {
    const char* input;
    std::string expected;
  } cases[] = {
      {"\"\\n\"", "\n"},       {"\"\\r\\t\\b\"", "\r\t\b"},
      {"\"\\\\\"", "\\"},      {"\"a\\\"b\"", "a\"b"},
      {"\"\\101\"", "A"},      {"\"\\0x\"", std::string("\0x", 2)},
      {"\"\\8\"", "8"},        {"\"\\q\"", "q"},
      {"\"\\777\"", "\xFF"},   {"\"\\1012\"", "A2"},
      {"\"\\12\\7\"", "\n\a"}, {"\"\\'\"", "'"},
      {"'\\''", "'"},          {"\"\\7\"", "\a"},
      {"\"ab\\", "ab\\"},
  };
  for (const Case& c : cases) {
    GTokenizer tokenizer(c.input, false);
    const GToken& t = tokenizer.getNextToken();
    EXPECT_EQ(c.expected, std::string(t.getText().cstring(), t.getLength())) << "input: " << c.input;
    EXPECT_TRUE(t.isQuoted());
    EXPECT_TRUE(tokenizer.getNextToken().isEmpty()) << "input: " << c.input;
  }
}

TEST(GTokenizerTest, OctalEscapeEndedByAQuoteClosesTheString)
{
  // The quote is read while looking for a further octal digit. It must still close the string, or
  // the x would become part of it.
  GTokenizer tokenizer("\"\\1\" x", false);
  const GToken& t = tokenizer.getNextToken();
  EXPECT_EQ(std::string("\x01"), std::string(t.getText().cstring(), t.getLength()));
  EXPECT_STREQ("x", tokenizer.getNextToken().getText().cstring());
}

TEST(GTokenizerTest, ReturnBlanksModeReturnsRunsOfWhiteSpace)
{
  GTokenizer tokenizer("a  b", true);
  EXPECT_EQ((std::vector<Tok>{w("a"), w("  "), w("b")}), readAll(tokenizer));

  // A run of white space becomes one token, also at the start and at the end of the input.
  GTokenizer trailing(" x+ \t", true);
  EXPECT_EQ((std::vector<Tok>{w(" "), w("x"), w("+"), w(" \t")}), readAll(trailing));
}

TEST(GTokenizerTest, QuoteInTheSeparatorSetIsASeparator)
{
  GTokenizer tokenizer("a\"b\"", "\"", false);
  EXPECT_EQ((std::vector<Tok>{w("a"), w("\""), w("b"), w("\"")}), readAll(tokenizer));
}

TEST(GTokenizerTest, CountsLinesAndColumns)
{
  GTokenizer tokenizer("ab\ncd ef", false);
  EXPECT_EQ(0, tokenizer.getCurrentLineNr());
  EXPECT_EQ(0, tokenizer.getCurrentColumnNr());
  EXPECT_STREQ("ab", tokenizer.getNextToken().getText().cstring());
  EXPECT_EQ(1, tokenizer.getCurrentLineNr());
  EXPECT_EQ(0, tokenizer.getCurrentColumnNr());
  EXPECT_STREQ("cd", tokenizer.getNextToken().getText().cstring());
  EXPECT_EQ(1, tokenizer.getCurrentLineNr());
  // Two letters and the blank that ended cd have been read.
  EXPECT_EQ(3, tokenizer.getCurrentColumnNr());
  EXPECT_STREQ("ef", tokenizer.getNextToken().getText().cstring());
  EXPECT_TRUE(tokenizer.getNextToken().isEmpty());
  EXPECT_EQ(5, tokenizer.getCurrentColumnNr());
}

TEST(GTokenizerTest, EndOfInputRepeatsTheEmptyToken)
{
  GTokenizer tokenizer("x", false);
  EXPECT_STREQ("x", tokenizer.getNextToken().getText().cstring());
  for (int i = 0; i < 3; i++) {
    const GToken& t = tokenizer.getNextToken();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_FALSE(t.isQuoted());
  }
}

TEST(GTokenizerTest, TokenIsResetBetweenCalls)
{
  GTokenizer tokenizer("'a' b", false);
  const GToken& first = tokenizer.getNextToken();
  EXPECT_EQ('\'', first.getQuoteCharacter());
  const GToken& second = tokenizer.getNextToken();
  // Both references name the same object, so the quote character of the first token had to be
  // checked before the second call.
  EXPECT_EQ(&first, &second);
  EXPECT_FALSE(second.isQuoted());
  EXPECT_EQ('"', second.getQuoteCharacter());
  EXPECT_STREQ("b", second.getText().cstring());
}

TEST(GTokenizerTest, ReadErrorEndsTheScanWithAnEmptyToken)
{
  GTokenizer tokenizer(new ByteStream({'a', 'b'}, true), true, GString::Empty, GString::Empty, false, false);
  const GToken& t = tokenizer.getNextToken();
  // The exception does not reach the caller, and the characters a and b read before it are dropped
  // instead of coming back as a partial token.
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(0, t.getLength());
}

TEST(GTokenizerTest, ZeroByteReadAheadIsNotLost)
{
  // The zero byte ends the word a and has to be kept for the next call. A test for zero as
  // "nothing read ahead" would lose it; here it comes back as a token of length one.
  ByteStream stream({'a', 0, 'b'}, false);
  GTokenizer tokenizer(&stream, false, GString::Empty, GString::Empty, false, true);
  EXPECT_EQ((std::vector<Tok>{w("a"), Tok{std::string(1, '\0'), false, '"'}, w("b")}), readAll(tokenizer));
}

TEST(GTokenizerTest, AbstractInterfaceGivesTheSameTokens)
{
  GTokenizer tokenizer("1 + x", false);
  GAbstractTokenizer& abstract = tokenizer;
  const GAbstractToken& t = abstract.getNextAbstractToken();
  EXPECT_TRUE(t == GString("1"));
  EXPECT_TRUE(abstract.getNextAbstractToken() == GString("+"));
  // Each call moves on, so this one uses up the x and the next finds the end.
  EXPECT_TRUE(abstract.getNextAbstractToken() != GString("y"));
  EXPECT_TRUE(abstract.getNextAbstractToken().isEmpty());
}

TEST(GTokenizerTest, TokenFromTextQuotesOnlyWhenItHoldsWhiteSpace)
{
  GToken plain(GString("C:\\dir"));
  EXPECT_FALSE(plain.isQuoted());
  EXPECT_STREQ("C:\\dir", plain.getString(true).cstring());

  // The blank in the text sets the quoted flag. The quotes are not part of the text; getString
  // adds them only when asked with true.
  GToken spaced(GString("C:\\my dir"));
  EXPECT_TRUE(spaced.isQuoted());
  EXPECT_STREQ("\"C:\\my dir\"", spaced.getString(true).cstring());
  EXPECT_STREQ("C:\\my dir", spaced.getString(false).cstring());
  EXPECT_STREQ("C:\\my dir", spaced.toString().cstring());

  GToken empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_GE(empty.getText().getCapacity(), 128);
}
