/*
 * Keeps two lookups for one menu, from numeric item ID to command and from command ID to number,
 * both filled by addCommand. Numbers are turned into text to serve as keys.
 */
#include "quor/gui/GCommandMap.h"

GCommandMap::GCommandMap() : commandsByID(32, -3, false), idsByCommand(32, -3, false) {}

GCommandMap::~GCommandMap() {}

void GCommandMap::addCommand(int id, GAbstractCommand* item)
{
  if (item == nullptr)
    return;
  const GString key = GInteger::ToString(id);
  // This check and the one below are independent: an item whose number is taken can still register
  // its command ID.
  if (!commandsByID.containsKey(key))
    (void)commandsByID.put(key, item, false);
  const GString& commandID = item->getIDString();
  if (!commandID.isEmpty() && !idsByCommand.containsKey(commandID))
    (void)idsByCommand.put(commandID, new GInteger(id), true);
}

GAbstractCommand* GCommandMap::getCommand(int id) const
{
  return commandsByID.get(GInteger::ToString(id));
}

int GCommandMap::getCommandMapID(const char* commandID) const
{
  if (commandID == nullptr)
    return -1;
  GInteger* id = idsByCommand.get(commandID);
  return id != nullptr ? id->intValue() : -1;
}
