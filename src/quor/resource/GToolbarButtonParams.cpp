/*
 * Reads the parameters of one tool bar item and then checks them as a whole. The caller sets
 * isButton before the load, because a separator leaves before the final checks while a button must
 * have an ID. Texts and hints are only stored here.
 */
#include "quor/resource/GToolbarButtonParams.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"

GToolbarButtonParams::GToolbarButtonParams() {}

GToolbarButtonParams::~GToolbarButtonParams() {}

void GToolbarButtonParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  GRcParamList list(tokenizer);
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwIcon) {
      if (iconDefined)
        gthrow_(GRcException(tokenizer, 45));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (table != nullptr && table->getIconResource(value.getText()) == nullptr)
        gthrow_(GRcException(tokenizer, 62, GVArgs(value.getText())));
      iconID = value.getText();
      iconDefined = true;
    } else if (*token == GRcCompiler::KwId) {
      // The ID has no flag of its own; a string that is already filled marks the duplicate.
      if (!getIDString().isEmpty())
        gthrow_(GRcException(tokenizer, 44));
      setIDString(tokenizer.nextTokenAfterEquals().getText());
    } else if (*token == GRcCompiler::KwText) {
      text = tokenizer.nextValueOnce(textDefined, 48);
    } else if (*token == GRcCompiler::KwHint) {
      hint = tokenizer.nextValueOnce(hintDefined, 52);
    } else if (*token == GRcCompiler::KwUserData) {
      setUserData(tokenizer.nextValueOnce(userDataDefined, 47));
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
  if (!isButton)
    return;
  if (getIDString().isEmpty())
    gthrow_(GRcException(tokenizer, 68));
  if (!textDefined) {
    // A hint is accepted only beside an explicit text, since the default below is a reference to a
    // whole text resource.
    if (hintDefined)
      gthrow_(GRcException(tokenizer, 69));
    text = "%";
    // A button with the ID "Copy" and no text gets "%Copy".
    text += getIDString();
  }
}
