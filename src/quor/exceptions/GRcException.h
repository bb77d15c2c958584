#ifndef GRCEXCEPTION_H
#define GRCEXCEPTION_H

#include "quor/exceptions/GException.h"
#include "quor/primitives/GVArgs.h"

class GRcTokenizer;

// An error of the resource-script compiler. Its message names the error's
// text, its code and the script position that the tokenizer reports.
class GRcException : public GException
{
private:
  unsigned char code = 0;

public:
  // Formats the table entry of the code with args; the message builder adds
  // the script position and the stack of open include files.
  GRcException(GRcTokenizer& tokenizer, int code, const GVArgs& args = GVArgs());
  // The same with a ready text in place of a table format.
  GRcException(GRcTokenizer& tokenizer, const GString& text, int code);
  virtual ~GRcException() override;

  int getCode() const { return code; }

  virtual bool isExpected() const override { return true; }

  // Sets the final message of exc from the text and the tokenizer's position.
  static void BuildMessage(GRcException& exc, GRcTokenizer& tokenizer, const GString& text);

  // The message format of the code, or of code 0 when the code is unknown;
  // code then becomes 0.
  static const char* FindFormat(int& code);

  // The formatted text of the code; an unknown code becomes 0 ("Unknown error.").
  static GString FormatMessage(int& code, const GVArgs& args);
};

#endif
