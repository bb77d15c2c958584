/*
 * Looks up named text values in a bag and returns them as text or integers, with the caller's
 * default standing in for a missing name.
 */
#include "quor/util/GParameterList.h"

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GInteger.h"

GParameterList::GParameterList(bool ignoreCase) : bag(4, -3, ignoreCase) {}

GParameterList::~GParameterList() {}

GString GParameterList::getString(const GString& name, const GString& defaultValue) const
{
  // Null means the name is missing; a value that is present but empty is returned as it is.
  const GString* value = bag.get(name);
  return value != nullptr ? *value : defaultValue;
}

int GParameterList::getInteger(const GString& name, int defaultValue) const
{
  const GString* value = bag.get(name);
  if (value == nullptr)
    return defaultValue;
  try {
    return GInteger::ParseInt(*value, 0);
  } catch (GNumberFormatException&) {
    // A text that is no number gives the same result as a missing name.
    return defaultValue;
  }
}

bool GParameterList::containsKey(const GString& name) const
{
  return bag.containsKey(name);
}

GString GParameterList::toString() const
{
  GString result(256);
  for (int i = 0, n = bag.getCount(); i < n; i++) {
    if (i > 0)
      result += ", ";
    result += bag.getKey(i);
    result += "=\"";
    result += bag.getIndexedItem(i);
    result += '"';
  }
  return result;
}
