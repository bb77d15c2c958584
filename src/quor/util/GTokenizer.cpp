/*
 * Cuts a character stream into words, separators and quoted strings, one for each getNextToken()
 * call. Characters pass through readChar(), and one that ends a token without belonging to it is
 * mostly pushed back for the next call. The single token member is refilled each time, so a
 * returned reference shows the new token after the next call. An empty unquoted token means the
 * end of the input or a failed read.
 */
#include "quor/util/GTokenizer.h"

#include <cstring>

#include "quor/exceptions/GIOException.h"
#include "quor/io/GInputStream.h"
#include "quor/primitives/GStringStream.h"
#include "quor/util/GLog.h"

const GString GTokenizer::DefaultSeparators(",;:/-+*=?!()[]{}<>%&|\\");

GTokenizer::GTokenizer(const GString& input, const GString& whiteSpace, const GString& separators, bool noEscapes)
    : GTokenizer(new GStringStream(input), true, whiteSpace, separators, noEscapes, false)
{}

GTokenizer::GTokenizer(const GString& input, const GString& separators, bool returnBlanks)
    : GTokenizer(new GStringStream(input), true, GString::Empty, separators, false, returnBlanks)
{}

GTokenizer::GTokenizer(const GString& input, bool returnBlanks)
    : GTokenizer(new GStringStream(input), true, GString::Empty, DefaultSeparators, false, returnBlanks)
{}

GTokenizer::GTokenizer(GInputStream* input, bool ownsInput, const GString& whiteSpace, const GString& separators,
                       bool noEscapes, bool returnBlanks)
    : returnBlanks(returnBlanks), ownedInput(ownsInput ? input : nullptr), input(input), whiteSpace(whiteSpace),
      separators(separators), multiCharSeparators(16, -3), noEscapes(noEscapes)
{}

GTokenizer::~GTokenizer() {}

void GTokenizer::setMultiCharSeparators(const GArray<GString>& list)
{
  multiCharSeparators.removeAll();
  for (int i = 0, n = list.getCount(); i < n; i++)
    multiCharSeparators.add(new GString(list.get(i)), true);
}

// Line and column move when a character first comes from the stream; taking back a pushed one must
// not count it twice.
int GTokenizer::readChar()
{
  if (pushBack != NoPushBack) {
    int c = pushBack;
    pushBack = NoPushBack;
    return c;
  }
  int c = input ? input->read() : -1;
  if (c < 0)
    return -1;
  if (c == '\n') {
    lineNr++;
    columnNr = 0;
  } else {
    columnNr++;
  }
  return c;
}

bool GTokenizer::isWhiteSpace(int c) const
{
  // With no set given, -1 falls under c <= 32, as control characters do; with a set it is tested
  // apart. Either way the end of the input ends a word as a blank does.
  if (whiteSpace.isEmpty())
    return c <= 32;
  if (c == -1)
    return true;
  // A zero byte is no member of any set: strchr would find the terminator.
  return c > 0 && std::memchr(whiteSpace.cstring(), c, whiteSpace.length()) != nullptr;
}

bool GTokenizer::isSeparator(int c) const
{
  return c > 0 && std::memchr(separators.cstring(), c, separators.length()) != nullptr;
}

bool GTokenizer::matchesMultiCharSeparator(int c, int d) const
{
  for (int i = 0, n = multiCharSeparators.getCount(); i < n; i++) {
    const GString& sep = multiCharSeparators.get(i);
    // Only entries of exactly two characters can match. The casts keep characters above 127
    // comparable where a plain char is signed.
    if (sep.length() == 2 && static_cast<unsigned char>(sep.charAt(0)) == c &&
        static_cast<unsigned char>(sep.charAt(1)) == d)
      return true;
  }
  return false;
}

const GToken& GTokenizer::getNextToken()
{
  token.reset();
  try {
    readNextToken();
  } catch (GIOException& e) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GTokenizer::getNextToken()", e.toString());
    token.reset();
  }
  return token;
}

const GAbstractToken& GTokenizer::getNextAbstractToken()
{
  return getNextToken();
}

void GTokenizer::readNextToken()
{
  GString& text = token.text;
  for (;;) {
    int c = readChar();

    if (isWhiteSpace(c)) {
      if (returnBlanks) {
        if (!text.isEmpty()) {
          unreadChar(c);
          return;
        }
        while (isWhiteSpace(c) && c != -1) {
          text += static_cast<char>(c);
          c = readChar();
        }
        unreadChar(c);
        return;
      }

      // Blanks are skipped; the white space that ends a word is consumed.
      if (!text.isEmpty())
        return;
      // The end counts as white space, so without the test inside, this loop would never stop. The
      // first other character falls through to the tests below.
      while (isWhiteSpace(c)) {
        if (c == -1)
          return;
        c = readChar();
      }
    }

    if (isSeparator(c)) {
      if (!text.isEmpty()) {
        unreadChar(c);
        return;
      }
      text += static_cast<char>(c);
      if (multiCharSeparators.isEmpty())
        return;
      // A pair is tried only after a first character that is itself a separator: with "<=" in the
      // list, "<=" is one token, while "<a" gives "<" and pushes the a back.
      int d = readChar();
      if (d != -1 && matchesMultiCharSeparator(c, d))
        text += static_cast<char>(d);
      else
        unreadChar(d);
      return;
    }

    // A quote also ends a word: ab"c d" gives ab, then the quoted c d on the next call.
    if (c == '"' || c == '\'') {
      if (!text.isEmpty())
        unreadChar(c);
      else
        readQuotedString(static_cast<char>(c));
      return;
    }

    text += static_cast<char>(c);
  }
}

void GTokenizer::readQuotedString(char quote)
{
  // Marked as quoted before the first read, so "" gives a token that is not empty. A string
  // without a closing quote ends with the input and keeps what was read.
  token.quoteChar = quote;
  token.quoted = true;
  GString& text = token.text;
  for (;;) {
    int c = readChar();
    if (c == static_cast<unsigned char>(escapeChar) && !noEscapes)
      readEscape();
    else if (c == -1 || c == static_cast<unsigned char>(quote))
      return;
    else
      text += static_cast<char>(c);
  }
}

void GTokenizer::readEscape()
{
  GString& text = token.text;
  int e = readChar();
  switch (e) {
  case -1:
    // The input ended right after the backslash: keep it rather than invent
    // a character, and let the string end.
    text += escapeChar;
    // Handed back so that the loop in readQuotedString() meets the end on its next read.
    unreadChar(-1);
    return;
  case 'b':
    text += '\b';
    return;
  case 'n':
    text += '\n';
    return;
  case 'r':
    text += '\r';
    return;
  case 't':
    text += '\t';
    return;
  default:
    break;
  }
  // Up to three octal digits make one byte: \101 gives 65, and \777 is 511, cut to 255. In \18 the
  // 8 is no octal digit and goes back as ordinary text.
  if (e >= '0' && e <= '7') {
    int value = e - '0';
    for (int digits = 1; digits < 3; digits++) {
      int d = readChar();
      if (d < '0' || d > '7') {
        unreadChar(d);
        break;
      }
      value = value * 8 + (d - '0');
    }
    text += static_cast<char>(value & 0xFF);
    return;
  }
  // A backslash, a double quote and every other character stand for themselves.
  text += static_cast<char>(e);
}
