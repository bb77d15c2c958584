/*
 * Reads the parenthesised settings of one menu entry and then checks what its type demands.
 * loadSettings is the shared routine, and the type set at construction decides which keywords it
 * refuses and which defaults apply. Each setting may depend on the tokenizer's current token, so
 * its text is copied into a field before the next read.
 */
#include "quor/resource/GMenuItemParams.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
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
  GRcParamList list(tokenizer);
  const bool separator = (type == TYPE_SEPARATOR);
  while (const GRcToken* token = list.next()) {
    // Several keywords are tested against the same token, and nothing is read before one matches,
    // so the token still holds the keyword.
    if (*token == GRcCompiler::KwId) {
      // A non-empty ID is itself the sign that one was given; the other values have a flag for
      // this.
      if (!getIDString().isEmpty())
        gthrow_(GRcException(tokenizer, 44));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (separator)
        gthrow_(GRcException(tokenizer, 16));
      setIDString(value.getText());
    } else if (*token == GRcCompiler::KwText) {
      text = tokenizer.nextValueOnce(textDefined, 48);
    } else if (*token == GRcCompiler::KwHint) {
      hint = tokenizer.nextValueOnce(hintDefined, 52);
    } else if (*token == GRcCompiler::KwIcon) {
      icon = tokenizer.nextValueOnce(iconDefined, 45);
    } else if (*token == GRcCompiler::KwKey) {
      if (keyDefined)
        gthrow_(GRcException(tokenizer, 49));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (type != TYPE_ITEM)
        gthrow_(GRcException(tokenizer, 17));
      key = value.getText();
      keyDefined = true;
    } else if (*token == GRcCompiler::KwUserData1) {
      setUserData(tokenizer.nextValueOnce(userDataDefined, 47));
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
  // A separator needs neither ID nor text, so the checks below would wrongly refuse it.
  if (separator)
    return;
  if (type == TYPE_ITEM && getIDString().isEmpty())
    gthrow_(GRcException(tokenizer, 22));
  // An item with the ID cmdOpen and neither text nor hint gets the text "%cmdOpen". A hint without
  // a text is error 23, and so is a popup that has neither text nor ID.
  if (text.isEmpty()) {
    // The text resource named like the command supplies the text.
    if (hintDefined || getIDString().isEmpty())
      gthrow_(GRcException(tokenizer, 23));
    text = "%";
    text += getIDString();
  }
}
