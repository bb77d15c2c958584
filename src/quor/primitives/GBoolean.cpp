#include "quor/primitives/GBoolean.h"

#include <typeinfo>

#include "quor/primitives/GDouble.h"

const GBoolean GBoolean::False(false);
const GBoolean GBoolean::True(true);

GBoolean::~GBoolean() {}

int GBoolean::compareObj(const GObject& obj) const
{
  const GNumber* other = dynamic_cast<const GNumber*>(&obj);
  return (other != nullptr && other->boolValue() == value) ? 0 : 1;
}

bool GBoolean::equals(const GObject& obj) const
{
  if (this == &obj)
    return true;
  return typeid(obj) == typeid(*this) && static_cast<const GBoolean&>(obj).value == value;
}

GString GBoolean::toString() const
{
  return ToString(value);
}

bool GBoolean::ParseBoolean(const GString& text, bool defaultValue)
{
  if (text.isEmpty())
    return defaultValue;
  if (text.equals("1") || text.equalsIgnoreCase("true") || text.equalsIgnoreCase("yes") || text.equalsIgnoreCase("on"))
    return true;
  if (text.equals("0") || text.equalsIgnoreCase("false") || text.equalsIgnoreCase("no") || text.equalsIgnoreCase("off"))
    return false;
  // The parser's own status, so that a word that is no number logs no throw.
  double number = 0.0;
  if (!GDouble::TryParseDouble(text, number))
    return defaultValue;
  return number != 0.0;
}

const GString& GBoolean::ToString(bool value)
{
  // Built on first use, so that static objects of any unit may ask for them.
  static const GString trueText("true");
  static const GString falseText("false");
  return value ? trueText : falseText;
}
