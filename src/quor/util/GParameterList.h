#ifndef GPARAMETERLIST_H
#define GPARAMETERLIST_H

#include "quor/primitives/GString.h"
#include "quor/util/GKeyBag.h"

// Named string values: the parameters of one dialog component as the resource
// script gives them. The resource-script compiler fills the list through its
// bag; the list offers no put of its own.
class GParameterList : public GObject
{
private:
  GKeyBag<GString> bag;

public:
  explicit GParameterList(bool ignoreCase);
  virtual ~GParameterList() override;

  GParameterList(const GParameterList&) = delete;
  GParameterList& operator=(const GParameterList&) = delete;

  GKeyBag<GString>& getBag() { return bag; }
  const GKeyBag<GString>& getBag() const { return bag; }

  GString getString(const GString& name, const GString& defaultValue = GString::Empty) const;
  // Decimal, or hexadecimal after "0x"; the default when the name is missing
  // or the value is no number.
  int getInteger(const GString& name, int defaultValue) const;
  bool containsKey(const GString& name) const;

  // name="value" entries in the bag's order, separated by ", ".
  virtual GString toString() const override;
};

#endif
