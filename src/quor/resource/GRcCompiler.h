#ifndef GRCCOMPILER_H
#define GRCCOMPILER_H

#include "quor/primitives/GString.h"
#include "quor/util/aptr.h"

class GRcTokenizer;
class GResourceTable;

// The top level of the resource-script language: a script is a sequence of
// statements "ID = kind body"; the resource of each kind reads its own body.
// The keyword constants are built once, so that readers compare tokens with
// ready strings and never with literals built per comparison.
class GRcCompiler
{
public:
  GRcCompiler() = delete;

  // Punctuation and comments.
  static const GString LeftParen;     // "("
  static const GString RightParen;    // ")"
  static const GString Equal;         // "="
  static const GString Comma;         // ","
  static const GString CommentStart;  // "/*"
  static const GString CommentEnd;    // "*/"
  static const GString LineComment;   // "//"

  // Preprocessor.
  static const GString Hash;
  static const GString DirInclude;
  static const GString DirDefine;
  static const GString DirUndef;
  static const GString DirIf;
  static const GString DirIfdef;
  static const GString DirIfndef;
  static const GString DirElse;
  static const GString DirEndif;
  static const GString DirError;
  static const GString DirWarning;
  static const GString DirLog;
  static const GString DirDebug;

  // Statement kinds; "text", "icon", "menu" and so on serve the bodies too.
  static const GString KwText;
  static const GString KwIcon;
  static const GString KwMenu;
  static const GString KwToolbar;
  static const GString KwDialog;
  static const GString KwAccelTable;

  // Body keywords.
  static const GString KwHint;
  static const GString KwAlt[9];  // "alt1" to "alt9"
  static const GString KwPopup;
  static const GString KwItem;
  static const GString KwSeparator;
  static const GString KwId;
  static const GString KwKey;
  static const GString KwDisabled;
  static const GString KwInvisible;
  static const GString KwUserData1;
  static const GString KwUserData;
  static const GString KwControl;
  static const GString KwAltKey;  // "alt"
  static const GString KwShift;
  static const GString KwNum;
  static const GString KwUp;
  static const GString KwWidth;
  static const GString KwHeight;
  static const GString KwColorBits;
  static const GString KwPalette;
  static const GString KwPixels;
  static const GString KwLayout;
  static const GString KwCloseButton;
  static const GString KwResizable;
  static const GString KwXPos;
  static const GString KwYPos;
  static const GString KwConstraints;
  static const GString KwOily;
  static const GString KwToggleOn;
  static const GString KwHidden;

  // Compiles the whole script into a new table. The tokenizer stays the
  // caller's and is left at the end of the input; the first error ends the
  // compile as a GRcException and the partial table is destroyed.
  static aptr<GResourceTable> ParseResources(GRcTokenizer& tokenizer);

  // Reads one statement into the table; false at the end of the script.
  static bool parseStatement(GRcTokenizer& tokenizer, GResourceTable& table);
};

#endif
