/*
 * Checks the expression parser from source text to typed value, mostly through tables that pair an
 * expression with its type and text, or with its error and position. The static entry point takes
 * plain text. Tests that build their own tokenizer use it to see what stays unread, to parse
 * several expressions in a row or to cause a processor fault in mid-read. Syntax errors are
 * rendered as one string, so a single comparison covers message, column and line. The later tests
 * work directly on operator and value objects, and the last one changes the global log level and
 * puts it back.
 */
#include "quor/util/GExpressionParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>

#include "quor/TestLogFile.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/util/GLog.h"
#include "quor/util/GTokenizer.h"

namespace {

using RValue = GExpressionParser::RValue;

// The text is compared with both getStringValue() and toString(), so it holds a STRING without its
// quotes and a FLOAT with six decimals.
struct ValueCase {
  const char* expression;
  const char* type;
  const char* text;
};

struct ErrorCase {
  const char* expression;
  const char* message;
  int column;
  int line;
};

// Must build the same layout as Expected(), for instance "Syntax error @3,0", because the two
// strings are compared whole.
std::string Describe(const GSyntaxErrorException& e)
{
  return std::string(e.getMessage().cstring()) + " @" + std::to_string(e.getColumn()) + "," +
         std::to_string(e.getLine());
}

// The error of an expression that must fail, as "message @column,line".
std::string ErrorOf(const char* expression)
{
  try {
    aptr<RValue> v = GExpressionParser::GetParsedExpression(expression);
    // A parse that wrongly succeeds is returned as text too, so the caller's comparison fails and
    // shows the value that came out.
    return "no error, value " + std::string(v->getStringValue().cstring());
  } catch (const GSyntaxErrorException& e) {
    return Describe(e);
  }
}

std::string Expected(const ErrorCase& c)
{
  return std::string(c.message) + " @" + std::to_string(c.column) + "," + std::to_string(c.line);
}

// A tokenizer over fixed tokens, for positions and faults that a text
// cannot produce.
class ScriptedTokenizer : public GAbstractTokenizer
{
public:
  GTokenizer inner;
  int column = 7;
  int line = 2;
  bool faultOnRead = false;

  explicit ScriptedTokenizer(const char* text) : inner(GString(text), GString("+-*/^%=!()"), false) {}
  virtual const GAbstractToken& getNextAbstractToken() override
  {
    if (faultOnRead) {
#if defined(__x86_64__)
      int divisor = 0;
      // Dividing by zero in C++ is undefined and the compiler may drop it, so the fault is made by
      // the instruction itself. cltd extends eax into edx for the 64-bit dividend. The clobber
      // list keeps the divisor out of both registers, and volatile keeps the statement although it
      // has no output.
      __asm__ volatile("movl $1, %%eax\n\tcltd\n\tidivl %0" : : "r"(divisor) : "eax", "edx", "cc");
#else
      // An integer division by zero need not trap on other processors, so the signal is raised by
      // hand. That is why the exact fault name is looked for in the log on x86-64 alone.
      std::raise(SIGFPE);
#endif
    }
    return inner.getNextAbstractToken();
  }
  virtual int getCurrentColumnNr() const override
  {
    return column;
  }
  virtual int getCurrentLineNr() const override
  {
    return line;
  }
};

}  // namespace

TEST(GExpressionParser, ExpressionsGiveTheirTypeAndValue)
{
  // The levels differ from C: "*" binds tighter than "/", and "+" tighter than "-". So 8 / 2 * 2
  // is 8 / 4 = 2, and 10 - 2 + 3 is 10 - 5 = 5. In 200 - 10% + 1 the percent gives 20, the sum 21
  // and the result 179. Equal operators go from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64, and a sign
  // binds before the power, so -2 ^ 2 is 4.
  const ValueCase cases[] = {
      // Precedence: every binary operator has a level of its own, and
      // equal levels apply from the left.
      {"1 + 2 * 3", "INTEGER", "7"},
      {"10 - 2 + 3", "INTEGER", "5"},
      {"8 / 2 * 2", "FLOAT", "2.000000"},
      {"2 ^ 3 ^ 2", "FLOAT", "64.000000"},
      {"-2 ^ 2", "FLOAT", "4.000000"},
      {"!2 == 1", "BOOLEAN", "false"},
      {"2 < 3 && 3 < 4", "BOOLEAN", "true"},
      {"1 > 2 || 2 > 1", "BOOLEAN", "true"},
      // Percent is always of the value before it.
      {"200 + 10%", "FLOAT", "220.000000"},
      {"200 * 10%", "FLOAT", "4000.000000"},
      {"200 - 10% + 1", "FLOAT", "179.000000"},
      // Parentheses.
      {"(1 + 2", "INTEGER", "3"},
      {"1 + 2) * 3", "INTEGER", "3"},
      {"(2 + 3) * (1 + 1)", "INTEGER", "10"},
      // Functions.
      {"abs(-5)", "FLOAT", "5.000000"},
      {"floor(-2.5)", "INTEGER", "-3"},
      {"ceil(2.1)", "INTEGER", "3"},
      {"floor(1e10)", "INTEGER", "-2147483648"},
      {"sqrt(4)", "FLOAT", "2.000000"},
      {"cos(0)", "FLOAT", "1.000000"},
      {"exp(0) + log(1)", "FLOAT", "1.000000"},
      {"rand(1)", "INTEGER", "0"},
      {"rand(-1)", "INTEGER", "0"},
      // Literals.
      {"0x1F", "INTEGER", "31"},
      {"0h1F", "INTEGER", "31"},
      {"0b101", "INTEGER", "5"},
      {"0o17", "INTEGER", "15"},
      {"08", "INTEGER", "8"},
      {"5T", "INTEGER", "5000"},
      {"2m", "INTEGER", "2000000"},
      {"1.5M", "FLOAT", "1500000.000000"},
      {"3B", "INTEGER", "-1294967296"},
      {"0B", "INTEGER", "0"},
      {"0T", "INTEGER", "0"},
      {"1e3", "FLOAT", "1000.000000"},
      {".5", "FLOAT", "0.500000"},
      {"5.", "FLOAT", "5.000000"},
      {"pi", "FLOAT", "3.141593"},
      {"true", "BOOLEAN", "true"},
      {"\"x y\"", "STRING", "x y"},
      {"''", "STRING", ""},
      // Unary operators bind to the operand that follows.
      {"!0", "BOOLEAN", "true"},
      {"~5", "INTEGER", "-6"},
      {"--3", "INTEGER", "3"},
      {"+3.5", "FLOAT", "3.500000"},
      {"2 ^ -1", "FLOAT", "0.500000"},
      // Values: the left operand's type decides.
      {"7 / 2", "FLOAT", "3.500000"},
      {"6 / 3", "FLOAT", "2.000000"},
      {"2147483647 + 1", "INTEGER", "-2147483648"},
      {"-(-2147483647 - 1)", "INTEGER", "-2147483648"},
      {"65536 * 65536", "INTEGER", "0"},
      {"1 + '2'", "INTEGER", "3"},
      {"'1' + 2", "STRING", "12"},
      {"2 + '1.5'", "FLOAT", "3.500000"},
      {"3 == '3.0'", "BOOLEAN", "true"},
      {"'3.0' == 3", "BOOLEAN", "false"},
      {"true == 5", "BOOLEAN", "true"},
      {"'abc' < 'abd'", "BOOLEAN", "true"},
      {"'B' < 'a'", "BOOLEAN", "true"},
      {"'a' == 'A'", "BOOLEAN", "false"},
      {"'b' >= 'b'", "BOOLEAN", "true"},
      {"!''", "BOOLEAN", "true"},
      {"!'x'", "BOOLEAN", "false"},
      {"!0.0", "BOOLEAN", "true"},
      {"0 || ''", "BOOLEAN", "false"},
      {"1 && 'x'", "BOOLEAN", "true"},
      {"1.5 == 1.5", "BOOLEAN", "true"},
      {"2 ^ 0.5 > 1.414", "BOOLEAN", "true"},
      // A floating-point overflow does not fault here; it is an infinity.
      {"1e308 * 10 > 1e308", "BOOLEAN", "true"},
  };
  // INTEGER results wrap at 32 bits: 3B is 3000000000 - 4294967296 = -1294967296, and 65536 *
  // 65536 is 2^32, which leaves 0. With an INTEGER on the left, 3 == '3.0' compares numbers and
  // holds, while the reversed form compares texts and does not.
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.expression);
    // A syntax error is recorded for its row and the loop goes on, so one bad row does not hide
    // the others. A null value ends the test, because the next lines dereference it.
    try {
      aptr<RValue> v = GExpressionParser::GetParsedExpression(c.expression);
      ASSERT_NE(nullptr, v.get());
      EXPECT_STREQ(c.type, v->getTypeName().cstring());
      EXPECT_STREQ(c.text, v->getStringValue().cstring());
      EXPECT_STREQ(c.text, v->toString().cstring());
    } catch (const GSyntaxErrorException& e) {
      ADD_FAILURE() << Describe(e);
    }
  }
}

TEST(GExpressionParser, ErrorsCarryTheirMessageColumnAndLine)
{
  // Columns are the tokenizer's: it counts each character read, so a token
  // ended by a separator counts that separator too.
  const ErrorCase cases[] = {
      {"", "Unexpected end of stream.", 0, 0},
      {"1 +", "Unexpected end of stream.", 3, 0},
      {"1 + 2 & 3", "Operator \"&\" not supported for type \"INTEGER\".", 8, 0},
      {"1 = 2", "Operator \"=\" not supported for type \"INTEGER\".", 4, 0},
      {"1 | 2", "Operator \"|\" not supported for type \"INTEGER\".", 4, 0},
      {"10%", "Wrong usage of percent", 2, 0},
      {"5 + 10%%", "Wrong usage of percent", 7, 0},
      {"()", "Unknown symbol: )", 1, 0},
      {"PI", "Unknown symbol: PI", 0, 0},
      {"ABS(1)", "Unknown function: ABS", 1, 0},
      {"foo(1 / 0)", "Divide by zero.", 7, 0},
      {"1 / 0 + foo", "Unknown symbol: foo", 8, 0},
      {"0q1", "Not a number: 0q1", 0, 0},
      {"12q", "Not a number: 12", 0, 0},
      {"0x10T", "Not a number: 0x10T", 0, 0},
      {"1e-5", "Not a number: 1", 1, 0},
      {"1,5", "Not a number: 1,5", 0, 0},
      {"1.2.3", "Not a number: 1.2.3", 0, 0},
      {"99999999999", "Not a number: 99999999999", 0, 0},
      {"1 2", "Unknown operator: 2", 2, 0},
      {"1 'x'", "Unknown operator: x", 4, 0},
      {"1 ! 2", "Syntax error", 3, 0},
      {"sqrt(-1)", "Argument of sqrt() must be >= 0.0", 5, 0},
      {"7 / 0", "Divide by zero.", 3, 0},
      {"1.0 / 0", "Divide by zero.", 5, 0},
      {"1 / false", "Divide by zero.", 3, 0},
      {"2 * 'abc'", "STRING value not possible to convert to INTEGER", 8, 0},
      {"1.5 + 'abc'", "STRING value not possible to convert to FLOAT", 10, 0},
      {"'abc' * 2", "Operator \"*\" not supported for type \"STRING\".", 8, 0},
      {"~1.5", "Operator \"~\" not supported for type \"FLOAT\".", 2, 0},
      {"-true", "Negation not supported for type BOOLEAN", 4, 0},
      {"+'x'", "Allegation not supported for type STRING", 3, 0},
      {"true + 1", "Operator \"+\" not supported for type \"BOOLEAN\".", 7, 0},
      {"1 +\n\n 'x' * 2", "Operator \"*\" not supported for type \"STRING\".", 7, 2},
      {"rand(0)", "Runtime exception. Probably a floating point error, such as value-overflow or divide-by-zero.", 7,
       0},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Expected(c), ErrorOf(c.expression));
  }
}

TEST(GExpressionParser, SurplusCloseParenthesisLeavesTheRestUnread)
{
  GTokenizer tokenizer(GString("1 + 2) * 3"), GString("+-*/^%=!()"), false);
  GExpressionParser parser(tokenizer);
  aptr<RValue> v = parser.getParsedExpression();
  EXPECT_EQ(3, v->getIntValue());
  // The parser has consumed the surplus parenthesis and nothing beyond it, so the next token is
  // the operator behind it.
  EXPECT_TRUE(tokenizer.getNextToken() == GString("*"));
}

TEST(GExpressionParser, OneParserEvaluatesConsecutiveExpressions)
{
  // Each surplus parenthesis ends one expression and the end of the text ends the third. This
  // works only if the parser reads no token ahead and carries no state over from one call to the
  // next.
  GTokenizer tokenizer(GString("1 + 2) 3 * 4) 'a' + 'b'"), GString("+-*/^%=!()"), false);
  GExpressionParser parser(tokenizer);
  EXPECT_EQ(3, parser.getParsedExpression()->getIntValue());
  EXPECT_EQ(12, parser.getParsedExpression()->getIntValue());
  EXPECT_STREQ("ab", parser.getParsedExpression()->getStringValue().cstring());
}

TEST(GExpressionParser, DeepNestingEndsInASyntaxErrorNotInAStackOverflow)
{
  // One level below the limit must still parse. The closing parentheses can be left out, since the
  // end of the text closes whatever is open.
  std::string fits(GExpressionParser::MaxNestingDepth - 1, '(');
  fits += "1";
  EXPECT_EQ(1, GExpressionParser::GetParsedExpression(fits.c_str())->getIntValue());

  // Parentheses and unary operators can each nest without a bound, so the limit has to hold for
  // both.
  for (char c : {'(', '-', '!'}) {
    std::string deep(100000, c);
    deep += "1";
    // The message is 32 characters long. The cut drops the position behind it, which this test
    // leaves open.
    EXPECT_EQ("Expression is nested too deeply.", ErrorOf(deep.c_str()).substr(0, 32)) << c;
  }
  // A long flat expression is no nesting.
  std::string flat = "1";
  for (int i = 0; i < 5000; i++)
    flat += " + 1";
  EXPECT_EQ(5001, GExpressionParser::GetParsedExpression(flat.c_str())->getIntValue());
}

TEST(GExpressionParser, AProcessorFaultEndsInTheRuntimeErrorAtTheCurrentPosition)
{
  // The crash report is read back from the test log further down, so the log is needed before the
  // parser runs.
  REQUIRE_TEST_LOG_();
  ScriptedTokenizer tokenizer("1 + 2");
  // The fault strikes inside the parser's first read, before the inner tokenizer is asked for
  // anything.
  tokenizer.faultOnRead = true;
  GExpressionParser parser(tokenizer);
  try {
    (void)parser.getParsedExpression();
    FAIL() << "no exception";
  } catch (const GSyntaxErrorException& e) {
    EXPECT_STREQ("Runtime exception. Probably a floating point error, such as value-overflow or divide-by-zero.",
                 e.getMessage().cstring());
    EXPECT_EQ(7, e.getColumn());
    EXPECT_EQ(2, e.getLine());
  }
  std::string log = TestLogFile::Text();
  // The crash report, written under the parser's method.
  EXPECT_NE(std::string::npos, log.find("GExpressionParser\tgetParsedExpression()\tException information as follows:"));
#if defined(__x86_64__)
  // Only the real divide instruction yields this fault name, so the condition matches the one in
  // ScriptedTokenizer.
  EXPECT_NE(std::string::npos, log.find("XCPT_INTEGER_DIVIDE_BY_ZERO"));
#endif

  // The parser is usable again afterwards.
  tokenizer.faultOnRead = false;
  // The fault came before the inner tokenizer moved, so the whole text "1 + 2" is still there to
  // be read.
  EXPECT_EQ(3, parser.getParsedExpression()->getIntValue());
}

TEST(GExpressionParser, ValueOfTheCalculatorFormOutlivesItsTokenizer)
{
  aptr<RValue> v = GExpressionParser::GetParsedExpression("1 + 1");
  aptr<RValue> copy = v->clone();
  EXPECT_EQ(2, copy->getIntValue());
  EXPECT_EQ(0, copy->getColumnNr());
  EXPECT_EQ(0, copy->getLineNr());
  // The tokenizer is a temporary that dies at the end of this statement, so the operator must not
  // depend on it when it is applied below.
  GExpressionParser::Operator plus(GTokenizer(GString("x"), false));
  plus.setOperator(GExpressionParser::Operator::Add, true);
  // Original and copy are both 2, so the sum is 4. Neither needs the tokenizer it was parsed with.
  EXPECT_EQ(4, v->applyBinaryOperator(plus, *copy)->getIntValue());
}

TEST(GExpressionParser, OperatorTextsAndUnknownIdentifiers)
{
  GTokenizer tokenizer(GString(""), false);
  GExpressionParser::Operator op(tokenizer);
  EXPECT_EQ(GExpressionParser::Operator::None, op.getID());
  EXPECT_STREQ("", op.toString().cstring());
  // The IDs are written as plain numbers, not through the named constants, so renumbering a
  // constant cannot slip through. They run without a gap from 0x63 down to 0x52.
  const std::pair<unsigned char, const char*> texts[] = {
      {0x63, "="},  {0x62, "!"},  {0x61, "~"}, {0x60, "^"}, {0x5F, "*"},  {0x5E, "/"},
      {0x5D, "&"},  {0x5C, "+"},  {0x5B, "-"}, {0x5A, "|"}, {0x59, "=="}, {0x58, "!="},
      {0x57, "<="}, {0x56, ">="}, {0x55, "<"}, {0x54, ">"}, {0x53, "&&"}, {0x52, "||"}};
  for (const auto& [id, text] : texts) {
    op.setOperator(id, true);
    EXPECT_STREQ(text, op.toString().cstring());
  }
  // An ID without a text is accepted here; the exception comes only when the text is asked for.
  op.setOperator(7, true);
  try {
    (void)op.toString();
    FAIL() << "no exception";
  } catch (const GIllegalStateException& e) {
    EXPECT_STREQ("Unknown operator ID: 7", e.getMessage().cstring());
  }
}

TEST(GExpressionParserRValue, ConversionsFollowTheTypeRules)
{
  GTokenizer t(GString(""), false);
  // A plain cast of 1e10 or of a not-a-number to int is undefined in C++, so the class must settle
  // the result itself: both give the smallest int. A value in range is cut towards zero, so -2.9
  // becomes -2, where floor() would give -3.
  GExpressionParser::RValueInteger big(t, 1e10);
  GExpressionParser::RValueInteger nan(t, std::nan(""));
  GExpressionParser::RValueInteger truncated(t, -2.9);
  // The smallest int is written as a difference because 2147483648 does not fit an int.
  EXPECT_EQ(-2147483647 - 1, big.getIntValue());
  EXPECT_EQ(-2147483647 - 1, nan.getIntValue());
  EXPECT_EQ(-2, truncated.getIntValue());

  GExpressionParser::RValueString empty(t, "");
  // A leading blank is accepted. Whether a text counts as floating point is a separate question:
  // "1e5" has no dot and does not, and "abc." has a dot but no number and does not either.
  GExpressionParser::RValueString number(t, " 12.75");
  GExpressionParser::RValueString noDot(t, "1e5");
  GExpressionParser::RValueString dotOnly(t, "abc.");
  EXPECT_EQ(0, empty.getIntValue());
  EXPECT_FALSE(empty.getBoolValue());
  EXPECT_EQ(12, number.getIntValue());
  EXPECT_DOUBLE_EQ(12.75, number.getDoubleValue());
  EXPECT_TRUE(number.isFloatingPoint());
  EXPECT_FALSE(noDot.isFloatingPoint());
  EXPECT_FALSE(dotOnly.isFloatingPoint());
  // A text that is no number throws, while the empty text above quietly converts to 0.
  EXPECT_THROW(dotOnly.getDoubleValue(), GSyntaxErrorException);

  GExpressionParser::RValueDouble notANumber(t, std::nan(""));
  EXPECT_TRUE(notANumber.getBoolValue());
  EXPECT_EQ(-2147483647 - 1, notANumber.getIntValue());
  GExpressionParser::Operator op(t);
  // Only NotEqual holds when a not-a-number is compared, even with itself. LessOrEqual therefore
  // cannot be computed as the negation of Greater, which would give true here.
  const std::pair<unsigned char, bool> comparisons[] = {
      {GExpressionParser::Operator::Equal, false},       {GExpressionParser::Operator::NotEqual, true},
      {GExpressionParser::Operator::Less, false},        {GExpressionParser::Operator::Greater, false},
      {GExpressionParser::Operator::LessOrEqual, false}, {GExpressionParser::Operator::GreaterOrEqual, false}};
  for (const auto& [id, expected] : comparisons) {
    op.setOperator(id, true);
    EXPECT_EQ(expected, notANumber.applyBinaryOperator(op, notANumber)->getBoolValue()) << int(id);
  }
  // A not-a-number divisor is no division by zero.
  op.setOperator(GExpressionParser::Operator::Divide, true);
  // The zero check must compare with 0 and let a not-a-number pass, so that the result is a
  // not-a-number and no exception.
  EXPECT_TRUE(std::isnan(big.applyBinaryOperator(op, notANumber)->getDoubleValue()));

  GExpressionParser::RValueBoolean yes(t, true);
  EXPECT_EQ(1, yes.getIntValue());
  EXPECT_DOUBLE_EQ(1.0, yes.getDoubleValue());
  aptr<RValue> copy = yes.clone();
  EXPECT_STREQ("BOOLEAN", copy->getTypeName().cstring());
  EXPECT_TRUE(copy->getBoolValue());
}

TEST(GExpressionParserRValue, LogicalOperatorsAskTheRightValueOnlyWhenNeeded)
{
  // A STRING that cannot convert would throw if its double were asked.
  class Untouchable : public GExpressionParser::RValueString
  {
  public:
    // Mutable, because the overridden getter that counts is const.
    mutable int asked = 0;
    explicit Untouchable(const GAbstractTokenizer& t) : RValueString(t, "x") {}
    virtual bool getBoolValue() const override
    {
      asked++;
      return true;
    }
  };
  GTokenizer t(GString(""), false);
  Untouchable right(t);
  GExpressionParser::RValueInteger zero(t, 0);
  GExpressionParser::RValueInteger one(t, 1);
  GExpressionParser::Operator op(t);
  op.setOperator(GExpressionParser::Operator::And, true);
  // A false left side settles And, and below a true left side settles Or, so the counter must
  // still be 0 after both.
  EXPECT_FALSE(zero.applyBinaryOperator(op, right)->getBoolValue());
  op.setOperator(GExpressionParser::Operator::Or, true);
  EXPECT_TRUE(one.applyBinaryOperator(op, right)->getBoolValue());
  EXPECT_EQ(0, right.asked);
  // A false left side leaves Or undecided, so the right value is asked, and exactly once.
  EXPECT_TRUE(zero.applyBinaryOperator(op, right)->getBoolValue());
  EXPECT_EQ(1, right.asked);
}

TEST(GExpressionParserRValue, DebugCountersCountOnlyUnderTheDebugLevel)
{
  int level = GLog::GetFilterLevel();
  GLog::SetFilterLevel(GLog::PROD);
  // The counters are static and may hold counts from earlier tests, so the checks compare with
  // these starting values.
  int total = RValue::GetTotalCount();
  int remaining = RValue::GetRemainingCount();
  (void)GExpressionParser::GetParsedExpression("1 + 2");
  EXPECT_EQ(total, RValue::GetTotalCount());

  GLog::SetFilterLevel(GLog::DEBUG);
  {
    // The inner block makes the value die while the debug level is still set. Its destruction has
    // to be counted for the remaining count to return to its start.
    aptr<RValue> v = GExpressionParser::GetParsedExpression("1 + 2");
    // The two literals and the sum.
    EXPECT_EQ(total + 3, RValue::GetTotalCount());
    // Three values were made and the two literals are gone again, which leaves the sum held by v.
    EXPECT_EQ(remaining + 1, RValue::GetRemainingCount());
  }
  EXPECT_EQ(remaining, RValue::GetRemainingCount());
  GLog::SetFilterLevel(level);
}
