#ifndef GEXPRESSIONPARSER_H
#define GEXPRESSIONPARSER_H

#include "quor/primitives/GObject.h"
#include "quor/primitives/GString.h"
#include "quor/util/GAbstractToken.h"
#include "quor/util/GAbstractTokenizer.h"
#include "quor/util/aptr.h"

// Evaluates one expression of the library's expression language while it
// reads it: operands become values at once, and the binary operators of a
// nesting level are applied when that level has been read to its end. The
// result is a STRING, INTEGER, FLOAT or BOOLEAN value; every error is a
// GSyntaxErrorException with the tokenizer's column and line.
class GExpressionParser : public GObject
{
public:
  class RValue;
  class RValueString;
  class RValueInteger;
  class RValueDouble;
  class RValueBoolean;

  // One operator as read from the input. Its identifier is its precedence:
  // a larger one binds tighter, and every binary operator has a level of its
  // own ("+" tighter than "-", "*" tighter than "/").
  class Operator : public GObject
  {
  public:
    enum : unsigned char {
      None = 0,
      Assign = 0x63,          // "="
      Not = 0x62,             // "!", unary only
      Complement = 0x61,      // "~", unary only
      Power = 0x60,           // "^"
      Multiply = 0x5F,        // "*"
      Divide = 0x5E,          // "/"
      BitAnd = 0x5D,          // "&"
      Add = 0x5C,             // "+"
      Subtract = 0x5B,        // "-"
      BitOr = 0x5A,           // "|"
      Equal = 0x59,           // "=="
      NotEqual = 0x58,        // "!="
      LessOrEqual = 0x57,     // "<="
      GreaterOrEqual = 0x56,  // ">="
      Less = 0x55,            // "<"
      Greater = 0x54,         // ">"
      And = 0x53,             // "&&"
      Or = 0x52               // "||"
    };

  private:
    unsigned char id;
    int binary;
    int lineNr;
    int columnNr;

  public:
    // No operator yet, at the tokenizer's current position.
    explicit Operator(const GAbstractTokenizer& tokenizer);
    Operator(const Operator& src);
    virtual ~Operator() override;

    unsigned char getID() const { return id; }
    bool isBinary() const { return binary != 0; }
    int getLineNr() const { return lineNr; }
    int getColumnNr() const { return columnNr; }
    void setOperator(unsigned char id, bool binary);

    // The operator's text; empty for None. Throws GIllegalStateException for
    // an identifier that is no operator.
    virtual GString toString() const override;
  };

  // Nested operands deeper than this end in a syntax error instead of
  // running the thread out of stack.
  static constexpr int MaxNestingDepth = 100;

private:
  GAbstractTokenizer& tokenizer;
  int depth = 0;

  class DepthScope;

public:
  // The tokenizer must outlive the parser.
  explicit GExpressionParser(GAbstractTokenizer& tokenizer);
  virtual ~GExpressionParser() override;
  GExpressionParser(const GExpressionParser&) = delete;
  GExpressionParser& operator=(const GExpressionParser&) = delete;

  // Evaluates one expression from the tokenizer's current position. It
  // ends after the ")" that closes it or at the end of the input; whatever
  // follows stays unread. A processor fault on the way ends in a syntax error.
  aptr<RValue> getParsedExpression();

  // The calculator's form: the text through a tokenizer of the language's
  // separators and two-character operators. The value it returns no longer
  // refers to that tokenizer, which is gone by then.
  static aptr<RValue> GetParsedExpression(const GString& expression);

protected:
  aptr<RValue> parseExpression();
  aptr<RValue> parseOperand();
  bool parseOperator(const GAbstractToken& token, Operator& op);

private:
  aptr<RValue> parseNumber(const GAbstractToken& token);
  aptr<RValue> applyFunction(const GString& name, const RValue& argument, int column, int line);
  [[noreturn]] void throwSyntaxError(const GString& message, int column, int line) const;
};

#include "quor/util/GExpressionParserRValue.h"

#endif
