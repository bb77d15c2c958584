// A frame window with a menu bar script lent to the program's resource
// table: menus "Bar" (a "FileMenu" popup and "cmdCut") and "Other", the tool
// bar "Tools"; the frame runs cmdCopy and cmdCut and records its hints.
#ifndef TESTS_QUOR_GUI_FRAMEFIXTURE_H
#define TESTS_QUOR_GUI_FRAMEFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GToolbarResource.h"

namespace frametest {

inline const char* const Script =
    "Bar = menu(\n"
    "  popup(id=FileMenu text=\"File\") (\n"
    "    item(id=cmdOpen text=\"Open\")\n"
    "    item(id=cmdCopy text=\"Copy\")\n"
    "  )\n"
    "  item(id=cmdCut text=\"Cut\")\n"
    ")\n"
    "Other = menu(item(id=cmdCopy text=\"Copy\"))\n"
    "Tools = toolbar(item(id=cmdCopy text=\"Copy\") separator() item(id=cmdCut text=\"Cut\"))\n";

// A frame that runs its commands and records the hints it is asked for.
class CommandFrame : public GFrameWindow
{
  GMenuCommandBag<CommandFrame> commands;

public:
  std::vector<std::string> ran;
  std::vector<std::string> hints;
  CommandFrame() : GFrameWindow("Main", "Tarvo") {}
  void cmdCopy(GAbstractCommand*) { ran.push_back("cmdCopy"); }
  void cmdCut(GAbstractCommand*) { ran.push_back("cmdCut"); }
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    if (commands.isEmpty()) {
      commands.addCommand("cmdCopy", &CommandFrame::cmdCopy);
      commands.addCommand("cmdCut", &CommandFrame::cmdCut);
    }
    return commands.executeCommand(this, cmd);
  }
  virtual void updateHintString(const GString& commandID) override
  {
    hints.push_back(commandID.cstring());
    GFrameWindow::updateHintString(commandID);
  }
};

class FrameTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<CommandFrame> frame;

  // The script's menus and tool bars are lent to the program's table, where
  // a top-level window looks them up.
  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    guitest::LendResources(Script);
    frame = std::make_unique<CommandFrame>();
    frame->setWindowBounds(100, 100, 600, 400);
    frame->setVisible(true);
  }
  void TearDown() override
  {
    frame.reset();
    guitest::GuiTest::TearDown();
  }
  HWND systemMenu() const { return WinWindowFromID(frame->getFrameHandle(), FID_MENU); }
  static bool itemDisabled(HWND menu, int id)
  {
    return (LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED))) &
            MIA_DISABLED) != 0;
  }
};

}  // namespace frametest

#endif
