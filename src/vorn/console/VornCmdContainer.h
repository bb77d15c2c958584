#ifndef VORNCMDCONTAINER_H
#define VORNCMDCONTAINER_H

#include "quor/gui/GWindow.h"
#include "vorn/console/VornCmdLine.h"
#include "vorn/console/VornConsoleMonitor.h"

// The console area below the panels: the console monitor above the command
// line. How tall it wants to be depends on what the panels show.
class VornCmdContainer : public GWindow
{
private:
  VornConsoleMonitor conMon;
  VornCmdLine cmdLine;

public:
  VornCmdContainer(GWindow& client, const GString& constraints);
  virtual ~VornCmdContainer() override;

  VornConsoleMonitor& getConsoleMonitor() { return conMon; }
  VornCmdLine& getCmdLine() { return cmdLine; }
  const VornCmdLine& getCmdLine() const { return cmdLine; }
  bool isCommandLineVisible() const { return cmdLine.isVisible(); }

  // The whole client height with the panels hidden; nothing with the command
  // line hidden; the command line alone in full screen; else
  // ConsoleRelHeight per mille of the client height.
  virtual int getPreferredHeight() const override;
  // The console monitor is shown only when it has room.
  virtual void layout() override;
  // "ConsoleRelHeight", written with the save option for panel modes.
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;
};

#endif
