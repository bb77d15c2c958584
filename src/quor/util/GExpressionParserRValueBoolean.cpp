/*
 * Implements the truth value, which adds equality to the And, Or and Not it inherits from RValue.
 * Other operators fall through to the base class, so ordering or adding with a BOOLEAN on the left
 * throws.
 */
#include "quor/util/GExpressionParserRValueBoolean.h"

#include "quor/primitives/GBoolean.h"

GExpressionParser::RValueBoolean::RValueBoolean(const GAbstractTokenizer& tokenizer, bool value)
    : RValue(tokenizer), value(value)
{}

GExpressionParser::RValueBoolean::~RValueBoolean() {}

aptr<GExpressionParser::RValue> GExpressionParser::RValueBoolean::clone() const
{
  return aptr<RValue>(new RValueBoolean(getTokenizer(), value));
}

GString GExpressionParser::RValueBoolean::getTypeName() const
{
  return "BOOLEAN";
}

GString GExpressionParser::RValueBoolean::getStringValue() const
{
  return GBoolean::ToString(value);
}

// The right operand is reduced to a truth value first, so true == 5 holds. With the sides swapped
// RValueInteger decides and compares 5 with 1, which gives false.
aptr<GExpressionParser::RValue> GExpressionParser::RValueBoolean::applyBinaryOperator(const Operator& op,
                                                                                      const RValue& right) const
{
  switch (op.getID()) {
  case Operator::Equal:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value == right.getBoolValue()));
  case Operator::NotEqual:
    return aptr<RValue>(new RValueBoolean(getTokenizer(), value != right.getBoolValue()));
  default:
    return RValue::applyBinaryOperator(op, right);
  }
}
