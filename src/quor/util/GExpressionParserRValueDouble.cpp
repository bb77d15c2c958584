/*
 * Carries out operators in double arithmetic when a FLOAT is on the left, or when RValueInteger
 * hands over because its right operand is floating. The right operand is converted with
 * getDoubleValue, which throws for a STRING that does not parse. Comparisons then yield BOOLEAN
 * and arithmetic yields FLOAT; what the switch does not list goes on to RValue.
 */
#include "quor/util/GExpressionParserRValueDouble.h"

#include <cmath>

#include "quor/primitives/GDouble.h"

GExpressionParser::RValueDouble::RValueDouble(const GAbstractTokenizer& tokenizer, double value)
    : RValue(tokenizer), value(value)
{}

GExpressionParser::RValueDouble::~RValueDouble() {}

aptr<GExpressionParser::RValue> GExpressionParser::RValueDouble::clone() const
{
  return aptr<RValue>(new RValueDouble(getTokenizer(), value));
}

GString GExpressionParser::RValueDouble::getTypeName() const
{
  return "FLOAT";
}

GString GExpressionParser::RValueDouble::getStringValue() const
{
  return GDouble::ToString(value, false);
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueDouble::applyUnaryPlus() const
{
  return aptr<RValue>(new RValueDouble(getTokenizer(), value));
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueDouble::applyNegation() const
{
  return aptr<RValue>(new RValueDouble(getTokenizer(), -value));
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueDouble::applyBinaryOperator(const Operator& op,
                                                                                     const RValue& right) const
{
  const GAbstractTokenizer& t = getTokenizer();
  switch (op.getID()) {
  // Equality is exact, without a tolerance: 0.1 + 0.2 == 0.3 is false. If either side is
  // not-a-number, NotEqual gives true and the other five comparisons give false.
  case Operator::Equal:
    return aptr<RValue>(new RValueBoolean(t, value == right.getDoubleValue()));
  case Operator::NotEqual:
    return aptr<RValue>(new RValueBoolean(t, value != right.getDoubleValue()));
  case Operator::LessOrEqual:
    return aptr<RValue>(new RValueBoolean(t, value <= right.getDoubleValue()));
  case Operator::GreaterOrEqual:
    return aptr<RValue>(new RValueBoolean(t, value >= right.getDoubleValue()));
  case Operator::Less:
    return aptr<RValue>(new RValueBoolean(t, value < right.getDoubleValue()));
  case Operator::Greater:
    return aptr<RValue>(new RValueBoolean(t, value > right.getDoubleValue()));
  case Operator::Add:
    return aptr<RValue>(new RValueDouble(t, value + right.getDoubleValue()));
  case Operator::Subtract:
    return aptr<RValue>(new RValueDouble(t, value - right.getDoubleValue()));
  case Operator::Multiply:
    return aptr<RValue>(new RValueDouble(t, value * right.getDoubleValue()));
  case Operator::Divide: {
    double r = right.getDoubleValue();
    // Negative zero equals 0.0 and is caught as well. Without the test the division would quietly
    // give an infinity or not-a-number.
    if (r == 0.0)
      throwError("Divide by zero.", op.getColumnNr() - 1, op.getLineNr());
    return aptr<RValue>(new RValueDouble(t, value / r));
  }
  case Operator::Power:
    // Nothing is checked here: a negative base with a fractional exponent, such as -8 and 0.5,
    // gives not-a-number and no exception.
    return aptr<RValue>(new RValueDouble(t, std::pow(value, right.getDoubleValue())));
  default:
    return RValue::applyBinaryOperator(op, right);
  }
}
