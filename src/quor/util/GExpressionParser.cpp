/*
 * Evaluates an expression by recursive descent. getParsedExpression guards the run against
 * processor faults and calls parseExpression, which collects the values and operators of one
 * nesting level and then reduces them to a single value. Each operand comes from parseOperand,
 * which calls itself for signs and unary operators and parseExpression for parentheses and
 * function arguments. All of them read from one tokenizer and share the depth count. A token is
 * overwritten by the next read, so whatever is still needed of it, such as its text or column, has
 * to be taken before reading on.
 */
#include "quor/util/GExpressionParser.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "quor/GOS2Exception.h"
#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GArray.h"
#include "quor/util/GTokenizer.h"

namespace {

const GString TextFalse("false");
const GString TextTrue("true");
const GString TextOpenParen("(");
const GString TextPi("pi");
const GString TextPercent("%");
const GString TextCloseParen(")");
const GString TextMinus("-");
const GString TextPlus("+");

const char* const RuntimeErrorMessage =
    "Runtime exception. Probably a floating point error, such as value-overflow or divide-by-zero.";

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// What a value of GetParsedExpression refers to once its own tokenizer is
// gone: the end of the input, at line 0 and column 0. It holds no state, so
// one instance serves every thread.
class FinishedTokenizer : public GAbstractTokenizer
{
private:
  class EndToken : public GAbstractToken
  {
  public:
    virtual bool isQuoted() const override { return false; }
    virtual char getQuoteCharacter() const override { return '"'; }
    virtual bool isEmpty() const override { return true; }
    virtual char getCharacter(int) const override { return '\0'; }
    virtual int getLength() const override { return 0; }
    virtual bool operator==(const GString& str) const override { return str.isEmpty(); }
    virtual bool operator!=(const GString& str) const override { return !str.isEmpty(); }
    virtual GString toString() const override { return GString::Empty; }
  };
  EndToken end;

public:
  virtual const GAbstractToken& getNextAbstractToken() override { return end; }
  virtual int getCurrentColumnNr() const override { return 0; }
  virtual int getCurrentLineNr() const override { return 0; }
};

FinishedTokenizer& Finished()
{
  // Never destroyed: values may outlive every other static object.
  static FinishedTokenizer* finished = new FinishedTokenizer();
  return *finished;
}

}  // namespace

// Counts one nesting step of the evaluation and refuses one too many.
class GExpressionParser::DepthScope
{
private:
  GExpressionParser& parser;

public:
  // Throws before counting: a constructor that throws gets no destructor call, so the count stays
  // balanced. With the limit of 100, ninety-nine open parentheses and a number pass, and one
  // parenthesis more fails.
  explicit DepthScope(GExpressionParser& parser) : parser(parser)
  {
    if (parser.depth >= MaxNestingDepth)
      parser.throwSyntaxError("Expression is nested too deeply.", parser.tokenizer.getCurrentColumnNr(),
                              parser.tokenizer.getCurrentLineNr());
    parser.depth++;
  }
  // Runs on return and on a C++ exception alike, but not after a processor fault, which is why
  // getParsedExpression resets the count.
  ~DepthScope() { parser.depth--; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// ---------------------------------------------------------------------------
// Operator

GExpressionParser::Operator::Operator(const GAbstractTokenizer& tokenizer)
    : id(None), binary(0), lineNr(tokenizer.getCurrentLineNr()), columnNr(tokenizer.getCurrentColumnNr())
{}

GExpressionParser::Operator::Operator(const Operator& src)
    : GObject(src), id(src.id), binary(src.binary), lineNr(src.lineNr), columnNr(src.columnNr)
{}

GExpressionParser::Operator::~Operator() {}

void GExpressionParser::Operator::setOperator(unsigned char id, bool binary)
{
  this->id = id;
  this->binary = binary ? 1 : 0;
}

GString GExpressionParser::Operator::toString() const
{
  switch (id) {
  case None:
    return GString::Empty;
  case Assign:
    return "=";
  case Not:
    return "!";
  case Complement:
    return "~";
  case Power:
    return "^";
  case Multiply:
    return "*";
  case Divide:
    return "/";
  case BitAnd:
    return "&";
  case Add:
    return "+";
  case Subtract:
    return "-";
  case BitOr:
    return "|";
  case Equal:
    return "==";
  case NotEqual:
    return "!=";
  case LessOrEqual:
    return "<=";
  case GreaterOrEqual:
    return ">=";
  case Less:
    return "<";
  case Greater:
    return ">";
  case And:
    return "&&";
  case Or:
    return "||";
  default:
    gthrow_(GIllegalStateException(GString("Unknown operator ID: %d", GVArgs(static_cast<int>(id)))));
  }
}

// ---------------------------------------------------------------------------
// Parser

GExpressionParser::GExpressionParser(GAbstractTokenizer& tokenizer) : tokenizer(tokenizer) {}

GExpressionParser::~GExpressionParser() {}

void GExpressionParser::throwSyntaxError(const GString& message, int column, int line) const
{
  gthrow_(GSyntaxErrorException(message, column, line));
}

aptr<GExpressionParser::RValue> GExpressionParser::getParsedExpression()
{
  aptr<RValue> result;
  depth = 0;
  bool trapped = GOS2Exception::RunProtected([this, &result] { result = parseExpression(); }, __FILE__, __LINE__,
                                             "GExpressionParser::getParsedExpression()");
  if (trapped) {
    // The jump skipped the unwinding of the evaluation; start counting anew.
    depth = 0;
    // The position is where reading had got to, which can lie well past the failing operator, as
    // binary operators are applied only at the end of their level.
    throwSyntaxError(RuntimeErrorMessage, tokenizer.getCurrentColumnNr(), tokenizer.getCurrentLineNr());
  }
  return result;
}

aptr<GExpressionParser::RValue> GExpressionParser::GetParsedExpression(const GString& expression)
{
  GTokenizer tokenizer(expression, GString("+-*/^%=!()[]<>&|~"), false);
  GArray<GString> operators(6, -3);
  for (const char* op : {"&&", "||", "==", "!=", "<=", ">="})
    operators.add(new GString(op), true);
  // Must be set before the first token is read: if <= came as two tokens, 1<=2 would end in
  // "Unknown symbol: =".
  tokenizer.setMultiCharSeparators(operators);
  GExpressionParser parser(tokenizer);
  aptr<RValue> result;
  try {
    result = parser.getParsedExpression();
  } catch (const GIOException& e) {
    gthrow_(GSyntaxErrorException(e.toString(), 0, 0));
  }
  result->tokenizer = &Finished();
  return result;
}

// Sorts tokens by their first two characters, with a blank standing in for a missing one, so that
// single characters land in the first switch. An empty token or a word such as sin matches
// nothing, and op is then left unchanged. Quoted tokens are refused first, so that a plus sign in
// quotes stays a string.
bool GExpressionParser::parseOperator(const GAbstractToken& token, Operator& op)
{
  if (token.isQuoted())
    return false;
  int length = token.getLength();
  char c0 = length > 0 ? token.getCharacter(0) : ' ';
  char c1 = length > 1 ? token.getCharacter(1) : ' ';
  unsigned char id = Operator::None;
  if (c1 == ' ') {
    switch (c0) {
    case '=':
      id = Operator::Assign;
      break;
    case '!':
      id = Operator::Not;
      break;
    case '<':
      id = Operator::Less;
      break;
    case '>':
      id = Operator::Greater;
      break;
    case '&':
      id = Operator::BitAnd;
      break;
    case '|':
      id = Operator::BitOr;
      break;
    case '+':
      id = Operator::Add;
      break;
    case '-':
      id = Operator::Subtract;
      break;
    case '*':
      id = Operator::Multiply;
      break;
    case '/':
      id = Operator::Divide;
      break;
    case '^':
      id = Operator::Power;
      break;
    case '~':
      id = Operator::Complement;
      break;
    default:
      break;
    }
  } else if (c1 == '=') {
    switch (c0) {
    case '=':
      id = Operator::Equal;
      break;
    case '!':
      id = Operator::NotEqual;
      break;
    case '<':
      id = Operator::LessOrEqual;
      break;
    case '>':
      id = Operator::GreaterOrEqual;
      break;
    default:
      break;
    }
  } else if (c1 == c0) {
    if (c0 == '&')
      id = Operator::And;
    else if (c0 == '|')
      id = Operator::Or;
  }
  if (id == Operator::None)
    return false;
  op.setOperator(id, id != Operator::Not && id != Operator::Complement);
  return true;
}

// Reads one nesting level including the parenthesis that closes it. At each turn of the loop there
// is one value more than there are operators, which the reduction below relies on.
aptr<GExpressionParser::RValue> GExpressionParser::parseExpression()
{
  // The first operand is read before the lists exist, so that a fault at the
  // very start of a level leaves nothing of this level allocated.
  aptr<RValue> first = parseOperand();
  GArray<RValue> values(16, -3);
  GArray<Operator> operators(16, -3);
  values.add(first.release(), true);

  for (;;) {
    const GAbstractToken* token = &tokenizer.getNextAbstractToken();
    bool percentSeen = false;
    // A percentage is worked out at once, before any precedence: 200 + 10% turns 10 into 20.0 and
    // gives 220, and 100 + 200 + 10% takes 10% of 200, not of 300, and gives 320. It needs a value
    // before it, so 10% alone is an error, as is a second percent sign.
    while (*token == TextPercent) {
      int n = values.getCount();
      if (percentSeen || n < 2)
        throwSyntaxError("Wrong usage of percent", tokenizer.getCurrentColumnNr() - token->getLength(),
                         tokenizer.getCurrentLineNr());
      // Always of the value just before, whatever the operator between.
      double percent = values.get(n - 2).getDoubleValue() * values.get(n - 1).getDoubleValue() / 100.0;
      values.set(n - 1, new RValueDouble(tokenizer, percent), true);
      percentSeen = true;
      token = &tokenizer.getNextAbstractToken();
    }
    if (token->isEmpty() || *token == TextCloseParen)
      break;
    Operator op(tokenizer);
    int tokenStart = tokenizer.getCurrentColumnNr() - token->getLength();
    if (!parseOperator(*token, op))
      throwSyntaxError(GString("Unknown operator: %s", GVArgs(token->toString())), tokenStart,
                       tokenizer.getCurrentLineNr());
    // Only ! and ~ are refused here: they stand before an operand, not between two, so 2 ! 3 is an
    // error.
    if (!op.isBinary())
      throwSyntaxError("Syntax error", tokenStart, tokenizer.getCurrentLineNr());
    operators.add(new Operator(op), true);
    aptr<RValue> operand = parseOperand();
    values.add(operand.release(), true);
  }

  // The tightest operator first, the leftmost of equals: every binary
  // operator is left-associative.
  while (operators.getCount() > 0) {
    int best = 0;
    for (int i = 1, n = operators.getCount(); i < n; i++) {
      // Strictly greater keeps the leftmost of equals: 8-2-1 gives 5, while >= would give 7.
      if (operators.get(i).getID() > operators.get(best).getID())
        best = i;
    }
    aptr<RValue> result = values.get(best).applyBinaryOperator(operators.get(best), values.get(best + 1));
    values.set(best, result.release(), true);
    values.remove(best + 1);
    operators.remove(best);
  }
  return aptr<RValue>(values.detach(0));
}

// The order of the tests matters: quoted text is taken out before the comparisons with
// parenthesis, signs and constants, so a quoted pi stays a string. What matches nothing must be a
// function name.
aptr<GExpressionParser::RValue> GExpressionParser::parseOperand()
{
  DepthScope nesting(*this);
  const GAbstractToken& token = tokenizer.getNextAbstractToken();
  if (token.isEmpty())
    throwSyntaxError("Unexpected end of stream.", tokenizer.getCurrentColumnNr(), tokenizer.getCurrentLineNr());

  Operator op(tokenizer);
  // A binary operator falls through from here: plus and minus are taken as signs below, while the
  // second * of 2 * * 3 ends as an unknown symbol.
  if (parseOperator(token, op) && !op.isBinary()) {
    aptr<RValue> operand = parseOperand();
    return operand->applyUnaryOperator(op);
  }
  if (token.isQuoted())
    return aptr<RValue>(new RValueString(tokenizer, token.toString()));
  if (token == TextOpenParen)
    return parseExpression();
  if (token == TextPlus) {
    aptr<RValue> operand = parseOperand();
    return operand->applyUnaryPlus();
  }
  // The sign belongs to the operand and so binds tighter than every binary operator: -2^2 is
  // (-2)^2 = 4.
  if (token == TextMinus) {
    aptr<RValue> operand = parseOperand();
    return operand->applyNegation();
  }
  char c0 = token.getCharacter(0);
  if (IsDigit(c0) || c0 == '.')
    return parseNumber(token);
  if (token == TextTrue)
    return aptr<RValue>(new RValueBoolean(tokenizer, true));
  if (token == TextFalse)
    return aptr<RValue>(new RValueBoolean(tokenizer, false));
  if (token == TextPi)
    return aptr<RValue>(new RValueDouble(tokenizer, 3.141592653589793));

  // A function name; the token is overwritten by the next read.
  GString name = token.toString();
  int nameColumn = tokenizer.getCurrentColumnNr() - token.getLength();
  int nameLine = tokenizer.getCurrentLineNr();
  const GAbstractToken& next = tokenizer.getNextAbstractToken();
  if (next != TextOpenParen)
    throwSyntaxError(GString("Unknown symbol: %s", GVArgs(name)), nameColumn, nameLine);
  aptr<RValue> argument = parseExpression();
  return applyFunction(name, *argument, nameColumn, nameLine);
}

// Reads an unsigned literal; a sign was handled by parseOperand. The spelling decides the type: a
// point or exponent gives FLOAT, as 1.5t = 1500.0, and other forms give INTEGER, as 2t = 2000 or
// 0x1F = 31.
aptr<GExpressionParser::RValue> GExpressionParser::parseNumber(const GAbstractToken& token)
{
  GString text = token.toString();
  int column = tokenizer.getCurrentColumnNr() - token.getLength();
  int line = tokenizer.getCurrentLineNr();
  auto fail = [this, column, line](const GString& literal) {
    throwSyntaxError(GString("Not a number: ") + literal, column, line);
  };

  int n = text.length();
  // More than two characters are required, so that 0t and 0b are still a zero with a multiplier
  // letter. The letter B thus has two meanings: 0b11 is binary 3, and 2b is two thousand million.
  // 0.5 and 007 are left to the code below.
  if (text.charAt(0) == '0' && n > 2 && text.charAt(1) != '.' && !IsDigit(GCharacter::ToUpperCase(text.charAt(1)))) {
    short radix = 0;
    switch (GCharacter::ToUpperCase(text.charAt(1))) {
    case 'X':
    case 'H':
      radix = 16;
      break;
    case 'O':
      radix = 8;
      break;
    case 'B':
      radix = 2;
      break;
    default:
      fail(text);
    }
    int value = 0;
    try {
      value = GInteger::ParseInt(text.substring(2), radix);
    } catch (const GNumberFormatException&) {
      fail(text);
    }
    return aptr<RValue>(new RValueInteger(tokenizer, value));
  }

  int multiplier = 1;
  char last = text.lastChar();
  if (last != '.' && !IsDigit(last)) {
    text.removeLastChar();
    switch (GCharacter::ToUpperCase(last)) {
    case 'T':
      multiplier = 1000;
      break;
    case 'M':
      multiplier = 1000000;
      break;
    case 'B':
      multiplier = 1000000000;
      break;
    default:
      fail(text);
    }
  }

  if (text.contains('.') || text.contains('E') || text.contains('e')) {
    double value = 0.0;
    if (!GDouble::TryParseDouble(text, value))
      fail(text);
    return aptr<RValue>(new RValueDouble(tokenizer, value * multiplier));
  }
  int value = 0;
  try {
    value = GInteger::ParseInt(text, 0);
  } catch (const GNumberFormatException&) {
    fail(text);
  }
  // 32 bits without an overflow test: '3B' wraps.
  uint32_t product = static_cast<uint32_t>(value) * static_cast<uint32_t>(multiplier);
  // For 3B the product is 3000000000 - 4294967296 = -1294967296. The multiplication is unsigned
  // because overflow of signed integers is undefined in C++.
  return aptr<RValue>(new RValueInteger(tokenizer, static_cast<int>(product)));
}

aptr<GExpressionParser::RValue> GExpressionParser::applyFunction(const GString& name, const RValue& argument,
                                                                 int column, int line)
{
  using Fn = double (*)(double);
  struct FloatFunction {
    const char* name;
    Fn fn;
  };
  // The lambdas pick the double version of each overloaded std function and convert to a plain
  // pointer. Angles are in radians, and log is the natural logarithm.
  static const FloatFunction floatFunctions[] = {
      {"acos", [](double d) { return std::acos(d); }}, {"asin", [](double d) { return std::asin(d); }},
      {"atan", [](double d) { return std::atan(d); }}, {"cos", [](double d) { return std::cos(d); }},
      {"exp", [](double d) { return std::exp(d); }},   {"log", [](double d) { return std::log(d); }},
      {"sin", [](double d) { return std::sin(d); }},   {"tan", [](double d) { return std::tan(d); }}};

  if (name == "abs") {
    double d = argument.getDoubleValue();
    return aptr<RValue>(new RValueDouble(tokenizer, d < 0.0 ? -d : d));
  }
  for (const FloatFunction& f : floatFunctions) {
    if (name == f.name)
      return aptr<RValue>(new RValueDouble(tokenizer, f.fn(argument.getDoubleValue())));
  }
  // ceil and floor give an INTEGER where the functions above give a FLOAT: ceil(-1.5) is -1 and
  // floor(-1.5) is -2.
  if (name == "ceil")
    return aptr<RValue>(new RValueInteger(tokenizer, std::ceil(argument.getDoubleValue())));
  if (name == "floor")
    return aptr<RValue>(new RValueInteger(tokenizer, std::floor(argument.getDoubleValue())));
  if (name == "sqrt") {
    double d = argument.getDoubleValue();
    // Written as a negation so that NaN is refused as well; d < 0.0 would let it through. The
    // reported column is moved past the name, towards the argument.
    if (!(d >= 0.0))
      throwSyntaxError("Argument of sqrt() must be >= 0.0", column + name.length(), line);
    return aptr<RValue>(new RValueDouble(tokenizer, std::sqrt(d)));
  }
  if (name == "rand") {
    int n = argument.getIntValue();
    // A remainder by zero would fault the processor; the outcome is the
    // same error that the trap would give, without the trap.
    if (n == 0)
      throwSyntaxError(RuntimeErrorMessage, tokenizer.getCurrentColumnNr(), tokenizer.getCurrentLineNr());
    // rand(6) gives 0 to 5. The sign of n has no effect, as a remainder takes the sign of the
    // dividend, which is never negative here.
    return aptr<RValue>(new RValueInteger(tokenizer, std::rand() % n));
  }
  // Reached only after the argument has been evaluated, so an error inside the argument is
  // reported first.
  throwSyntaxError(GString("Unknown function: ") + name, column, line);
}
