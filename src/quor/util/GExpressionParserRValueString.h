#ifndef GEXPRESSIONPARSERRVALUESTRING_H
#define GEXPRESSIONPARSERRVALUESTRING_H

#include "quor/util/GExpressionParserRValue.h"

class GExpressionParser::RValueString : public GExpressionParser::RValue
{
private:
  GString value;

  // The text as a double; false when it does not parse.
  bool parse(double& result) const;

public:
  RValueString(const GAbstractTokenizer& tokenizer, const GString& value);
  virtual ~RValueString() override;

  virtual aptr<RValue> clone() const override;
  virtual aptr<RValue> applyBinaryOperator(const Operator& op, const RValue& right) const override;
  virtual GString getTypeName() const override;
  // True when the text holds a "." and parses completely as a double.
  virtual bool isFloatingPoint() const override;
  virtual bool getBoolValue() const override { return !value.isEmpty(); }
  virtual GString getStringValue() const override { return value; }
  virtual int getIntValue() const override;
  virtual double getDoubleValue() const override;
};

#endif
