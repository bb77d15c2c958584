#ifndef GTOKENIZER_H
#define GTOKENIZER_H

#include <memory>

#include "quor/primitives/GString.h"
#include "quor/util/GAbstractTokenizer.h"
#include "quor/util/GArray.h"
#include "quor/util/GToken.h"

class GInputStream;

// The library's general lexer: words separated by white space, one- and
// two-character separator tokens, and quoted strings with C-style escapes.
//
// Rules that callers rely on:
// - An empty white-space set means every code up to 32, and the end, is white space.
// - A separator character is tested before the quotes, so a quote in the
//   separator set is a separator.
// - Inside double or single quotes white space and separators are ordinary;
//   unless escapes are off, a backslash introduces \b \n \r \t \\ \" or an
//   octal escape of up to three digits (taken modulo 256); before any other
//   character it stands for that character. A quoted string that the input
//   ends early ends there with what was read.
// - At the end of the input getNextToken returns an empty, unquoted token, and
//   keeps returning it.
class GTokenizer : public GAbstractTokenizer
{
public:
  // The 21 characters ,;:/-+*=?!()[]{}<>%&| followed by a backslash.
  static const GString DefaultSeparators;

private:
  // No character waiting; -1 is a legal pushed-back value (the end).
  static constexpr int NoPushBack = -2;

  int pushBack = NoPushBack;
  bool returnBlanks;
  std::unique_ptr<GInputStream> ownedInput;
  GInputStream* input;
  GToken token;
  GString whiteSpace;
  GString separators;
  int lineNr = 0;
  int columnNr = 0;
  GArray<GString> multiCharSeparators;
  bool noEscapes;
  char escapeChar = '\\';

public:
  // Blanks are skipped.
  GTokenizer(const GString& input, const GString& whiteSpace, const GString& separators, bool noEscapes);
  // Codes up to 32 are white space; escapes are on.
  GTokenizer(const GString& input, const GString& separators, bool returnBlanks);
  // DefaultSeparators; codes up to 32 are white space; escapes are on.
  GTokenizer(const GString& input, bool returnBlanks);
  // Reads from a stream; the tokenizer deletes it when it owns it.
  GTokenizer(GInputStream* input, bool ownsInput, const GString& whiteSpace, const GString& separators, bool noEscapes,
             bool returnBlanks);
  virtual ~GTokenizer() override;

  // A text as separators would silently convert to the bool of the two-argument form.
  GTokenizer(const GString& input, const char* separators) = delete;

  GTokenizer(const GTokenizer&) = delete;
  GTokenizer& operator=(const GTokenizer&) = delete;

  // Replaces the two-character separators by copies of the given ones. Only
  // two-character entries whose first character is a separator can match.
  void setMultiCharSeparators(const GArray<GString>& list);

  // The tokenizer's own token, valid until the next call.
  const GToken& getNextToken();
  virtual const GAbstractToken& getNextAbstractToken() override;

  virtual int getCurrentColumnNr() const override { return columnNr; }
  virtual int getCurrentLineNr() const override { return lineNr; }

private:
  int readChar();
  void unreadChar(int c) { pushBack = c; }
  bool isWhiteSpace(int c) const;
  bool isSeparator(int c) const;
  bool matchesMultiCharSeparator(int c, int d) const;
  void readNextToken();
  void readQuotedString(char quote);
  void readEscape();
};

#endif
