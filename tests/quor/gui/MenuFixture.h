// Menus built from a resource script for an owner window on the headless
// display; the script's resources are lent to the program's resource table
// for the test.
#ifndef TESTS_QUOR_GUI_MENUFIXTURE_H
#define TESTS_QUOR_GUI_MENUFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/GProgram.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GResourceTable.h"

namespace menutest {

inline std::vector<std::string> ran;

// The owner of the menus: it runs the commands cmdCopy, cmdCut and cmdOpen
// and records the hints it is given.
class Owner : public GWindow
{
  GMenuCommandBag<Owner> commands;

public:
  std::vector<std::string> hints;
  Owner() : GWindow("Owner", "", nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
  {
    setWindowBounds(40, 40, 400, 300);
  }
  void cmdCopy(GAbstractCommand*) { ran.push_back("cmdCopy"); }
  void cmdCut(GAbstractCommand*) { ran.push_back("cmdCut"); }
  void cmdOpen(GAbstractCommand* cmd) { ran.push_back(std::string("cmdOpen:") + cmd->getUserData().cstring()); }
  virtual void updateHintString(const GString& hint) override { hints.push_back(hint.cstring()); }
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    if (commands.isEmpty()) {
      commands.addCommand("cmdCopy", &Owner::cmdCopy);
      commands.addCommand("cmdCut", &Owner::cmdCut);
      commands.addCommand("cmdOpen", &Owner::cmdOpen);
    }
    return commands.executeCommand(this, cmd);
  }
};

// A tick 9 x 7 and a submenu arrow 5 x 7, each filled with colour 0.
inline const char* const MenuIcons = "%STDICON_MENUITEMTOGGLEMARK_ON = icon(width=9 height=7 colorbits=4 pixels(\n"
                                     "  000000000 000000000 000000000 000000000 000000000 000000000 000000000))\n"
                                     "%STDICON_MENUITEM_SUBMENU = icon(width=5 height=7 colorbits=4 pixels(\n"
                                     "  00000 00000 00000 00000 00000 00000 00000))\n";

class MenuTest : public guitest::GuiTest
{
protected:
  std::unique_ptr<Owner> owner;
  int menus = 0;

  void SetUp() override
  {
    guitest::GuiTest::SetUp();
    ran.clear();
    owner = std::make_unique<Owner>();
  }

  void TearDown() override
  {
    owner.reset();
    guitest::GuiTest::TearDown();
  }

  // Lends the script's resources and gives the owner its accelerator table
  // "Keys" when it has one.
  void compile(const std::string& script)
  {
    guitest::LendResources(script.c_str());
    owner->setAccelTable(table().getAccelResource("Keys"));
  }

  static GResourceTable& table() { return GProgram::GetProgram().getResourceTable(); }

  GMenuResource* resource(const char* id) const
  {
    GMenuResource* r = table().getMenuResource(id);
    EXPECT_NE(nullptr, r) << id;
    return r;
  }

  std::unique_ptr<GMenu> build(const char* id, bool fancy, bool bar, bool autoMnemonics = true)
  {
    // Each menu is a child window of the owner and needs a name of its own.
    const GString name = GString(bar ? "Menubar" : "Menu") + ++menus;
    return std::make_unique<GMenu>(name, "", owner.get(), resource(id), fancy, bar, autoMnemonics);
  }

  static MENUITEM record(const GMenuPopup& level, int index)
  {
    MENUITEM mi = {};
    const USHORT id = USHORT(level.getItem(index).getID());
    EXPECT_TRUE(WinSendMsg(level.getTheWindow().getHWND(), MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&mi)));
    return mi;
  }

  static std::string systemText(const GMenuPopup& level, int index)
  {
    char buf[256] = {};
    const USHORT id = USHORT(level.getItem(index).getID());
    (void)WinSendMsg(level.getTheWindow().getHWND(), MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof buf), MPFROMP(buf));
    return buf;
  }

  static void key(HWND top, ULONG vk, ULONG flags = 0, ULONG cp = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags, vk, 0, cp, 0};
    ASSERT_TRUE(LxInjectInput(&in));
  }

  void typeChar(HWND top, char c)
  {
    key(top, 0, 0, ULONG(static_cast<unsigned char>(c)));
    key(top, 0, KC_KEYUP, ULONG(static_cast<unsigned char>(c)));
    pump();
  }
};

}  // namespace menutest

#endif
