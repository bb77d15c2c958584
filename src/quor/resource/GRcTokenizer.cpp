// GRcTokenizer: the resource-script lexer with its preprocessor.
//
// Index:
//   1. Construction
//   2. Characters
//   3. Lexical tokens
//   4. Comments and macros
//   5. Directives
//   6. Expressions and arguments

#include "quor/resource/GRcTokenizer.h"

#include <typeinfo>

#include "quor/exceptions/GException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/exceptions/GOpenFileException.h"
#include "quor/exceptions/GRcException.h"
#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/io/GFileInputStream.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringStream.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/util/GExpressionParser.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFile.h"

// Sections: construction; characters; lexical tokens; comments and macros;
// directives; expressions and arguments.

namespace {

// The character 0 is not white space. It marks the end of a line or macro value, so loops that
// skip blanks stop at it.
bool IsWhiteSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

// These characters end a word and begin a token of their own, so "a-b" is three tokens and an
// unquoted -5 begins with a separate "-". Quotes are not among them: a quote inside a word is part
// of that word and opens no string.
bool IsSpecial(char c)
{
  switch (c) {
  case '/':
  case '*':
  case ',':
  case '(':
  case ')':
  case '+':
  case '-':
  case '#':
  case '=':
  case '!':
  case '<':
  case '>':
  case '&':
  case '|':
    return true;
  default:
    return false;
  }
}

bool IsOctalDigit(char c)
{
  return c >= '0' && c <= '7';
}

}  // namespace

// --- 1. Construction -----------------------------------------------------------------

GRcTokenizer::GRcTokenizer(const GString& script, bool isFile)
    : includeStack(4), conditionalStack(8), macros(16, -3, false), pendingTexts(4)
{
  if (isFile) {
    GString path(script);
    // The extension is added only where none is given: "app" opens "app.rc", while "app.txt" is
    // opened as it stands.
    if (!GFile::ContainsExtension(path))
      path += ".rc";
    std::unique_ptr<GInputStream> stream;
    try {
      stream.reset(new GFileInputStream(path, false));
    } catch (GOpenFileException& e) {
      gthrow_(GRcException(*this, 1, GVArgs(script).add(e.getMessage())));
    }
    pushModule(stream.get(), true, path);
    stream.release();
  } else {
    std::unique_ptr<GInputStream> stream(new GStringStream(script));
    pushModule(stream.get(), true, "<stream>");
    stream.release();
  }
  // This stays the path of the outermost script while modules come and go, because includeFile
  // resolves its names from it.
  scriptPath = module->getPath();
  // The path is quoted as a macro value is, so that its backslashes survive
  // being read again.
  macros.put("_MODULENAME", new GString(QuoteMacroValue(scriptPath)));
  macros.put("__OS2__", new GString("1"));
}

// A tokenizer on a caller's stream leaves the stream to the caller and starts without the two
// macros that the other constructor defines.
GRcTokenizer::GRcTokenizer(GInputStream& stream)
    : includeStack(4), conditionalStack(8), macros(16, -3, false), pendingTexts(4)
{
  pushModule(&stream, false, "<stream>");
  scriptPath = module->getPath();
}

GRcTokenizer::~GRcTokenizer() {}

void GRcTokenizer::ParserDeleter::operator()(GExpressionParser* parser) const
{
  delete parser;
}

void GRcTokenizer::pushModule(GInputStream* stream, bool ownsStream, const GString& path)
{
  // The index of the innermost open conditional is kept, or -1 if there is none. A file included
  // inside one open #if gets 0; if it leaves a second one open, the index at its end is 1, and
  // nextToken reports error 4.
  std::unique_ptr<GRcIncludeModule> entry(
      new GRcIncludeModule(stream, ownsStream, path, conditionalStack.getCount() - 1));
  includeStack.push(entry.get(), true);
  module = entry.release();
}

void GRcTokenizer::popModule()
{
  includeStack.pop(true);
  // The current module is a plain pointer to the top of the stack, so it has to be set again after
  // each pop. Null means that the outermost script has ended.
  module = includeStack.isEmpty() ? nullptr : &includeStack.top();
}

// Index 0 is the outermost script and the highest index is the module being read; an index outside
// the stack gives null.
const GRcIncludeModule* GRcTokenizer::getIncludeModule(int index) const
{
  if (index < 0 || index >= includeStack.getCount())
    return nullptr;
  return &includeStack.get(index);
}

const GRcIncludeModule* GRcTokenizer::getCurrentModule() const
{
  return module;
}

// After the outermost script has ended there is no module, and the position is then given as 0.
int GRcTokenizer::getCurrentColumnNr() const
{
  return module != nullptr ? module->getColumn() : 0;
}

int GRcTokenizer::getCurrentLineNr() const
{
  return module != nullptr ? module->getLineNr() : 0;
}

// Writes text so that readQuoted gives it back: a\b becomes "a\\b" with its quotes. A string from
// the script already has its line ends as CR LF, which appendToQuoted leaves alone on the second
// reading. Single quotes in the script turn into double quotes here.
GString GRcTokenizer::QuoteMacroValue(const GString& text)
{
  GString quoted(text.length() + 8);
  quoted += '"';
  for (int i = 0, n = text.length(); i < n; i++) {
    char c = text.charAt(i);
    if (c == '"' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// --- 2. Characters -------------------------------------------------------------------

// The end of a macro value reads as the end of a line once, so that the
// value's last token ends there and never runs on into the text after the
// macro's name. The value stays on the stack until the next read, which keeps
// its name from being expanded by its own last token.
char GRcTokenizer::nextChar()
{
  while (!pendingTexts.isEmpty()) {
    PendingText& pending = pendingTexts.top();
    int len = pending.text.length();
    if (pending.pos < len)
      return pending.text.charAt(pending.pos++);
    // For the value "ab" the calls give a, b and 0, which leaves pos at 3. The call after that
    // finds pos beyond the length, drops the value and reads on in the text below it.
    if (pending.pos == len) {
      pending.pos++;
      return '\0';
    }
    pendingTexts.pop(true);
  }
  return module != nullptr ? module->nextChar() : '\0';
}

void GRcTokenizer::ungetChar()
{
  // An exhausted value stays on the stack until the next read, so the character goes back into the
  // text it came from. If that was the end mark, pos returns to the length and the end is read
  // again.
  if (!pendingTexts.isEmpty()) {
    PendingText& pending = pendingTexts.top();
    if (pending.pos > 0)
      pending.pos--;
    return;
  }
  if (module != nullptr)
    module->ungetChar();
}

// --- 3. Lexical tokens ---------------------------------------------------------------

void GRcTokenizer::appendToQuoted(char c)
{
  // A lone line feed becomes CR LF, and one that follows a carriage return stays as it is, so line
  // ends in strings have a single form.
  if (c == '\n' && !currentToken.endsWithCarriageReturn())
    currentToken.append('\r');
  currentToken.append(c);
}

// Besides \t, \n and \r this reads \b, \0 and three octal digits, the escapes
// that GString::MakeEscapedString writes, so that texts the program puts into
// component definitions at run time read back unchanged.
void GRcTokenizer::readEscape()
{
  char c = nextChar();
  switch (c) {
  case '\0':
  case '\r':
  case '\n':
    // A backslash at the end of a line does not continue the string on the next one.
    gthrow_(GRcException(*this, 5));
  case 't':
    appendToQuoted('\t');
    return;
  case 'n':
    appendToQuoted('\n');
    return;
  case 'r':
    appendToQuoted('\r');
    return;
  case 'b':
    appendToQuoted('\b');
    return;
  default:
    break;
  }
  if (c < '0' || c > '3') {
    appendToQuoted(c);
    return;
  }
  // With fewer than three octal digits, \0 is the character 0 and the digits 1 to 3 are plain
  // text: \0x gives the character 0 and x, while \12x gives 12x.
  char first = (c == '0') ? '\0' : c;
  char d2 = nextChar();
  if (!IsOctalDigit(d2)) {
    ungetChar();
    appendToQuoted(first);
    return;
  }
  char d3 = nextChar();
  if (!IsOctalDigit(d3)) {
    ungetChar();
    appendToQuoted(first);
    appendToQuoted(d2);
    return;
  }
  // \101 gives 1 * 64 + 0 * 8 + 1 = 65, the letter A.
  appendToQuoted(static_cast<char>((c - '0') * 64 + (d2 - '0') * 8 + (d3 - '0')));
}

void GRcTokenizer::readQuoted(char quote)
{
  // The mark is set before the first character is read, so that "" is a token and not taken for
  // the end of a line.
  currentToken.setQuoted(quote);
  for (;;) {
    char c = nextChar();
    // A string left open ends with its line, line end included.
    if (c == '\0' || c == quote)
      return;
    if (c == '\\')
      readEscape();
    else
      appendToQuoted(c);
  }
}

// Reads one token from the current line or macro value and does not go on to the next line. An
// empty unquoted token means that this text has ended; nextToken then decides where to read on.
const GRcToken& GRcTokenizer::readToken()
{
  // The one token object is refilled here, so a reference from an earlier read now shows the new
  // text.
  currentToken.clear();
  char c = nextChar();
  while (c != '\0' && IsWhiteSpace(c))
    c = nextChar();
  if (c == '\0')
    return currentToken;
  if (c == '"' || c == '\'') {
    readQuoted(c);
    return currentToken;
  }
  if (IsSpecial(c)) {
    currentToken.append(c);
    // The follower is the character that joins c to a pair, as in "==", "<=" or "&&". A pair is
    // taken whenever it is there, so "==" does not come out as two "=". "/" has two partners, "/"
    // and "*", and the second is tested separately below.
    char follower = '\0';
    switch (c) {
    case '/':
      follower = '/';
      break;
    case '*':
      follower = '/';
      break;
    case '=':
    case '!':
    case '<':
    case '>':
      follower = '=';
      break;
    case '&':
      follower = '&';
      break;
    case '|':
      follower = '|';
      break;
    default:
      return currentToken;
    }
    char n = nextChar();
    if (n == follower || (c == '/' && n == '*'))
      currentToken.append(n);
    else
      ungetChar();
    return currentToken;
  }
  do {
    currentToken.append(c);
    c = nextChar();
  } while (c != '\0' && !IsWhiteSpace(c) && !IsSpecial(c));
  // In "a=b" the "=" ends the word and must go back to be the next token. White space and the end
  // mark separate nothing further and stay used up.
  if (IsSpecial(c))
    ungetChar();
  return currentToken;
}

// --- 4. Comments and macros ----------------------------------------------------------

bool GRcTokenizer::isMacroActive(const GString& name) const
{
  // The whole stack is searched, not just its top, to stop indirect recursion. If A stands for B
  // and B for A, then A expands to B, B to A, and this last A is returned as a plain word.
  for (int i = 0, n = pendingTexts.getCount(); i < n; i++) {
    if (pendingTexts.get(i).macroName.equals(name))
      return true;
  }
  return false;
}

// Gives the next token with comments removed and, if asked, macros expanded. It moves over line
// ends and out of finished include files, so its callers see one stream of tokens.
const GRcToken& GRcTokenizer::nextToken(bool expandMacros, bool acceptEnd)
{
  // Comments nest: the depth rises at each opening mark, and the text is back in use only when it
  // is 0 again.
  int commentDepth = 0;
  for (;;) {
    // A finished macro value may still be on the stack. readToken then drops it and reads on in
    // the module's line; if that is used up too, an empty token brings the loop back here to fetch
    // a line.
    if (pendingTexts.isEmpty()) {
      if (module == nullptr) {
        currentToken.clear();
        if (acceptEnd)
          return currentToken;
        gthrow_(GRcException(*this, 77));
      }
      // A new module starts with an empty line, so its first line is fetched here as well.
      if (module->isLineUsedUp()) {
        bool more;
        try {
          more = module->readLine();
        } catch (GException& e) {
          // Opened but unreadable: the reason, not "can't open".
          gthrow_(GRcException(
              *this,
              GString("Can't read resource script file \"%s\": %s", GVArgs(module->getPath()).add(e.getMessage())), 1));
        }
        if (!more) {
          // Neither a comment nor a conditional may run past the file that opened it. Both are
          // tested before the pop, while the module still gives the position for the message.
          if (commentDepth > 0)
            gthrow_(GRcException(*this, 3));
          if (module->getIfDepthAtEntry() < conditionalStack.getCount() - 1)
            gthrow_(GRcException(*this, 4));
          popModule();
        }
        // Start again from the top, because the module may now be null, or an including file whose
        // line is used up.
        continue;
      }
    }
    const GRcToken& token = readToken();
    bool quoted = token.isQuoted();
    // Commented text is still split into tokens, so a closing mark inside a quoted string does not
    // end the comment, and "//" has no effect here.
    if (commentDepth > 0) {
      if (!quoted && token == GRcCompiler::CommentEnd)
        commentDepth--;
      else if (!quoted && token == GRcCompiler::CommentStart)
        commentDepth++;
      continue;
    }
    if (!quoted) {
      if (token == GRcCompiler::LineComment) {
        if (module != nullptr)
          module->dropLine();
        continue;
      }
      if (token == GRcCompiler::CommentStart) {
        commentDepth++;
        continue;
      }
      // A line or macro value has ended without another token; the loop goes on with what follows
      // it.
      if (token.isEmpty())
        continue;
    }
    if (!expandMacros || quoted)
      return token;
    const GString* value = macros.get(token.getText());
    if (value == nullptr || isMacroActive(token.getText()))
      return token;
    // The count runs over the whole script and is not set back between tokens.
    if (++macroExpansions > MaxMacroExpansions) {
      GString text("Too many macro expansions (more than ");
      text += MaxMacroExpansions;
      text += "): ";
      text += token.getText();
      gthrow_(GRcException(*this, text, 2));
    }
    // The name is stored with the value so that isMacroActive can find it. The loop then reads the
    // value's first token, which may be a macro name in turn.
    std::unique_ptr<PendingText> pending(new PendingText(*value, token.getText()));
    pendingTexts.push(pending.get(), true);
    pending.release();
  }
}

// --- 5. Directives -------------------------------------------------------------------

bool GRcTokenizer::isActive() const
{
  // Looking at the top block is enough because skipDirective keeps a block inside a skipped one
  // false.
  return conditionalStack.isEmpty() || conditionalStack.top().condition;
}

const GRcToken& GRcTokenizer::nextPreCompiledToken(bool acceptEnd)
{
  bool afterHash = false;
  for (;;) {
    // Asked again for each token, since the directive just handled may have opened, switched or
    // closed a block.
    bool active = isActive();
    // Skipped text is read without expansion, but its tokens, strings and comments must still be
    // recognised to find the directives that end it.
    const GRcToken& token = nextToken(active, acceptEnd);
    if (token.isEmpty())
      return token;
    // The name is the next token after "#", so blanks, comments or a line end may stand between
    // them.
    if (afterHash) {
      afterHash = false;
      if (active)
        runDirective();
      else
        skipDirective();
      continue;
    }
    // A quoted "#" is ordinary text, and with directives switched off so is a plain one.
    if (directivesEnabled && !token.isQuoted() && token == GRcCompiler::Hash) {
      afterHash = true;
      continue;
    }
    if (active)
      return token;
  }
}

void GRcTokenizer::runDirective()
{
  // This refers to the token that nextToken refills. Whatever depends on the keyword, such as
  // wanted and warning below, must be worked out before the argument is read.
  const GRcToken& keyword = currentToken;
  if (keyword.isQuoted())
    gthrow_(GRcException(*this, 2));
  if (keyword == GRcCompiler::DirInclude) {
    includeFile();
  } else if (keyword == GRcCompiler::DirDefine) {
    defineMacro();
  } else if (keyword == GRcCompiler::DirUndef) {
    // Macro names are read without expansion; otherwise a defined name would arrive here as its
    // value.
    const GRcToken& name = nextToken(false, false);
    macros.remove(name.getText());
  } else if (keyword == GRcCompiler::DirIfdef || keyword == GRcCompiler::DirIfndef) {
    bool wanted = (keyword == GRcCompiler::DirIfdef);
    const GRcToken& name = nextToken(false, false);
    // With X undefined, #ifndef X compares false with false and opens an active block, while
    // #ifdef X compares false with true and opens a skipped one.
    conditionalStack.push(new SingleIf(macros.containsKey(name.getText()) == wanted), true);
  } else if (keyword == GRcCompiler::DirIf) {
    const GRcToken& paren = nextToken(true, false);
    if (paren.isQuoted() || paren != GRcCompiler::LeftParen)
      gthrow_(GRcException(*this, 14, GVArgs(paren.getText())));
    // The block is open while the condition is read, so that the expression
    // is read as active text; directives inside it may change the stack, so
    // the block is found again by its place.
    int index = conditionalStack.getCount();
    conditionalStack.push(new SingleIf(true), true);
    bool condition = evaluateBoolean();
    if (index < conditionalStack.getCount())
      conditionalStack.get(index).condition = condition;
  } else if (keyword == GRcCompiler::DirElse) {
    if (conditionalStack.isEmpty())
      gthrow_(GRcException(*this, 75));
    SingleIf& top = conditionalStack.top();
    // This runs in active text, so the top condition is true and turning it over starts the
    // skipping. The opposite change is made in skipDirective.
    top.condition = !top.condition;
  } else if (keyword == GRcCompiler::DirEndif) {
    if (conditionalStack.isEmpty())
      gthrow_(GRcException(*this, 76));
    conditionalStack.pop(true);
  } else if (keyword == GRcCompiler::DirError) {
    const GRcToken& message = nextToken(true, false);
    gthrow_(GRcException(*this, 78, GVArgs(message.getText())));
  } else if (keyword == GRcCompiler::DirWarning || keyword == GRcCompiler::DirLog) {
    bool warning = (keyword == GRcCompiler::DirWarning);
    // The message is read whatever the log level, or its text would be left behind as a token of
    // the script.
    const GRcToken& message = nextToken(true, false);
    if (GLog::Filter(GLog::PROD)) {
      // Built by hand: "#" is special in a format that has arguments.
      GString text(warning ? "#warning: " : "#log: \"");
      text += message.getText();
      text += warning ? "\n" : "\"";
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GRcTokenizer::nextPreCompiledToken(bool)", text);
    }
  } else if (keyword == GRcCompiler::DirDebug) {
    // Takes no argument and does nothing.
  } else {
    gthrow_(GRcException(*this, 39, GVArgs(keyword.getText())));
  }
}

// In skipped text only the directives that open, switch or close a block matter; others, #error
// and unknown names included, are passed over without effect.
void GRcTokenizer::skipDirective()
{
  const GRcToken& keyword = currentToken;
  if (keyword.isQuoted())
    return;
  if (keyword == GRcCompiler::DirIf || keyword == GRcCompiler::DirIfdef || keyword == GRcCompiler::DirIfndef) {
    // The block is opened without evaluating its condition, so that its #else and #endif are
    // matched to it and not to the block around it.
    conditionalStack.push(new SingleIf(false), true);
  } else if (keyword == GRcCompiler::DirElse) {
    // Text is skipped only while a block is open, so the stack is not empty here or at #endif
    // below. With an outer block that is false, n is 2 and entry 0 is false, so the inner #else
    // stays false. With an active outer block or none, it starts the active part.
    int n = conditionalStack.getCount();
    SingleIf& top = conditionalStack.top();
    if (n >= 2 && !conditionalStack.get(n - 2).condition)
      top.condition = false;
    else
      top.condition = !top.condition;
  } else if (keyword == GRcCompiler::DirEndif) {
    conditionalStack.pop(true);
  }
}

void GRcTokenizer::includeFile()
{
  // Expansion is on, so the name may also come from a macro whose value is a quoted string.
  const GRcToken& name = nextToken(true, false);
  if (!name.isQuoted())
    gthrow_(GRcException(*this, 83));
  // Names are resolved from the place of the outermost script, not of the file that holds the
  // #include.
  GString path(scriptPath);
  GFile::CutFileName(path);
  path += name.getText();
  // The outermost script counts towards this limit. A file that includes itself without a
  // condition ends here.
  if (includeStack.getCount() >= MaxIncludeDepth) {
    GString text("Too many nested #include files (more than ");
    text += MaxIncludeDepth;
    text += "): ";
    text += path;
    gthrow_(GRcException(*this, text, 7));
  }
  // The total is limited as well, because files that each include several others can multiply
  // without nesting deeply.
  if (++includeCount > MaxIncludeCount) {
    GString text("Too many #include files (more than ");
    text += MaxIncludeCount;
    text += "): ";
    text += path;
    gthrow_(GRcException(*this, text, 7));
  }
  // The extension goes into a copy, so that the message below shows the path without it.
  GString openPath(path);
  if (!GFile::ContainsExtension(openPath))
    openPath += ".rc";
  std::unique_ptr<GInputStream> stream;
  try {
    stream.reset(new GFileInputStream(openPath, false));
  } catch (GOpenFileException&) {
    // The table's format holds a "#", which the format engine would take for
    // an argument reference; the text is built as the table gives it.
    GString text("Can't find #include file: ");
    text += path;
    gthrow_(GRcException(*this, text, 7));
  }
  // The new module is read from the next token on. The rest of the #include line waits in the old
  // module and follows when the file has ended.
  pushModule(stream.get(), true, openPath);
  stream.release();
}

void GRcTokenizer::defineMacro()
{
  // The name is copied because reading the value refills the token.
  GString name(nextToken(false, false).getText());
  if (macros.containsKey(name))
    gthrow_(GRcException(*this, 79, GVArgs(name)));
  // The value is the next token, on whatever line it stands, and is expanded now. After "#define A
  // 1", "#define B A" stores 1 for B, and a later change of A does not reach B.
  const GRcToken& valueToken = nextToken(true, true);
  GString value;
  // The quotes are put back so that the value is read as a string again at each use and not split
  // into words or expanded.
  if (valueToken.isQuoted())
    value = QuoteMacroValue(valueToken.getText());
  else if (valueToken == GRcCompiler::LeftParen)
    value = evaluateToText();
  else
    value = valueToken.getText();
  std::unique_ptr<GString> stored(new GString(value));
  // The expression may have defined the name itself.
  if (!macros.put(name, stored.get(), true))
    gthrow_(GRcException(*this, 79, GVArgs(name)));
  stored.release();
}

// --- 6. Expressions and arguments ----------------------------------------------------

const GAbstractToken& GRcTokenizer::getNextAbstractToken()
{
  // After an error the parser gets only the end of its input, so that it
  // ends at once and the error can be raised when it returns.
  if (expressionError) {
    currentToken.clear();
    return currentToken;
  }
  // The parser calls this for each token it needs. A script error is kept in expressionError and
  // shown to the parser as the end of its input; evaluate raises it once the parser has returned.
  try {
    return nextPreCompiledToken(false);
  } catch (GRcException& e) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GRcTokenizer::getNextAbstractToken()", e.getMessage());
    expressionError.reset(new GRcException(e));
    currentToken.clear();
    return currentToken;
  }
}

// Evaluates the expression whose "(" the caller has already read, and converts the result with
// convert. The parser draws its tokens from this tokenizer through getNextAbstractToken.
template <class R, class F>
R GRcTokenizer::evaluate(F convert)
{
  // Expressions nest when a directive with its own expression, such as #if, stands inside one,
  // since the parser's tokens pass through the preprocessor.
  if (expressionDepth >= MaxExpressionDepth)
    gthrow_(GRcException(*this, "Expressions nested too deeply.", 2));
  if (!parser)
    parser.reset(new GExpressionParser(*this));
  // The destructor lowers the depth on every way out, exceptions included.
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& depth) : depth(depth) { depth++; }
    ~DepthGuard() { depth--; }
  } guard(expressionDepth);
  // The outermost evaluation starts without an old error; a nested one leaves the field to the
  // evaluation around it.
  if (expressionDepth == 1)
    expressionError.reset();
  GString failure;
  try {
    aptr<GExpressionParser::RValue> value = parser->getParsedExpression();
    // The conversion takes place inside the try block, so a GException that it throws is reported
    // as a failed expression too.
    if (!expressionError)
      return convert(*value);
  } catch (GSyntaxErrorException& e) {
    failure = e.getMessage();
  } catch (GNumberFormatException& e) {
    failure = e.getMessage();
  } catch (GRcException&) {
    // A script error raised directly keeps its own code and is not turned into a failure with code
    // 2.
    throw;
  } catch (GException& e) {
    // Whatever else the evaluation meets is an error of the expression.
    failure = e.getMessage();
  }
  // An error of the script text inside the expression is the real cause of
  // whatever the parser made of the cut-off input, and never passes as a value.
  if (expressionError) {
    // Moving the error out leaves the field empty before the throw. If this evaluation is nested,
    // getNextAbstractToken of the outer one catches the error and stores it again.
    std::unique_ptr<GRcException> error(std::move(expressionError));
    gthrow_(GRcException(*error));
  }
  gthrow_(GRcException(*this, failure, 2));
}

bool GRcTokenizer::evaluateBoolean()
{
  return evaluate<bool>([](GExpressionParser::RValue& v) { return v.getBoolValue(); });
}

int GRcTokenizer::evaluateInteger()
{
  return evaluate<int>([](GExpressionParser::RValue& v) { return v.getIntValue(); });
}

double GRcTokenizer::evaluateDouble()
{
  return evaluate<double>([](GExpressionParser::RValue& v) { return v.getDoubleValue(); });
}

GString GRcTokenizer::evaluateToText()
{
  return evaluate<GString>([](GExpressionParser::RValue& v) { return v.getStringValue(); });
}

// Reads the "=" and returns the token after it, which is valid until the next read. Since "==" is
// a single token, it is refused with code 13.
const GRcToken& GRcTokenizer::nextTokenAfterEquals()
{
  const GRcToken& equal = nextPreCompiledToken(false);
  if (equal != GRcCompiler::Equal)
    gthrow_(GRcException(*this, 13, GVArgs(equal.getText())));
  return nextPreCompiledToken(false);
}

GString GRcTokenizer::nextValueOnce(bool& given, int errorCode)
{
  // Tested before the value is read, so the error is raised at the repeated keyword. The flag, not
  // the text, records that a value was given, so an empty string counts as one.
  if (given)
    gthrow_(GRcException(*this, errorCode));
  GString value = nextTokenAfterEquals().getText();
  given = true;
  return value;
}

int GRcTokenizer::nextIntegerArgument()
{
  const GRcToken& token = nextTokenAfterEquals();
  // An unquoted "(" starts an expression; a quoted one is taken as text and has to pass the number
  // check like other tokens.
  if (!token.isQuoted() && token == GRcCompiler::LeftParen)
    return evaluateInteger();
  if (!GInteger::IsValidInteger(token.getText()))
    gthrow_(GRcException(*this, 81, GVArgs(token.getText())));
  return GInteger::ParseInt(token.getText(), 0);
}

// Follows the same path as nextIntegerArgument. A plain 1.5 is one token because "." is not
// special, whereas 1e-5 is cut at the "-" and only 1e arrives here.
double GRcTokenizer::nextDoubleArgument()
{
  const GRcToken& token = nextTokenAfterEquals();
  if (!token.isQuoted() && token == GRcCompiler::LeftParen)
    return evaluateDouble();
  double value = 0.0;
  if (!GDouble::TryParseDouble(token.getText(), value))
    gthrow_(GRcException(*this, 82, GVArgs(token.getText())));
  return value;
}
