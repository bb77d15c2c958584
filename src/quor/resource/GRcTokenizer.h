#ifndef GRCTOKENIZER_H
#define GRCTOKENIZER_H

#include <memory>

#include "quor/io/GInputStream.h"
#include "quor/resource/GRcIncludeModule.h"
#include "quor/resource/GRcToken.h"
#include "quor/util/GAbstractTokenizer.h"
#include "quor/util/GKeyBag.h"
#include "quor/util/GStack.h"

class GExpressionParser;
class GRcException;

// The lexical level and the preprocessor of the resource script: reads the
// script and the files it includes, drops comments, runs the directives,
// skips inactive conditional regions and replaces macro names by their values.
class GRcTokenizer : public GAbstractTokenizer
{
public:
  // One open conditional block.
  class SingleIf : public GObject
  {
  public:
    bool condition;
    explicit SingleIf(bool condition) : condition(condition) {}
  };

  // Include files nest at most this deep, so that a file that includes itself
  // without a guard ends with an error rather than with the descriptors.
  static constexpr int MaxIncludeDepth = 32;
  // A file that includes itself twice under a counting guard would be read a
  // number of times exponential in the depth; this bounds the whole compile.
  static constexpr int MaxIncludeCount = 4096;
  // Macro values of several words can name macros of several words in turn;
  // this bounds the expansions of one compile in the same way.
  static constexpr int MaxMacroExpansions = 250000;
  // Expressions may hold directives whose own expressions nest; this bounds it.
  static constexpr int MaxExpressionDepth = 8;

private:
  // The value of a macro being read, ahead of the current line. Values nest
  // when a value names another macro; a macro whose value is being read is
  // not expanded again, so expansion always ends.
  class PendingText : public GObject
  {
  public:
    GString text;
    GString macroName;
    int pos = 0;
    PendingText(const GString& text, const GString& macroName) : text(text), macroName(macroName) {}
  };

  // The parser's class is known to the source file only.
  struct ParserDeleter {
    void operator()(GExpressionParser* parser) const;
  };

  GRcToken currentToken;
  std::unique_ptr<GExpressionParser, ParserDeleter> parser;
  GString scriptPath;
  GStack<GRcIncludeModule> includeStack;
  // The top of the include stack, read for every character.
  GRcIncludeModule* module = nullptr;
  GStack<SingleIf> conditionalStack;
  GKeyBag<GString> macros;
  GStack<PendingText> pendingTexts;
  bool directivesEnabled = true;
  int expressionDepth = 0;
  int includeCount = 0;
  int macroExpansions = 0;
  // The first error met while the expression parser was reading; the parser
  // only sees the end of its input, and the error is raised once it returns.
  std::unique_ptr<GRcException> expressionError;

public:
  // With isFile, script is the path of the script file (".rc" is appended
  // when it has no extension); otherwise it is the script's text.
  GRcTokenizer(const GString& script, bool isFile);
  // Reads a stream that stays the caller's; no macros are predefined.
  explicit GRcTokenizer(GInputStream& stream);
  virtual ~GRcTokenizer() override;
  GRcTokenizer(const GRcTokenizer&) = delete;
  GRcTokenizer& operator=(const GRcTokenizer&) = delete;

  // The next token after preprocessing. At the end of the input an empty
  // token when acceptEnd is set, else "Unexpected End-Of-Stream!" (code 77).
  const GRcToken& nextPreCompiledToken(bool acceptEnd);

  virtual const GAbstractToken& getNextAbstractToken() override;
  virtual int getCurrentColumnNr() const override;
  virtual int getCurrentLineNr() const override;

  // The token after "=" of an assignment; code 13 when "=" is missing.
  const GRcToken& nextTokenAfterEquals();
  // The text after "=" of a setting that may be given once: the error code
  // when it was given before; marks it given.
  GString nextValueOnce(bool& given, int errorCode);
  // A number after "=", or the value of a parenthesised expression there.
  int nextIntegerArgument();
  double nextDoubleArgument();

  // After a "(" has been read: the value of the expression up to its ")".
  bool evaluateBoolean();
  int evaluateInteger();
  double evaluateDouble();

  // Component definitions built at run time are data: with directives off a
  // "#" is an ordinary token and nothing of the text can open a file.
  void setDirectivesEnabled(bool enabled) { directivesEnabled = enabled; }

  const GString& getScriptPath() const { return scriptPath; }
  const GRcToken& getCurrentToken() const { return currentToken; }
  int getIncludeDepth() const { return includeStack.getCount(); }
  // 0 is the outermost script; null for an index not open.
  const GRcIncludeModule* getIncludeModule(int index) const;
  const GRcIncludeModule* getCurrentModule() const;
  bool isMacroDefined(const GString& name) const { return macros.containsKey(name); }
  const GString* getMacroValue(const GString& name) const { return macros.get(name); }

  // The text of a quoted macro value: read again, it gives back the text.
  static GString QuoteMacroValue(const GString& text);

private:
  void pushModule(GInputStream* stream, bool ownsStream, const GString& path);
  void popModule();
  char nextChar();
  void ungetChar();
  void appendToQuoted(char c);
  void readQuoted(char quote);
  void readEscape();
  const GRcToken& readToken();
  const GRcToken& nextToken(bool expandMacros, bool acceptEnd);
  bool isMacroActive(const GString& name) const;
  bool isActive() const;
  void runDirective();
  void skipDirective();
  void includeFile();
  void defineMacro();
  GString evaluateToText();
  template <class R, class F>
  R evaluate(F convert);
};

#endif
