#ifndef GMENUCOMMANDBAG_H
#define GMENUCOMMANDBAG_H

#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GKeyBag.h"
#include "quor/util/GLog.h"

// The non-template bases of the per-class command handler maps.
class GMenuCommandImpl : public GObject
{
public:
  virtual ~GMenuCommandImpl() override;
};

class GMenuCommandBagImpl : public GObject
{
public:
  virtual ~GMenuCommandBagImpl() override;
  // No tool-bar tooltip may stay on the screen while a handler runs.
  static void hideTooltip();
};

// One handler of a window class T.
template <class T>
class GMenuCommand : public GMenuCommandImpl
{
public:
  typedef void (T::*GCommandMethod)(GAbstractCommand* cmd);
  GCommandMethod method;
  explicit GMenuCommand(GCommandMethod method) : method(method) {}
};

// The handler map of one window of class T, filled on first use.
template <class T>
class GMenuCommandBag : public GMenuCommandBagImpl
{
public:
  typedef typename GMenuCommand<T>::GCommandMethod GCommandMethod;

private:
  GKeyBag<GMenuCommand<T>> commands;

public:
  GMenuCommandBag() : commands(8, -3, false) {}

  bool isEmpty() const { return commands.isEmpty(); }
  int getCount() const { return commands.getCount(); }
  bool contains(const GString& commandID) const { return commands.containsKey(commandID); }

  // The first registration of an ID stays; a second one is logged.
  void addCommand(const GString& commandID, GCommandMethod method)
  {
    GTRACE_(GLog::DEBUG, GString("cmdID=\"%s\"", GVArgs(commandID)));
    if (commands.containsKey(commandID)) {
      GTRACE_(GLog::PROD, GString("Command already defined: \"%s\"", GVArgs(commandID)));
      return;
    }
    (void)commands.put(commandID, new GMenuCommand<T>(method), true);
  }

  // True when the map has a handler for the command, whatever it did.
  bool executeCommand(T* window, GAbstractCommand* cmd)
  {
    if (cmd == nullptr)
      return false;
    GTRACE_(GLog::DEBUG, GString("cmdID=\"%s\"", GVArgs(cmd->getIDString())));
    GMenuCommand<T>* entry = commands.get(cmd->getIDString());
    if (entry == nullptr)
      return false;
    hideTooltip();
    (window->*(entry->method))(cmd);
    return true;
  }
};

// A window class's command table. In the class declaration:
//
//   DECLARE_COMMAND_TABLE(MyWindow);
//
// and in its source file, the commands in registration order:
//
//   DEFINE_COMMAND_TABLE(MyWindow)
//   {
//     ADD_COMMAND("cmdCopy", cmdCopy);
//   }
#define DECLARE_COMMAND_TABLE(Class)                                  \
private:                                                              \
  GMenuCommandBag<Class> commandTable_;                               \
  void fillCommandTable_();                                           \
                                                                      \
public:                                                               \
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override; \
  /* Whether the table has a handler for the ID; fills it first. */   \
  bool isCommandInMap(const GString& commandID)                       \
  {                                                                   \
    if (commandTable_.isEmpty())                                      \
      fillCommandTable_();                                            \
    return commandTable_.contains(commandID);                         \
  }                                                                   \
                                                                      \
private:                                                              \
  typedef Class CommandTableClass_

#define DEFINE_COMMAND_TABLE(Class)                        \
  bool Class::executeCommandFromMap(GAbstractCommand* cmd) \
  {                                                        \
    if (commandTable_.isEmpty())                           \
      fillCommandTable_();                                 \
    return commandTable_.executeCommand(this, cmd);        \
  }                                                        \
  void Class::fillCommandTable_()

#define ADD_COMMAND(commandID, method) commandTable_.addCommand(commandID, &CommandTableClass_::method)

#endif
