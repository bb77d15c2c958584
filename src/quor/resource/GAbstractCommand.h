#ifndef GABSTRACTCOMMAND_H
#define GABSTRACTCOMMAND_H

#include "quor/resource/GAbstractResource.h"

// A command: its ID names it ("cmdCopyFile"), and its user data travels with
// it to the handler. Menu, tool bar and accelerator entries are commands.
class GAbstractCommand : public GAbstractResource
{
private:
  GString userData;

public:
  GAbstractCommand();
  GAbstractCommand(const GString& id, const GString& userData);
  virtual ~GAbstractCommand() override;

  const GString& getUserData() const { return userData; }
  void setUserData(const GString& data) { userData = data; }

  // A bare command has no body of its own to read.
  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;
};

#endif
