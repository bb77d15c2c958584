/*
 * Declares the type that comparisons and logical operators yield. As a number it counts as 1 or 0,
 * and since it is not floating, an INTEGER on its left stays in integer arithmetic: 2 + true gives
 * INTEGER 3, while true + 2 is rejected.
 */
#ifndef GEXPRESSIONPARSERRVALUEBOOLEAN_H
#define GEXPRESSIONPARSERRVALUEBOOLEAN_H

#include "quor/util/GExpressionParserRValue.h"

class GExpressionParser::RValueBoolean : public GExpressionParser::RValue
{
private:
  bool value;

public:
  RValueBoolean(const GAbstractTokenizer& tokenizer, bool value);
  virtual ~RValueBoolean() override;

  virtual aptr<RValue> clone() const override;
  virtual aptr<RValue> applyBinaryOperator(const Operator& op, const RValue& right) const override;
  virtual GString getTypeName() const override;
  virtual bool isFloatingPoint() const override { return false; }
  virtual bool getBoolValue() const override { return value; }
  // The library's shared "true" and "false".
  virtual GString getStringValue() const override;
  virtual int getIntValue() const override { return value ? 1 : 0; }
  virtual double getDoubleValue() const override { return value ? 1.0 : 0.0; }
};

#endif
