#ifndef GABSTRACTRESOURCE_H
#define GABSTRACTRESOURCE_H

#include "quor/primitives/GString.h"

class GRcTokenizer;
class GResourceTable;

// The base of every compiled resource and of every command with an ID. The ID
// is the name under which the resource is stored, exactly as written.
class GAbstractResource : public GObject
{
private:
  GString id;

public:
  GAbstractResource();
  explicit GAbstractResource(const GString& id);
  virtual ~GAbstractResource() override;

  virtual const GString& getIDString() const { return id; }
  virtual void setIDString(const GString& newId) { id = newId; }

  // Reads the resource's body; called right after the statement's kind
  // keyword. The table is the one being compiled, or null.
  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) = 0;
};

#endif
