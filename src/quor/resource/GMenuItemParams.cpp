#include "quor/resource/GMenuItemParams.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"

GMenuItemParams::GMenuItemParams() : type(TYPE_ITEM) {}

GMenuItemParams::GMenuItemParams(unsigned char type) : type(type) {}

GMenuItemParams::~GMenuItemParams() {}

void GMenuItemParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  loadSettings(tokenizer);
}

void GMenuItemParams::loadSettings(GRcTokenizer& tokenizer)
{
  const GRcToken* token = &tokenizer.nextPreCompiledToken(false);
  if (*token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token->getText())));
  const bool separator = (type == TYPE_SEPARATOR);
  for (;;) {
    token = &tokenizer.nextPreCompiledToken(false);
    if (*token == GRcCompiler::RightParen)
      break;
    if (*token == GRcCompiler::Comma)
      continue;
    if (*token == GRcCompiler::KwId) {
      if (!getIDString().isEmpty())
        gthrow_(GRcException(tokenizer, 44));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (separator)
        gthrow_(GRcException(tokenizer, 16));
      setIDString(value.getText());
    } else if (*token == GRcCompiler::KwText) {
      if (textDefined)
        gthrow_(GRcException(tokenizer, 48));
      text = tokenizer.nextTokenAfterEquals().getText();
      textDefined = true;
    } else if (*token == GRcCompiler::KwHint) {
      if (hintDefined)
        gthrow_(GRcException(tokenizer, 52));
      hint = tokenizer.nextTokenAfterEquals().getText();
      hintDefined = true;
    } else if (*token == GRcCompiler::KwIcon) {
      if (iconDefined)
        gthrow_(GRcException(tokenizer, 45));
      icon = tokenizer.nextTokenAfterEquals().getText();
      iconDefined = true;
    } else if (*token == GRcCompiler::KwKey) {
      if (keyDefined)
        gthrow_(GRcException(tokenizer, 49));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (type != TYPE_ITEM)
        gthrow_(GRcException(tokenizer, 17));
      key = value.getText();
      keyDefined = true;
    } else if (*token == GRcCompiler::KwUserData1) {
      if (userDataDefined)
        gthrow_(GRcException(tokenizer, 47));
      setUserData(tokenizer.nextTokenAfterEquals().getText());
      userDataDefined = true;
    } else if (*token == GRcCompiler::KwInvisible) {
      if (separator)
        gthrow_(GRcException(tokenizer, 19));
      invisible = true;
    } else if (*token == GRcCompiler::KwDisabled) {
      if (separator)
        gthrow_(GRcException(tokenizer, 21));
      disabled = true;
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
  if (separator)
    return;
  if (type == TYPE_ITEM && getIDString().isEmpty())
    gthrow_(GRcException(tokenizer, 22));
  if (text.isEmpty()) {
    // The text resource named like the command supplies the text.
    if (hintDefined || getIDString().isEmpty())
      gthrow_(GRcException(tokenizer, 23));
    text = "%";
    text += getIDString();
  }
}
