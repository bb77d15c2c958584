/*
 * Supplies what the value types of the expression language share: the source position taken from
 * the tokenizer, error reporting and the fallback rules for operators. A subclass handles the
 * operators it knows and passes the rest here, where Not, And and Or work on any type through
 * getBoolValue and the others end in a GSyntaxErrorException. Results are new objects returned in
 * an aptr; the operands stay unchanged.
 */
#include "quor/util/GExpressionParserRValue.h"

#include <atomic>

#include "quor/exceptions/GSyntaxErrorException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

namespace {

// Counted only while the debug level is on, so they are exact only when it
// is on for the whole run. Atomic, so that values of several threads do not
// make the counting itself a data race.
std::atomic<int> totalCount{0};
std::atomic<int> remainingCount{0};

}  // namespace

// Keeps a pointer to the tokenizer, which must outlive the value: operators applied later read it
// again for the position of their result.
GExpressionParser::RValue::RValue(const GAbstractTokenizer& tokenizer)
    : lineNr(tokenizer.getCurrentLineNr()), columnNr(tokenizer.getCurrentColumnNr()), tokenizer(&tokenizer)
{
  if (GLog::Filter(GLog::DEBUG)) {
    int total = totalCount.fetch_add(1);
    // fetch_add returns the count before the addition, so 1 is added once more to include this
    // value.
    int remaining = remainingCount.fetch_add(1) + 1;
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GExpressionParser::RValue::RValue(const GAbstractTokenizer &)",
              GString("New %s: Total=%d, Remaining=%d", GVArgs("GExpressionParser::RValue").add(total).add(remaining)));
  }
}

GExpressionParser::RValue::~RValue()
{
  if (GLog::Filter(GLog::DEBUG)) {
    // A value made while the debug level was off still subtracts here when it is on, so the count
    // can drop below zero.
    int remaining = remainingCount.fetch_sub(1) - 1;
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GExpressionParser::RValue::~RValue()",
              GString("Destroy %s: Remaining=%d", GVArgs("GExpressionParser::RValue").add(remaining)));
  }
}

int GExpressionParser::RValue::GetTotalCount()
{
  return totalCount.load();
}

int GExpressionParser::RValue::GetRemainingCount()
{
  return remainingCount.load();
}

int GExpressionParser::RValue::TruncateToInt(double value)
{
  // The comparisons are false for not-a-number too.
  if (value > -2147483649.0 && value < 2147483648.0)
    return static_cast<int>(value);
  return -2147483647 - 1;
}

void GExpressionParser::RValue::throwError(const GString& message, int column, int line) const
{
  gthrow_(GSyntaxErrorException(message, column, line));
}

// Reports the operator's position, not the value's, together with the type of the operand that was
// asked to apply it.
void GExpressionParser::RValue::throwNotSupported(const Operator& op) const
{
  throwError(GString("Operator \"%s\" not supported for type \"%s\".", GVArgs(op.toString()).add(getTypeName())),
             op.getColumnNr(), op.getLineNr());
}

aptr<GExpressionParser::RValue> GExpressionParser::RValue::applyUnaryOperator(const Operator& op) const
{
  if (op.getID() == Operator::Not)
    return aptr<RValue>(new RValueBoolean(*tokenizer, !getBoolValue()));
  throwNotSupported(op);
}

// Both operands arrive already evaluated, so what And and Or can skip is just the conversion of
// the right one, including an error it might throw.
aptr<GExpressionParser::RValue> GExpressionParser::RValue::applyBinaryOperator(const Operator& op,
                                                                               const RValue& right) const
{
  // The right value is asked only when the left one leaves the result open.
  switch (op.getID()) {
  case Operator::And:
    return aptr<RValue>(new RValueBoolean(*tokenizer, getBoolValue() && right.getBoolValue()));
  case Operator::Or:
    return aptr<RValue>(new RValueBoolean(*tokenizer, getBoolValue() || right.getBoolValue()));
  default:
    throwNotSupported(op);
  }
}

// No Operator is passed for a sign, so the error position is derived from the value's own.
aptr<GExpressionParser::RValue> GExpressionParser::RValue::applyUnaryPlus() const
{
  throwError(GString("Allegation not supported for type ") + getTypeName(), columnNr - 1, lineNr);
}

aptr<GExpressionParser::RValue> GExpressionParser::RValue::applyNegation() const
{
  throwError(GString("Negation not supported for type ") + getTypeName(), columnNr - 1, lineNr);
}
