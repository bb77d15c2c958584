#ifndef GEXPRESSIONPARSERRVALUE_H
#define GEXPRESSIONPARSERRVALUE_H

#include "quor/util/GExpressionParser.h"

// A value of the expression language. Every operator is carried out by the
// value on its left (or by the operand of a unary one), whose type decides
// the rule and the result's type; the right value is asked only for the
// conversion that rule needs.
class GExpressionParser::RValue : public GObject
{
  friend class GExpressionParser;

private:
  int lineNr;
  int columnNr;
  const GAbstractTokenizer* tokenizer;

protected:
  // Takes the tokenizer's current position.
  explicit RValue(const GAbstractTokenizer& tokenizer);
  RValue(const RValue&) = delete;
  RValue& operator=(const RValue&) = delete;

  const GAbstractTokenizer& getTokenizer() const { return *tokenizer; }

  // Throws GSyntaxErrorException.
  [[noreturn]] void throwError(const GString& message, int column, int line) const;
  [[noreturn]] void throwNotSupported(const Operator& op) const;

public:
  virtual ~RValue() override;

  virtual GString toString() const override { return getStringValue(); }

  // A new value of the same type and value, at the current position.
  virtual aptr<RValue> clone() const = 0;
  // "!" and "~".
  virtual aptr<RValue> applyUnaryOperator(const Operator& op) const;
  virtual aptr<RValue> applyBinaryOperator(const Operator& op, const RValue& right) const;
  virtual aptr<RValue> applyUnaryPlus() const;
  virtual aptr<RValue> applyNegation() const;
  virtual GString getTypeName() const = 0;
  virtual bool isFloatingPoint() const = 0;
  virtual bool getBoolValue() const = 0;
  virtual GString getStringValue() const = 0;
  virtual int getIntValue() const = 0;
  virtual double getDoubleValue() const = 0;

  int getLineNr() const { return lineNr; }
  int getColumnNr() const { return columnNr; }

  // Toward zero; a double outside the signed 32-bit range, and not-a-number,
  // give -2147483648.
  static int TruncateToInt(double value);

  // The debug counters: values made and values alive while the debug level
  // of the log was on.
  static int GetTotalCount();
  static int GetRemainingCount();
};

#include "quor/util/GExpressionParserRValueBoolean.h"
#include "quor/util/GExpressionParserRValueDouble.h"
#include "quor/util/GExpressionParserRValueInteger.h"
#include "quor/util/GExpressionParserRValueString.h"

#endif
