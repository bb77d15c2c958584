/*
 * Declares the type that prevails in mixed arithmetic. On the left it converts the other operand
 * to double; on the right its isFloatingPoint makes an INTEGER switch to the double rules. So 1 +
 * 2.5 and 2.5 + 1 both give FLOAT 3.5.
 */
#ifndef GEXPRESSIONPARSERRVALUEDOUBLE_H
#define GEXPRESSIONPARSERRVALUEDOUBLE_H

#include "quor/util/GExpressionParserRValue.h"

// The FLOAT type.
class GExpressionParser::RValueDouble : public GExpressionParser::RValue
{
private:
  double value;

public:
  RValueDouble(const GAbstractTokenizer& tokenizer, double value);
  virtual ~RValueDouble() override;

  virtual aptr<RValue> clone() const override;
  virtual aptr<RValue> applyBinaryOperator(const Operator& op, const RValue& right) const override;
  virtual aptr<RValue> applyUnaryPlus() const override;
  virtual aptr<RValue> applyNegation() const override;
  virtual GString getTypeName() const override;
  virtual bool isFloatingPoint() const override { return true; }
  // Not-a-number counts as true.
  virtual bool getBoolValue() const override { return value != 0.0; }
  // Fixed-point, as "%f" formats it.
  virtual GString getStringValue() const override;
  // Drops the fraction without rounding: -2.7 gives -2.
  virtual int getIntValue() const override { return TruncateToInt(value); }
  virtual double getDoubleValue() const override { return value; }
};

#endif
