#ifndef GCOMPONENTPARAMS_H
#define GCOMPONENTPARAMS_H

#include "quor/resource/GAbstractResource.h"
#include "quor/resource/GComponentPos.h"
#include "quor/resource/GComponentSize.h"
#include "quor/util/GParameterList.h"

// One component of a dialog resource: its type, the settings the language
// knows by keyword, and every other attribute as a named parameter that the
// component type reads itself.
class GComponentParams : public GAbstractResource
{
public:
  GString typeName;
  GString text;
  GString hint;
  GString constraints;
  GComponentPos pos;
  GComponentSize size;
  bool disabled = false;
  bool toggleOn = false;
  bool hidden = false;
  bool oily = false;
  GParameterList params;

  GComponentParams();
  // One line of component text: a type name and its attribute list, such as
  // "pushbutton(id=OK text=\"%Txt_OK\" default)". The type is not checked.
  explicit GComponentParams(const GString& definition);
  virtual ~GComponentParams() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  const GString& getTypeName() const { return typeName; }
  const GString& getText() const { return text; }
  const GString& getConstraints() const { return constraints; }
  const GComponentPos& getPos() const { return pos; }
  const GComponentSize& getSize() const { return size; }
  bool isDisabled() const { return disabled; }
  bool isHidden() const { return hidden; }
  bool isOily() const { return oily; }

  virtual GString toString() const override;

private:
  void putParameter(const GString& name, const GString& value);
};

#endif
