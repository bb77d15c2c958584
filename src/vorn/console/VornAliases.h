#ifndef VORNALIASES_H
#define VORNALIASES_H

#include "quor/util/GKeyBag.h"

class GSectionBag;

// The aliases of the command line: upper-case names for texts that replace
// them in typed commands. Names are looked up without regard to case.
class VornAliases : public GKeyBag<GString>
{
public:
  static const GString SectionName;

  VornAliases();
  virtual ~VornAliases() override;

  // The name is trimmed and upper-cased; an empty name, or one that begins
  // with "!", is refused.
  bool put(const GString& name, const GString& value);
  // A definition as typed: NAME=VALUE. Blanks inside the name are dropped,
  // blanks after "=" skipped; an empty value removes the alias. Without "="
  // nothing is defined.
  bool define(const GString& text);
  // Null when the name is no alias.
  const GString* getValue(const GString& name) const { return get(name); }
  const GString& getValue(int index) const { return getIndexedItem(index); }

  void queryProfile(const GSectionBag& ini);
  // doWrite false leaves the stored section as it is.
  void writeProfile(GSectionBag& ini, bool doWrite) const;
};

#endif
