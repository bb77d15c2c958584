/*
 * Turns an error of the script compiler into a message that names the place in the script. One
 * constructor looks its code up in the table and formats the entry with the arguments, the other
 * takes a finished text; both store the code and then call BuildMessage. That reads the
 * tokenizer's current module and include depth during construction, so later movement of the
 * tokenizer does not alter the message.
 */
#include "quor/exceptions/GRcException.h"

#include "quor/primitives/GInteger.h"
#include "quor/resource/GRcTokenizer.h"

namespace {

// Pairs a code with its text. The code is a key to search for and not an index, since the numbers
// skip from 73 to 75.
struct RcErrorFormat {
  int code;
  // The args given with a code must match these placeholders in number, order and type; code 72,
  // for example, takes a string and then an integer.
  const char* format;
};

// Searched from the top, first match wins. Code 74 is not used.
constexpr RcErrorFormat RcErrorFormats[] = {
    {0, "Unknown error."},
    {1, "Can't open or find resource script file: \"%s\"\nMessage from the system: %s"},
    {2, "Syntax error!"},
    {3, "Unclosed comment at EOF!"},
    {4, "Unclosed #IF or #ELSE at EOF!"},
    {5, "Unterminated string!"},
    {6, "Failed on open destination file: %s"},
    {7, "Can't find #include file: %s"},
    {8, "Can't find any match to logical filename: %s"},
    {9, "Unknown token: %s"},
    {10, "Unknown operator: %s"},
    {11, "Unknown symbol: %s"},
    {12, "Failed on write to destination file!"},
    {13, "Expected '=' but found '%s' in statement!"},
    {14, "Expected '(' but found '%s' in statement!"},
    {15, "Expected ')' but found '%s' in statement!"},
    {16, "Can't define an ID to a SEPARATOR!"},
    {17, "Can't define a shortcut to a POPUP or SEPARATOR!"},
    {18, "Unknown shortcut KEY: %s"},
    {19, "Can't define a SEPARATOR as INVISIBLE!"},
    {20, "Specified User Level Out Of Range. Must be 1-9."},
    {21, "Can't define a SEPARATOR as DISABLED!"},
    {22, "No ID specified for this ITEM!"},
    {23, "No TEXT specified for this POPUP/ITEM!"},
    {24, "No more free items for TEXTS!"},
    {25, "Specified TEXT ID already defined: %s"},
    {26, "Specified ICON ID already defined: %s"},
    {27, "Specified MENU ID already defined: %s"},
    {28, "Specified TOOLBAR ID already defined: %s"},
    {29, "Specified DIALOG ID already defined: %s"},
    {30, "Specified ACCELTABLE ID already defined: %s"},
    {31, "No ID-parameter specified for this TEXT!"},
    {32, "No TEXT-parameter specified for this TEXT!"},
    {33, "WIDTH must be larger than zero!"},
    {34, "HEIGHT must be larger than zero!"},
    {35, "Illegal number of COLORBITS!"},
    {36, "Can't define PIXELS before WIDTH and HEIGHT."},
    {37, "Icon '%s' contains none PIXELS!"},
    {38, "Illegal number of PIXELS defined in icon '%s'!"},
    {39, "Unknown preprocessor directive: %s"},
    {40, "PIXELS already defined!"},
    {41, "COLORBITS already defined!"},
    {42, "HEIGHT already defined!"},
    {43, "WIDTH already defined!"},
    {44, "ID already defined!"},
    {45, "ICON already defined!"},
    {46, "LAYOUT already defined!"},
    {47, "Userdata1 already defined!"},
    {48, "TEXT already defined!"},
    {49, "KEY already defined!"},
    {50, "No KEY defined!"},
    {51, "The specified key combination is already in use by another command ID!"},
    {52, "HINT already defined!"},
    {53, "ACCELTABLE already defined!"},
    {54, "MENU already defined!"},
    {55, "TOOLBAR already defined!"},
    {56, "XPOS already defined!"},
    {57, "YPOS already defined!"},
    {58, "NEXT already defined!"},
    {59, "PREVIOUS already defined!"},
    {60, "FORCENEXT already defined!"},
    {61, "FORCEPREVIOUS already defined!"},
    {62, "Undefined ICON: '%s'"},
    {63, "Undefined ACCELTABLE: '%s'"},
    {64, "Undefined MENU: '%s'"},
    {65, "Undefined TOOLBAR: '%s'"},
    {66, "Unknown type of control: '%s'!"},
    {67, "Control '%s' is defined twice in dialog '%s'!"},
    {68, "No ID specified for this toolbar button!"},
    {69, "No TEXT specified for this toolbar button!"},
    {70, "Environment variable %s is undefined!"},
    {71, "Failed on open %%%s%% to read list of supported dialog controls!"},
    {72, "Syntax error in %%%s%% line number %d!"},
    {73, "To many controls in %%%s%%. Max is %d!"},
    {75, "#ELSE without #IF"},
    {76, "#ENDIF without #IF"},
    {77, "Unexpected End-Of-Stream!"},
    {78, "%s"},
    {79, "Symbol already defined: %s"},
    {80, "Can't mix values of type %s and %s in expression!"},
    {81, "Expected an INTEGER, but found %s."},
    {82, "Expected a FLOAT, but found %s."},
    {83, "#INCLUDE... module must be inside a pair of quotes!"},
    {84, "ALT1 Already defined!"},
    {85, "ALT2 Already defined!"},
    {86, "ALT3 Already defined!"},
    {87, "ALT4 Already defined!"},
    {88, "ALT5 Already defined!"},
    {89, "ALT6 Already defined!"},
    {90, "ALT7 Already defined!"},
    {91, "ALT8 Already defined!"},
    {92, "ALT9 Already defined!"},
    {93, "Can't define PALETTE before COLORBITS."},
    {94, "PALETTE not needed for RGB color mode icons."},
    {95, "PALETTE must come before PIXELS."},
    {96, "PALETTE already defined."},
    {97, "Invalid PALETTE size."},
    {98, "Not a hexadecimal integer: \"%s\"."},
};

}  // namespace

// The base is built with its defaults, so getErrorCode() answers 0 and the script error's number
// comes from getCode().
GRcException::GRcException(GRcTokenizer& tokenizer, int code, const GVArgs& args)
{
  // FormatMessage sets this copy to 0 when the table lacks the code, so the stored code and the
  // text agree.
  int known = code;
  GString text = FormatMessage(known, args);
  // The cast loses nothing: the table ends at 98 and an unknown code has become 0 by now. This
  // must precede BuildMessage, which prints exc.getCode().
  this->code = static_cast<unsigned char>(known);
  BuildMessage(*this, tokenizer, text);
}

// The code is not checked against the table: 74 stays 74 here, where the other constructor would
// make it 0. It is kept in one byte, so it must lie in 0 to 255.
GRcException::GRcException(GRcTokenizer& tokenizer, const GString& text, int code)
    : code(static_cast<unsigned char>(code))
{
  BuildMessage(*this, tokenizer, text);
}

GRcException::~GRcException() {}

void GRcException::BuildMessage(GRcException& exc, GRcTokenizer& tokenizer, const GString& text)
{
  // Without a current module all three stay empty, and their labels are printed with nothing
  // behind them.
  GString path, lineNr, source;
  const GRcIncludeModule* module = tokenizer.getCurrentModule();
  if (module != nullptr) {
    path = module->getPath();
    // Line number 0 leaves the field blank instead of printing a 0.
    if (module->getLineNr() != 0)
      lineNr = GInteger::ToString(module->getLineNr());
    source = module->getCurrentLine();
  }
  GVArgs args;
  // The order follows the placeholders of the format below. The code is its one %d; the line
  // number goes in as text so that it can be blank.
  args.add(text).add(exc.getCode()).add(path).add(lineNr).add(source);
  GString message("Error:\t%s\nCode:\t%d\nPath:\t%s\nLinenr:\t%s\nSource:\t%s\n", args);
  int depth = tokenizer.getIncludeDepth();
  // Only nested modules get a stack; a depth of 1 adds nothing to the message.
  if (depth >= 2) {
    message += "\nStack of nested #INCLUDE...:\n\n";
    // Runs from the highest index down: a depth of 3 lists modules 2, 1 and 0, one path to a line.
    for (int i = depth - 1; i >= 0; i--) {
      message += tokenizer.getIncludeModule(i)->getPath();
      message += "\n";
    }
    message += "\n";
  }
  exc.setMessage(message);
}

const char* GRcException::FindFormat(int& code)
{
  for (const RcErrorFormat& entry : RcErrorFormats) {
    if (entry.code == code)
      return entry.format;
  }
  // Reached for a code such as 74 or 500. Changing the caller's variable keeps the reported number
  // in step with the text, and the table's first entry must stay the one for code 0.
  code = 0;
  return RcErrorFormats[0].format;
}

GString GRcException::FormatMessage(int& code, const GVArgs& args)
{
  // Code 33 gives "WIDTH must be larger than zero!"; code 500 gives "Unknown error." and comes
  // back as 0. That fallback has no placeholder, so args are not needed then.
  const char* format = FindFormat(code);
  return GString(format, args);
}
