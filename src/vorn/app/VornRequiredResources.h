#ifndef VORNREQUIREDRESOURCES_H
#define VORNREQUIREDRESOURCES_H

#include "quor/resource/GResourceTable.h"

// The resources the program cannot do without: the menu bar and the keys
// (without them nothing quits it by key), the progress dialog of directory
// reading and that of the exit. The program refuses a script that lacks
// any, and so does vorn-rc-check, which includes this header alone.
//
// The names of those missing, as "menu MainMenu, dialog DlgExitWorker";
// empty when none is.
inline GString VornMissingResources(const GResourceTable& table)
{
  struct Required {
    const char* kind;
    const char* id;
    bool (*present)(const GResourceTable&, const GString&);
  };
  static const Required required[] = {
      {"menu", "MainMenu", [](const GResourceTable& t, const GString& id) { return t.getMenuResource(id) != nullptr; }},
      {"accelerator table", "MainAccel",
       [](const GResourceTable& t, const GString& id) { return t.getAccelResource(id) != nullptr; }},
      {"dialog", "DlgFileNameReaderStatus",
       [](const GResourceTable& t, const GString& id) { return t.getDialogResource(id) != nullptr; }},
      {"dialog", "DlgExitWorker",
       [](const GResourceTable& t, const GString& id) { return t.getDialogResource(id) != nullptr; }},
  };
  GString missing;
  for (const Required& r : required) {
    if (r.present(table, r.id))
      continue;
    if (!missing.isEmpty())
      missing += ", ";
    missing += r.kind;
    missing += " ";
    missing += r.id;
  }
  return missing;
}

#endif
