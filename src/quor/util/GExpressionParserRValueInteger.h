/*
 * Declares the whole-number operand, the one type here that supports "~". Its results remain
 * INTEGER for sums, differences and products as long as the right operand is not floating;
 * otherwise, and for division and power, they are FLOAT.
 */
#ifndef GEXPRESSIONPARSERRVALUEINTEGER_H
#define GEXPRESSIONPARSERRVALUEINTEGER_H

#include "quor/util/GExpressionParserRValue.h"

// A signed 32-bit integer; arithmetic wraps in two's complement.
class GExpressionParser::RValueInteger : public GExpressionParser::RValue
{
private:
  int value;

public:
  // The argument's type picks the constructor: an int is stored as it is, a double goes through
  // TruncateToInt.
  RValueInteger(const GAbstractTokenizer& tokenizer, int value);
  // Truncated toward zero; outside the 32-bit range -2147483648.
  RValueInteger(const GAbstractTokenizer& tokenizer, double value);
  virtual ~RValueInteger() override;

  virtual aptr<RValue> clone() const override;
  virtual aptr<RValue> applyUnaryOperator(const Operator& op) const override;
  virtual aptr<RValue> applyBinaryOperator(const Operator& op, const RValue& right) const override;
  virtual aptr<RValue> applyUnaryPlus() const override;
  virtual aptr<RValue> applyNegation() const override;
  virtual GString getTypeName() const override;
  virtual bool isFloatingPoint() const override { return false; }
  virtual bool getBoolValue() const override { return value != 0; }
  virtual GString getStringValue() const override;
  virtual int getIntValue() const override { return value; }
  // Exact, since a double represents all 32-bit integers.
  virtual double getDoubleValue() const override { return value; }
};

#endif
