/*
 * Feeds scripts to GRcTokenizer, from strings, streams or files, and compares the tokens left
 * after preprocessing with an expected list. The helpers at the top drain the tokenizer and turn
 * its tokens into strings, or catch the GRcException and hand back its code and message. The tests
 * build on one another: first the splitting of words, strings and comments, then directives,
 * macros and expressions, and at last include files and the layout of error texts. File tests
 * write their scripts into an RcScriptDir. The last two make sure that inputs which grow
 * exponentially end with an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RcTestSupport.h"
#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GStringStream.h"
#include "quor/resource/GRcTokenizer.h"

namespace {

// Angle brackets keep a quoted string apart from a plain word with the same text, so an expected
// list can tell "X" from X. The explicit length carries the text over in full even if it holds a
// zero byte.
std::string Render(const GRcToken& token)
{
  std::string text(token.getText().cstring(), token.getText().length());
  return token.isQuoted() ? "<" + text + ">" : text;
}

// Every token of the script after preprocessing; quoted ones in <...>.
std::vector<std::string> Tokens(GRcTokenizer& tokenizer)
{
  std::vector<std::string> out;
  for (;;) {
    // Passing true makes the end of the script come back as an empty token. With false it would
    // raise error 77, and the loop would have no regular end.
    const GRcToken& token = tokenizer.nextPreCompiledToken(true);
    // A quoted empty string is not an empty token in this sense: it is rendered as <> and reading
    // goes on.
    if (token.isEmpty())
      return out;
    out.push_back(Render(token));
  }
}

std::vector<std::string> Tokens(const char* script)
{
  GRcTokenizer tokenizer(GString(script), false);
  return Tokens(tokenizer);
}

std::vector<std::string> FileTokens(const GString& path)
{
  GRcTokenizer tokenizer(path, true);
  return Tokens(tokenizer);
}

// The error of reading every token, as code and message.
int TokenError(const char* script, std::string* message = nullptr)
{
  // Only GRcException is caught. Any other exception leaves the helper and fails the test, so it
  // can't pass for an error code.
  try {
    Tokens(script);
  } catch (GRcException& e) {
    if (message != nullptr)
      *message = e.getMessage().cstring();
    return e.getCode();
  }
  // -1 stands for a script that was read to its end, and is no code that a test expects as an
  // error.
  return -1;
}

int FileTokenError(const GString& path, std::string* message = nullptr)
{
  try {
    FileTokens(path);
  } catch (GRcException& e) {
    if (message != nullptr)
      *message = e.getMessage().cstring();
    return e.getCode();
  }
  return -1;
}

using V = std::vector<std::string>;

}  // namespace

// ---- Lexical tokens --------------------------------------------------------

TEST(GRcTokenizerTest, SpecialCharactersSplitWords)
{
  EXPECT_EQ(Tokens("a/b"), V({"a", "/", "b"}));
  EXPECT_EQ(Tokens("x-1"), V({"x", "-", "1"}));
  EXPECT_EQ(Tokens("id=5"), V({"id", "=", "5"}));
  EXPECT_EQ(Tokens("a==b!=c<=d>=e&&f||g"), V({"a", "==", "b", "!=", "c", "<=", "d", ">=", "e", "&&", "f", "||", "g"}));
  EXPECT_EQ(Tokens("a=!b<c>d&e|f*g+h"),
            V({"a", "=", "!", "b", "<", "c", ">", "d", "&", "e", "|", "f", "*", "g", "+", "h"}));
  EXPECT_EQ(Tokens("(a,b)"), V({"(", "a", ",", "b", ")"}));
}

TEST(GRcTokenizerTest, KeysNumbersAndQuotesInsideWordsAreSingleWords)
{
  // A quote character opens a string only at the start of a word; in the middle, as in it's, it is
  // an ordinary character.
  EXPECT_EQ(Tokens("%Txt_Copy.Error 0x1F 1.5 ab\"c it's"), V({"%Txt_Copy.Error", "0x1F", "1.5", "ab\"c", "it's"}));
  // The literal is split after \x1a because C++ would take the following a as another hexadecimal
  // digit. The character itself separates words like a blank.
  EXPECT_EQ(Tokens("\x1a"
                   "a\tb\r\n\vc\f"),
            V({"a", "b", "c"}));
}

TEST(GRcTokenizerTest, QuotedStringsProcessEscapes)
{
  EXPECT_EQ(Tokens("'it\\'s' \"a\\\"b\""), V({"<it's>", "<a\"b>"}));
  // The escape \n turns into carriage return and line feed, not into a line feed alone.
  EXPECT_EQ(Tokens("\"a\\nb\""), V({"<a\r\nb>"}));
  // An unknown escape such as \q loses its backslash and keeps its letter.
  EXPECT_EQ(Tokens("\"a\\tb\\rc\\qd\""), V({"<a\tb\rcqd>"}));
  EXPECT_EQ(Tokens("\"\""), V({"<>"}));
}

TEST(GRcTokenizerTest, OpenStringEndsWithItsLineAndKeepsTheLineEnd)
{
  // The end of the line closes the string and becomes part of it. It is stored as carriage return
  // and line feed whichever form the script uses, which is why both scripts give the same token.
  EXPECT_EQ(Tokens("\"abc\nnext"), V({"<abc\r\n>", "next"}));
  EXPECT_EQ(Tokens("\"abc\r\nnext"), V({"<abc\r\n>", "next"}));
}

TEST(GRcTokenizerTest, BackslashAtLineEndIsAnUnterminatedString)
{
  // The backslash takes away the end of line that would otherwise have closed the string, so this
  // is error 5 and not an open string as above.
  EXPECT_EQ(TokenError("\"abc\\\nmore\""), 5);
  EXPECT_EQ(TokenError("\"abc\\"), 5);
}

// Texts written with MakeEscapedString (message boxes write file names into
// component text this way) must read back unchanged, non-ASCII bytes included.
TEST(GRcTokenizerTest, EscapedStringsReadBackUnchanged)
{
  // "\x01" followed by digits is written as an octal escape and the digits.
  const char* digitsAfterControl = "digits after \x01"
                                   "23";
  const char* samples[] = {"C:\\Dir\\\xC3\xA4nderung.txt",
                           "say \"hi\"",
                           "tab\there",
                           "\x01\x08\x1f\x7f\x80\xff",
                           "line\r\nbreak",
                           digitsAfterControl,
                           "\xe4"};
  for (const char* sample : samples) {
    GString escaped = GString::MakeEscapedString(GString(sample), '"');
    std::vector<std::string> tokens = Tokens(escaped.cstring());
    // This must be an ASSERT: with no token at all, tokens[0] below would be out of range.
    ASSERT_EQ(tokens.size(), 1u) << escaped.cstring();
    EXPECT_EQ(tokens[0], "<" + std::string(sample) + ">") << escaped.cstring();
  }
}

// ---- Comments --------------------------------------------------------------

TEST(GRcTokenizerTest, BlockCommentsNestAndLineCommentsEndTheLine)
{
  EXPECT_EQ(Tokens("a /* x /* y */ still */ b"), V({"a", "b"}));
  EXPECT_EQ(Tokens("a /* // */ b"), V({"a", "b"}));
  EXPECT_EQ(Tokens("a /* \"*/\" */ b"), V({"a", "b"}));
  EXPECT_EQ(Tokens("a // b c\nd"), V({"a", "d"}));
  EXPECT_EQ(Tokens("a /* line\nline */ b"), V({"a", "b"}));
}

TEST(GRcTokenizerTest, UnclosedCommentFailsPastTheLastLine)
{
  std::string message;
  EXPECT_EQ(TokenError("a\n/* open\nstill\n", &message), 3);
  EXPECT_EQ(message, "Error:\tUnclosed comment at EOF!\nCode:\t3\nPath:\t<stream>\nLinenr:\t4\nSource:\t\n");
}

// ---- Directives ------------------------------------------------------------

TEST(GRcTokenizerTest, DirectiveKeywordsAreLowerCase)
{
  std::string message;
  EXPECT_EQ(TokenError("#INCLUDE \"x\"", &message), 39);
  EXPECT_EQ(RcErrorLine(message), "Unknown preprocessor directive: INCLUDE");
  // The name of a directive has to be a plain word; the same word in quotes is a syntax error.
  EXPECT_EQ(TokenError("# \"include\""), 2);
  EXPECT_EQ(Tokens("a # debug b"), V({"a", "b"}));
}

TEST(GRcTokenizerTest, ConditionalBlocksSelectTokens)
{
  EXPECT_EQ(Tokens("#define X 1\n#ifdef X\na\n#else\nb\n#endif\nc"), V({"a", "c"}));
  EXPECT_EQ(Tokens("#ifndef X\na\n#else\nb\n#endif"), V({"a"}));
  // A second #else does not switch the block back on, so c stays hidden.
  EXPECT_EQ(Tokens("#ifdef X\na\n#else\nb\n#else\nc\n#endif"), V({"b"}));
  // Skipped text is still scanned for nested conditions. The inner #else and #endif belong to the
  // skipped #if; if they were not counted, b would come out and the outer #else would be misread.
  EXPECT_EQ(Tokens("#ifdef X\n\"q\" #if (1) a #else b #endif #else c #endif"), V({"c"}));
  EXPECT_EQ(Tokens("#ifdef X\n#ifdef Y a #else b #endif\n#endif d"), V({"d"}));
  // Directives end with their own tokens and not with the line, so two complete conditions fit on
  // one line.
  EXPECT_EQ(Tokens("#if (1 == 1) a #else b #endif #if (2 < 1) c #else d #endif"), V({"a", "d"}));
}

TEST(GRcTokenizerTest, ConditionalErrors)
{
  // The condition must stand in parentheses. A bare 1 fails before anything is evaluated.
  EXPECT_EQ(TokenError("#if 1\n"), 14);
  EXPECT_EQ(TokenError("#else"), 75);
  EXPECT_EQ(TokenError("#endif"), 76);
  EXPECT_EQ(TokenError("#ifdef X\na\n"), 4);
  EXPECT_EQ(TokenError("#ifndef X\na\n#else\n"), 4);
}

TEST(GRcTokenizerTest, ErrorDirectiveRaisesItsArgument)
{
  std::string message;
  EXPECT_EQ(TokenError("#error \"Stop here, please.\"", &message), 78);
  EXPECT_EQ(RcErrorLine(message), "Stop here, please.");
  // These directives take their argument with them and leave nothing in the token stream.
  EXPECT_EQ(Tokens("#warning \"w\" #log \"l\" a"), V({"a"}));
}

// ---- Macros ----------------------------------------------------------------

TEST(GRcTokenizerTest, MacrosReplaceWholeWords)
{
  EXPECT_EQ(Tokens("#define X 42\nX XY \"X\""), V({"42", "XY", "<X>"}));
  EXPECT_EQ(Tokens("#define S 'quoted'\nS"), V({"<quoted>"}));
  // B is defined after A and still found, because a macro's value is resolved when it is used and
  // not when it is defined.
  EXPECT_EQ(Tokens("#define A B\n#define B 7\nA"), V({"7"}));
  EXPECT_EQ(Tokens("#define X 1\n#undef X\n#undef Never\nX"), V({"X"}));
  EXPECT_EQ(Tokens("#define E\n"), V({}));
}

TEST(GRcTokenizerTest, MacroValueEndsAtItsOwnEnd)
{
  // The end of a macro's value also ends the word. Without that, the 5 and the text behind W could
  // run together.
  EXPECT_EQ(Tokens("#define W 5\nW height W)"), V({"5", "height", "5", ")"}));
  // M1 is a single word and not a use of M. With a blank between them the minus and the 1 arrive
  // as two tokens and are not joined to -1.
  EXPECT_EQ(Tokens("#define M -\nM1"), V({"M1"}));
  EXPECT_EQ(Tokens("#define M -\nM 1"), V({"-", "1"}));
}

TEST(GRcTokenizerTest, MacroValuesKeepQuotesAndBackslashes)
{
  // In the script the value reads 'a"b\\c', with the backslash doubled as an escape. It must come
  // out as a"b\c: neither the inner quote may end it nor the backslash be processed a second time.
  EXPECT_EQ(Tokens("#define P 'a\"b\\\\c'\nP"), V({"<a\"b\\c>"}));
}

// A macro is not expanded again while its own value is read, so definitions
// that name themselves or each other end.
TEST(GRcTokenizerTest, RecursiveMacrosEnd)
{
  EXPECT_EQ(Tokens("#define A A\nA x"), V({"A", "x"}));
  // B's value is read with A expanded, so both end as B.
  EXPECT_EQ(Tokens("#define A B\n#define B A\nA B"), V({"B", "B"}));
}

TEST(GRcTokenizerTest, MacroRedefinitionFails)
{
  std::string message;
  EXPECT_EQ(TokenError("#define X 1\n#define X 2", &message), 79);
  EXPECT_EQ(RcErrorLine(message), "Symbol already defined: X");
}

TEST(GRcTokenizerTest, PredefinedMacros)
{
  // The script read from a string calls its module <stream>, and Render adds its own pair of
  // brackets because the token is quoted.
  EXPECT_EQ(Tokens("_MODULENAME __OS2__"), V({"<<stream>>", "1"}));
  GStringStream stream("_MODULENAME __OS2__");
  // A tokenizer built directly on a stream does not define these macros, so both names pass
  // through as plain words.
  GRcTokenizer tokenizer(stream);
  EXPECT_EQ(Tokens(tokenizer), V({"_MODULENAME", "__OS2__"}));
}

TEST(GRcTokenizerTest, ModuleNameKeepsTheBackslashesOfItsPath)
{
  RcScriptDir dir;
  GString path = dir.write("name.rc", "_MODULENAME");
  // The path contains backslashes, and if they were taken for escapes on reading the macro's
  // value, they would be lost or turned into control characters.
  EXPECT_EQ(FileTokens(path), V({"<" + std::string(path.cstring()) + ">"}));
}

// ---- Expressions -----------------------------------------------------------

TEST(GRcTokenizerTest, MacroFromExpressionHoldsItsValue)
{
  // The sum is computed and the macro yields the single token 5, not the tokens of the expression.
  EXPECT_EQ(Tokens("#define X (2 + 3)\nX"), V({"5"}));
  EXPECT_EQ(Tokens("#define N 4\n#define X (N * 2)\n#if (X == 8) yes #endif"), V({"yes"}));
}

TEST(GRcTokenizerTest, ExpressionSyntaxErrorCarriesTheParserMessage)
{
  std::string message;
  // Code 2 is shared by syntax errors in general. The checks below make sure that the parser's own
  // explanation arrives and not the general phrase.
  EXPECT_EQ(TokenError("#if (1 +) a #endif", &message), 2);
  EXPECT_NE(RcErrorLine(message), "Syntax error!");
  EXPECT_FALSE(RcErrorLine(message).empty());
}

// The parser sees only the end of its input when the script fails inside an
// expression; the script's error is raised, not a value of the cut-off text.
TEST(GRcTokenizerTest, ErrorInsideExpressionIsNeverSwallowed)
{
  EXPECT_EQ(TokenError("#define X (1 +"), 77);
  EXPECT_EQ(TokenError("#if (1 /* open"), 3);
  EXPECT_EQ(TokenError("#if (\"abc\\\n"), 5);
  // Directives are carried out even between the tokens of an expression, so the #error stops the
  // script before the sum is complete.
  EXPECT_EQ(TokenError("#define X (1 + #error \"inner\" )"), 78);
}

TEST(GRcTokenizerTest, ArgumentReaders)
{
  // An argument reader expects the equals sign itself, so "12" alone is error 13. 99999999999 does
  // not fit into a 32-bit int and is refused with 81, the same code as a word, instead of being
  // cut down to some other number.
  struct Case {
    const char* script;
    int value;
    int code;
  } cases[] = {{"= 12", 12, -1}, {"= 0x10", 16, -1},       {"= (3 * 4)", 12, -1}, {"12", 0, 13},
               {"= abc", 0, 81}, {"= 99999999999", 0, 81}, {"=", 0, 77},          {"= (1 + ) x", 0, 2}};
  for (const Case& c : cases) {
    GRcTokenizer tokenizer(GString(c.script), false);
    try {
      EXPECT_EQ(tokenizer.nextIntegerArgument(), c.value) << c.script;
      // Reached only if nothing was thrown, so a script that should have failed is reported here.
      EXPECT_EQ(c.code, -1) << c.script;
    } catch (GRcException& e) {
      EXPECT_EQ(e.getCode(), c.code) << c.script;
    }
  }
  // One tokenizer serves three calls in a row, each taking up just its own argument. The integer
  // sum 10 + 4 is accepted where a double is wanted.
  GRcTokenizer doubles(GString("= 1.5 = (10 + 4) = x"), false);
  EXPECT_DOUBLE_EQ(doubles.nextDoubleArgument(), 1.5);
  EXPECT_DOUBLE_EQ(doubles.nextDoubleArgument(), 14.0);
  try {
    doubles.nextDoubleArgument();
    ADD_FAILURE();
  } catch (GRcException& e) {
    EXPECT_EQ(e.getCode(), 82);
    EXPECT_EQ(RcErrorLine(e.getMessage().cstring()), "Expected a FLOAT, but found x.");
  }
}

// ---- Files, includes and error texts ----------------------------------------

TEST(GRcTokenizerTest, MissingScriptFileFailsWithThePathAsPassed)
{
  RcScriptDir dir;
  GString path = dir.path("missing");
  std::string message;
  EXPECT_EQ(FileTokenError(path, &message), 1);
  std::string first = "Can't open or find resource script file: \"" + std::string(path.cstring()) + "\"";
  EXPECT_EQ(RcErrorLine(message), first);
  // The message quotes the path as it was passed, but elsewhere it also holds the name with the
  // added extension, the file that was really looked for.
  EXPECT_NE(message.find("missing.rc"), std::string::npos);
}

TEST(GRcTokenizerTest, ScriptPathGetsTheRcExtension)
{
  RcScriptDir dir;
  dir.write("main.rc", "a b");
  EXPECT_EQ(FileTokens(dir.path("main")), V({"a", "b"}));
}

TEST(GRcTokenizerTest, IncludedTokensComeInPlaceOfTheDirective)
{
  RcScriptDir dir;
  dir.write("inc.rc", "x y\n");
  // The text after the directive on the same line is kept and follows the included tokens.
  GString main = dir.write("main.rc", "a #include \"inc\" b\nc\n");
  EXPECT_EQ(FileTokens(main), V({"a", "x", "y", "b", "c"}));
}

TEST(GRcTokenizerTest, IncludeDirectiveMaySpanLinesAndComments)
{
  RcScriptDir dir;
  dir.write("inc.rc", "x");
  GString main = dir.write("main.rc", "#\n/* between */\ninclude\n\"inc.rc\"\n");
  EXPECT_EQ(FileTokens(main), V({"x"}));
}

TEST(GRcTokenizerTest, IncludesAreFoundBesideTheOutermostScript)
{
  RcScriptDir dir;
  dir.write("second.rc", "two");
  dir.write("sub/second.rc", "wrong");
  dir.write("sub/first.rc", "one #include \"second\"");
  // The #include in sub/first.rc is resolved against the directory of main.rc. If it were resolved
  // beside the including file, sub/second.rc would be found and "wrong" would appear.
  GString main = dir.write("main.rc", "#include \"sub/first\" three");
  EXPECT_EQ(FileTokens(main), V({"one", "two", "three"}));
}

TEST(GRcTokenizerTest, IncludeErrors)
{
  RcScriptDir dir;
  std::string message;
  GString missing = dir.write("missing.rc", "#include \"nothere\"");
  EXPECT_EQ(FileTokenError(missing, &message), 7);
  EXPECT_NE(RcErrorLine(message).find("Can't find #include file: "), std::string::npos);
  EXPECT_NE(RcErrorLine(message).find("nothere"), std::string::npos);
  // The name is reported as the script writes it, without the extension added for the search.
  EXPECT_EQ(RcErrorLine(message).find("nothere.rc"), std::string::npos);
  GString unquoted = dir.write("unquoted.rc", "#include inc");
  EXPECT_EQ(FileTokenError(unquoted), 83);
}

// A link to a device that never ends is refused with the include named,
// before it fills the memory.
TEST(GRcTokenizerTest, AnIncludeOfEndlessDataIsAnError)
{
  RcScriptDir dir;
  GString main = dir.write("main.rc", "#include \"zero\"\n");
  GString zero = dir.path("zero.rc");
  char native[CCHMAXPATH];
  // symlink() belongs to the host system and needs a native path, so the path used by the
  // tokenizer is translated first.
  ASSERT_EQ(NO_ERROR, LxToNativePath(zero.cstring(), native, sizeof native));
  ASSERT_EQ(0, symlink("/dev/zero", native));
  std::string message;
  // Code 1 and not 7: the file is found, but it can't be read as a script.
  EXPECT_EQ(FileTokenError(main, &message), 1);
  EXPECT_NE(RcErrorLine(message).find("longer than"), std::string::npos) << message;
  EXPECT_NE(RcErrorLine(message).find("zero"), std::string::npos) << message;
}

TEST(GRcTokenizerTest, ConditionalBlocksAcrossIncludeFiles)
{
  RcScriptDir dir;
  dir.write("opens.rc", "#ifdef NONE\n");
  // A block has to be closed by the end of the file that opened it, so the #endif in main1.rc
  // comes too late.
  GString main1 = dir.write("main1.rc", "#include \"opens\"\n#endif\n");
  EXPECT_EQ(FileTokenError(main1), 4);
  dir.write("closes.rc", "b\n#endif\n");
  // The other direction is allowed: an included file may close a block that its includer opened,
  // and c then lies outside the condition.
  GString main2 = dir.write("main2.rc", "#ifndef NONE\na\n#include \"closes\"\nc\n");
  EXPECT_EQ(FileTokens(main2), V({"a", "b", "c"}));
}

// An include of the file itself without a guard ends with an error at a fixed
// depth; with a guard it reads the file once more and stops.
TEST(GRcTokenizerTest, SelfIncludeEndsWithAnErrorOrAtItsGuard)
{
  RcScriptDir dir;
  GString loop = dir.write("loop.rc", "x\n#include \"loop\"\n");
  std::string message;
  EXPECT_EQ(FileTokenError(loop, &message), 7);
  EXPECT_NE(message.find("Too many nested #include files"), std::string::npos);
  // The first pass defines ONCE and then includes the file again. The second pass skips the block
  // and yields x, after which the first goes on to its own x.
  GString guarded = dir.write("guarded.rc", "#ifndef ONCE\n#define ONCE 1\n#include \"guarded\"\n#endif\nx\n");
  EXPECT_EQ(FileTokens(guarded), V({"x", "x"}));
}

TEST(GRcTokenizerTest, ErrorTextNamesFileLineSourceAndIncludeStack)
{
  RcScriptDir dir;
  GString inc = dir.write("inc.rc", "ok\n#bad here\n");
  GString main = dir.write("main.rc", "first\n#include \"inc\"\n");
  std::string message;
  EXPECT_EQ(FileTokenError(main, &message), 39);
  // The source line keeps its line end and the layout adds another, hence the blank line before
  // the stack. The stack runs from the innermost file to the outermost.
  std::string expected = "Error:\tUnknown preprocessor directive: bad\nCode:\t39\nPath:\t" +
                         std::string(inc.cstring()) +
                         "\nLinenr:\t2\nSource:\t#bad here\n\n\nStack of nested #INCLUDE...:\n\n" +
                         std::string(inc.cstring()) + "\n" + std::string(main.cstring()) + "\n\n";
  EXPECT_EQ(message, expected);

  // A script read from a string has no including file, so the part with the stack is left out.
  EXPECT_EQ(TokenError("a\n#bad here\n", &message), 39);
  EXPECT_EQ(
      message,
      "Error:\tUnknown preprocessor directive: bad\nCode:\t39\nPath:\t<stream>\nLinenr:\t2\nSource:\t#bad here\n\n");
}

TEST(GRcTokenizerTest, EndOfStreamAfterTheLastModuleHasNoPosition)
{
  GRcTokenizer tokenizer(GString("a"), false);
  tokenizer.nextPreCompiledToken(false);
  try {
    // The last module is already closed at this point, so path, line number and source are empty,
    // though their labels stay in the text.
    tokenizer.nextPreCompiledToken(false);
    ADD_FAILURE();
  } catch (GRcException& e) {
    EXPECT_EQ(e.getCode(), 77);
    EXPECT_STREQ(e.getMessage().cstring(),
                 "Error:\tUnexpected End-Of-Stream!\nCode:\t77\nPath:\t\nLinenr:\t\nSource:\t\n");
  }
  // The exception leaves the tokenizer usable: asked again with true, it reports the end as an
  // empty token.
  EXPECT_TRUE(tokenizer.nextPreCompiledToken(true).isEmpty());
}

// Each value names the next macro twice, so the expansion doubles per level.
TEST(GRcTokenizerTest, ExponentialMacroExpansionEndsWithAnError)
{
  std::string script;
  // The parentheses matter. They make the value an expression whose result is text to be read
  // again, whereas a plain quoted value would stay one quoted token and expand no further. Forty
  // levels would mean 2^40 uses of the last name.
  for (int i = 0; i < 40; i++)
    script +=
        "#define M" + std::to_string(i) + " (\"M" + std::to_string(i + 1) + " M" + std::to_string(i + 1) + "\")\n";
  script += "M0\n";
  std::string message;
  EXPECT_EQ(TokenError(script.c_str(), &message), 2);
  EXPECT_NE(message.find("Too many macro expansions"), std::string::npos);
}

// Each of twenty files includes the next one twice: a million opens in all.
TEST(GRcTokenizerTest, ExponentialIncludesEndWithAnError)
{
  RcScriptDir dir;
  // Twenty levels of nesting are few enough to pass the depth limit, so it is the total number of
  // opened files that has to stop this. The expected message says "Too many #include files",
  // without the word nested.
  for (int i = 0; i < 20; i++) {
    std::string next = "f" + std::to_string(i + 1);
    dir.write("f" + std::to_string(i) + ".rc", "#include \"" + next + "\"\n#include \"" + next + "\"\n");
  }
  dir.write("f20.rc", "x\n");
  std::string message;
  EXPECT_EQ(FileTokenError(dir.path("f0.rc"), &message), 7);
  EXPECT_NE(message.find("Too many #include files"), std::string::npos);
}
