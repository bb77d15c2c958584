/*
 * Implements text operands, whose own operators work on characters: "+" joins and comparisons
 * order by text, after the right operand has been turned into a string. Numbers come into play
 * when a numeric type on the left asks for them, and text that does not parse then throws. So "5"
 * + 1 gives "51", but 5 + "1" gives 6.
 */
#include "quor/util/GExpressionParserRValueString.h"

#include "quor/primitives/GDouble.h"

GExpressionParser::RValueString::RValueString(const GAbstractTokenizer& tokenizer, const GString& value)
    : RValue(tokenizer), value(value)
{}

GExpressionParser::RValueString::~RValueString() {}

aptr<GExpressionParser::RValue> GExpressionParser::RValueString::clone() const
{
  return aptr<RValue>(new RValueString(getTokenizer(), value));
}

GString GExpressionParser::RValueString::getTypeName() const
{
  return "STRING";
}

bool GExpressionParser::RValueString::parse(double& result) const
{
  return GDouble::TryParseDouble(value, result);
}

bool GExpressionParser::RValueString::isFloatingPoint() const
{
  double ignored;
  // Tells an INTEGER on the left which arithmetic to use: "12" has no point and stays integer,
  // "1.5" selects double, and "a.b" fails to parse and counts as not floating.
  return value.contains('.') && parse(ignored);
}

int GExpressionParser::RValueString::getIntValue() const
{
  double d;
  // The error is placed by this string's own position, because no operator is known here.
  if (!parse(d))
    throwError(getTypeName() + " value not possible to convert to INTEGER", getColumnNr() - 1, getLineNr());
  // Parsing as a double first lets text with a fraction convert as well: "7.9" gives 7.
  return TruncateToInt(d);
}

double GExpressionParser::RValueString::getDoubleValue() const
{
  double d;
  if (!parse(d))
    throwError(getTypeName() + " value not possible to convert to FLOAT", getColumnNr() - 1, getLineNr());
  return d;
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueString::applyBinaryOperator(const Operator& op,
                                                                                     const RValue& right) const
{
  // No numeric comparison takes place, even if both texts are numbers: "10" < "9" is true because
  // "1" sorts before "9".
  switch (op.getID()) {
  case Operator::Equal:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value.equals(right.getStringValue())));
  case Operator::NotEqual:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), !value.equals(right.getStringValue())));
  case Operator::LessOrEqual:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value.compare(right.getStringValue()) <= 0));
  case Operator::GreaterOrEqual:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value.compare(right.getStringValue()) >= 0));
  case Operator::Less:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value.compare(right.getStringValue()) < 0));
  case Operator::Greater:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value.compare(right.getStringValue()) > 0));
  case Operator::Add:
    return aptr<RValue>(new RValueString(getTokenizer(), value + right.getStringValue()));
  default:
    return RValue::applyBinaryOperator(op, right);
  }
}
