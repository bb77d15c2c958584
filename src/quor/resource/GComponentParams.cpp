/*
 * Reads the description of one dialog component, either from a script being compiled or from a
 * single line of text, for which the constructor sets up its own tokenizer and takes the type name
 * first. Known keywords fill the public fields; any other word becomes a named parameter in
 * params. Apart from the ID, which may be given once, a repeated text setting or parameter
 * replaces the earlier value.
 */
#include "quor/resource/GComponentParams.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GStringStream.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

GComponentParams::GComponentParams() : params(true) {}

GComponentParams::GComponentParams(const GString& definition) : params(true)
{
  GStringStream stream(definition);
  GRcTokenizer tokenizer(stream);
  // The text is built at run time, often around names the user gave.
  tokenizer.setDirectivesEnabled(false);
  // loadFromScript starts at the attribute list, so the type name has to be taken off the stream
  // before it.
  typeName = tokenizer.nextPreCompiledToken(false).getText();
  loadFromScript(tokenizer, nullptr);
}

GComponentParams::~GComponentParams() {}

void GComponentParams::putParameter(const GString& name, const GString& value)
{
  GKeyBag<GString>& bag = params.getBag();
  // The unique_ptr frees the copy if the bag throws; release comes after the bag has taken
  // ownership.
  std::unique_ptr<GString> copy(new GString(value));
  if (bag.containsKey(name))
    bag.update(name, copy.get(), true);
  else
    bag.put(name, copy.get(), true);
  copy.release();
}

void GComponentParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  GRcParamList list(tokenizer);
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwId) {
      if (!getIDString().isEmpty())
        gthrow_(GRcException(tokenizer, 44));
      setIDString(tokenizer.nextTokenAfterEquals().getText());
    } else if (*token == GRcCompiler::KwText) {
      text = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwHint) {
      hint = tokenizer.nextTokenAfterEquals().getText();
    } else if (GRcParamList::ReadPlacement(tokenizer, *token, pos, size)) {
    } else if (*token == GRcCompiler::KwConstraints) {
      constraints = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwOily) {
      oily = true;
    } else if (*token == GRcCompiler::KwDisabled) {
      disabled = true;
    } else if (*token == GRcCompiler::KwToggleOn) {
      toggleOn = true;
    } else if (*token == GRcCompiler::KwHidden) {
      hidden = true;
    } else {
      // A free parameter, with or without a value.
      GString name(token->getText());
      // Only the token after the name tells whether a value follows. In "default)" it is ")", so
      // "default" is stored with an empty value and ")" is given back, for the list to see its
      // end.
      const GRcToken& after = tokenizer.nextPreCompiledToken(false);
      if (after == GRcCompiler::Equal) {
        putParameter(name, tokenizer.nextPreCompiledToken(false).getText());
      } else {
        putParameter(name, GString::Empty);
        list.giveBack(after);
      }
    }
  }
}

GString GComponentParams::toString() const
{
  GString s(256);
  s += "typeName=";
  s += typeName;
  s += ", textID=\"";
  s += text;
  s += "\", hintID=\"";
  s += hint;
  s += "\", constraints=";
  s += constraints;
  s += ", pos=";
  s += pos.toString();
  s += ", size=";
  s += size.toString();
  s += ", disabled=";
  s += GString::ValueOf(disabled);
  s += ", toggleOn=";
  s += GString::ValueOf(toggleOn);
  s += ", hidden=";
  s += GString::ValueOf(hidden);
  s += ", oily=";
  s += GString::ValueOf(oily);
  s += ", ";
  s += params.toString();
  return s;
}
