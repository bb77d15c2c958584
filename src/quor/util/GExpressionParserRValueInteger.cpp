/*
 * Implements the integer rules of the expression language. Add, Subtract and Multiply stay in 32
 * bits and wrap, whereas Divide and Power give a FLOAT even for two integers. A floating right
 * operand moves the whole operation to RValueDouble before the integer switch is reached.
 */
#include "quor/util/GExpressionParserRValueInteger.h"

#include <cmath>
#include <cstdint>

#include "quor/primitives/GInteger.h"

namespace {

// Two's-complement arithmetic in 32 bits, without the undefined behaviour
// of signed overflow.
int Wrap(uint32_t value)
{
  // The upper half of the unsigned range becomes negative: 2147483647 + 1 is 2147483648 unsigned
  // and comes back as -2147483648.
  return static_cast<int>(value);
}

}  // namespace

GExpressionParser::RValueInteger::RValueInteger(const GAbstractTokenizer& tokenizer, int value)
    : RValue(tokenizer), value(value)
{}

GExpressionParser::RValueInteger::RValueInteger(const GAbstractTokenizer& tokenizer, double value)
    : RValue(tokenizer), value(TruncateToInt(value))
{}

GExpressionParser::RValueInteger::~RValueInteger() {}

aptr<GExpressionParser::RValue> GExpressionParser::RValueInteger::clone() const
{
  return aptr<RValue>(new RValueInteger(getTokenizer(), value));
}

GString GExpressionParser::RValueInteger::getTypeName() const
{
  return "INTEGER";
}

GString GExpressionParser::RValueInteger::getStringValue() const
{
  return GInteger::ToString(value);
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueInteger::applyUnaryOperator(const Operator& op) const
{
  // Flips all 32 bits, so ~5 is -6. Not is left to the base class, which yields a BOOLEAN instead.
  if (op.getID() == Operator::Complement)
    return aptr<RValue>(new RValueInteger(getTokenizer(), ~value));
  return RValue::applyUnaryOperator(op);
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueInteger::applyUnaryPlus() const
{
  return aptr<RValue>(new RValueInteger(getTokenizer(), value));
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueInteger::applyNegation() const
{
  // Subtracting from an unsigned zero keeps the one awkward case defined: -2147483648 has no
  // positive counterpart and negates to itself.
  return aptr<RValue>(new RValueInteger(getTokenizer(), Wrap(0u - static_cast<uint32_t>(value))));
}

aptr<GExpressionParser::RValue> GExpressionParser::RValueInteger::applyBinaryOperator(const Operator& op,
                                                                                      const RValue& right) const
{
  const GAbstractTokenizer& t = getTokenizer();
  // This must come before the switch, whose comparisons call getIntValue: 1 < 1.5 would become 1 <
  // 1 and give false. A STRING such as "2.5" is floating too and takes this path.
  if (right.isFloatingPoint()) {
    RValueDouble left(t, static_cast<double>(value));
    RValueDouble other(t, right.getDoubleValue());
    // The two temporaries may die on return because the result is a separate object. An operator
    // that is unsupported here is reported for type FLOAT, as the left operand is now a double.
    return left.applyBinaryOperator(op, other);
  }
  // Sums, differences and products have the same low 32 bits signed or unsigned, so the work is
  // done unsigned: 65536 * 65536 gives 0.
  uint32_t a = static_cast<uint32_t>(value);
  switch (op.getID()) {
  case Operator::Equal:
    return aptr<RValue>(new RValueBoolean(t, value == right.getIntValue()));
  case Operator::NotEqual:
    return aptr<RValue>(new RValueBoolean(t, value != right.getIntValue()));
  case Operator::LessOrEqual:
    return aptr<RValue>(new RValueBoolean(t, value <= right.getIntValue()));
  case Operator::GreaterOrEqual:
    return aptr<RValue>(new RValueBoolean(t, value >= right.getIntValue()));
  case Operator::Less:
    return aptr<RValue>(new RValueBoolean(t, value < right.getIntValue()));
  case Operator::Greater:
    return aptr<RValue>(new RValueBoolean(t, value > right.getIntValue()));
  case Operator::Add:
    return aptr<RValue>(new RValueInteger(t, Wrap(a + static_cast<uint32_t>(right.getIntValue()))));
  case Operator::Subtract:
    return aptr<RValue>(new RValueInteger(t, Wrap(a - static_cast<uint32_t>(right.getIntValue()))));
  case Operator::Multiply:
    return aptr<RValue>(new RValueInteger(t, Wrap(a * static_cast<uint32_t>(right.getIntValue()))));
  case Operator::Divide: {
    // Never an integer division: 7 / 2 is 3.5.
    double d = right.getDoubleValue();
    // Dividing a double by zero raises no exception by itself, so the error has to be thrown here.
    if (d == 0.0)
      throwError("Divide by zero.", op.getColumnNr() - 1, op.getLineNr());
    return aptr<RValue>(new RValueDouble(t, value / d));
  }
  // Computed in double, so a negative exponent works: 2 to the power -1 is 0.5.
  case Operator::Power:
    return aptr<RValue>(new RValueDouble(t, std::pow(static_cast<double>(value), right.getIntValue())));
  default:
    return RValue::applyBinaryOperator(op, right);
  }
}
