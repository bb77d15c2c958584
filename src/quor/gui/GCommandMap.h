#ifndef GCOMMANDMAP_H
#define GCOMMANDMAP_H

#include "quor/primitives/GInteger.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GKeyBag.h"

// The numeric item IDs of one system menu and the commands behind them.
// The map owns none of the commands.
class GCommandMap : public GObject
{
private:
  GKeyBag<GAbstractCommand> commandsByID;
  GKeyBag<GInteger> idsByCommand;

public:
  GCommandMap();
  virtual ~GCommandMap() override;
  GCommandMap(const GCommandMap&) = delete;
  GCommandMap& operator=(const GCommandMap&) = delete;

  // The first item of an ID, and the first ID of a command ID, stay.
  void addCommand(int id, GAbstractCommand* item);
  GAbstractCommand* getCommand(int id) const;
  // -1 for a null or unknown command ID; command IDs compare with case.
  int getCommandMapID(const char* commandID) const;
};

#endif
