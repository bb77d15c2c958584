#ifndef GTEXTRESOURCE_H
#define GTEXTRESOURCE_H

#include "quor/resource/GAbstractResource.h"

// A text of the resource script: the main text, a hint and nine alternative
// forms for places with more or less room. Any field may refer to another
// text ("%Key"); the resource table resolves the references.
class GTextResource : public GAbstractResource
{
public:
  // The fields in their order, which is also the order of the candidates
  // when the best fitting text is chosen.
  enum Field : int { TEXT = 0, HINT, ALT1, ALT2, ALT3, ALT4, ALT5, ALT6, ALT7, ALT8, ALT9, FieldCount };

private:
  GString fields[FieldCount];

public:
  explicit GTextResource(const GString& id);
  virtual ~GTextResource() override;

  const GString& getField(int field) const { return fields[field]; }
  void setField(int field, const GString& value) { fields[field] = value; }
  const GString& getText() const { return fields[TEXT]; }
  const GString& getHint() const { return fields[HINT]; }
  // n from 1 to 9.
  const GString& getAlt(int n) const { return fields[ALT1 + n - 1]; }

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;
};

#endif
