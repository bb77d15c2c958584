#include "quor/resource/GComponentParams.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GStringStream.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"

GComponentParams::GComponentParams() : params(true) {}

GComponentParams::GComponentParams(const GString& definition) : params(true)
{
  GStringStream stream(definition);
  GRcTokenizer tokenizer(stream);
  // The text is built at run time, often around names the user gave.
  tokenizer.setDirectivesEnabled(false);
  typeName = tokenizer.nextPreCompiledToken(false).getText();
  loadFromScript(tokenizer, nullptr);
}

GComponentParams::~GComponentParams() {}

void GComponentParams::putParameter(const GString& name, const GString& value)
{
  GKeyBag<GString>& bag = params.getBag();
  std::unique_ptr<GString> copy(new GString(value));
  if (bag.containsKey(name))
    bag.update(name, copy.get(), true);
  else
    bag.put(name, copy.get(), true);
  copy.release();
}

void GComponentParams::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  const GRcToken* token = &tokenizer.nextPreCompiledToken(false);
  if (*token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token->getText())));
  bool pending = false;
  for (;;) {
    if (!pending)
      token = &tokenizer.nextPreCompiledToken(false);
    pending = false;
    if (*token == GRcCompiler::RightParen)
      return;
    if (*token == GRcCompiler::Comma)
      continue;
    if (*token == GRcCompiler::KwId) {
      if (!getIDString().isEmpty())
        gthrow_(GRcException(tokenizer, 44));
      setIDString(tokenizer.nextTokenAfterEquals().getText());
    } else if (*token == GRcCompiler::KwText) {
      text = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwHint) {
      hint = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwXPos) {
      if (pos.x != 0.0)
        gthrow_(GRcException(tokenizer, 56));
      pos.x = tokenizer.nextDoubleArgument();
    } else if (*token == GRcCompiler::KwYPos) {
      if (pos.y != 0.0)
        gthrow_(GRcException(tokenizer, 57));
      pos.y = tokenizer.nextDoubleArgument();
    } else if (*token == GRcCompiler::KwWidth) {
      if (size.width != 0.0)
        gthrow_(GRcException(tokenizer, 43));
      size.width = tokenizer.nextDoubleArgument();
      if (!(size.width > 0.0))
        gthrow_(GRcException(tokenizer, 33));
    } else if (*token == GRcCompiler::KwHeight) {
      if (size.height != 0.0)
        gthrow_(GRcException(tokenizer, 42));
      size.height = tokenizer.nextDoubleArgument();
      if (!(size.height > 0.0))
        gthrow_(GRcException(tokenizer, 34));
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
      GString name(token->getText());
      token = &tokenizer.nextPreCompiledToken(false);
      if (*token == GRcCompiler::Equal) {
        putParameter(name, tokenizer.nextPreCompiledToken(false).getText());
      } else {
        putParameter(name, GString::Empty);
        pending = true;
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
