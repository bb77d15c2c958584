// Dialogs from resource-script text, a handler that records what it hears,
// and a small value component that takes the focus.
#ifndef TESTS_QUOR_GUI_DIALOGFIXTURE_H
#define TESTS_QUOR_GUI_DIALOGFIXTURE_H

#include <functional>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GuiFixture.h"
#include "quor/gui/ResourceLoan.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"

namespace dialogtest {

// Records "Panel:GM_NAME p1 p2" for every message; an action per message ID
// may answer or act (dismiss, move the focus) and says whether it handled it.
class Recorder : public GDialogMessageHandler
{
public:
  std::vector<std::string>& log;
  std::function<bool(GDialogMessage&)> onMessage;
  explicit Recorder(std::vector<std::string>& log) : log(log) {}

  virtual bool handleDialogMessage(GDialogMessage& msg) override
  {
    std::string line = msg.getDialog().getName().cstring();
    line += ":";
    line += GDialogMessage::GetMessageIDName(msg.getID()).cstring();
    const GString p1 = msg.getParam1String();
    const GString p2 = msg.getParam2String();
    if (!p1.isEmpty() || !p2.isEmpty()) {
      line += " ";
      line += p1.cstring();
      line += "|";
      line += p2.cstring();
    }
    log.push_back(line);
    return onMessage ? onMessage(msg) : false;
  }
};

// A component with a text value that takes the focus.
class Field : public GWindow
{
public:
  GString value;
  int hotKeyActions = 0;
  Field(GWindow& parent, const GString& name, int options = 0)
      : GWindow(name, GString::Empty, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE,
                OPT_NOT_STATIC | OPT_NATIVE_Y | options)
  {
    setFocusable(true);
  }
  virtual void changeValue(const GString& v, bool notify = true) override
  {
    enterCtrlChangedFilter();
    value = v;
    exitCtrlChangedFilter();
    if (notify)
      fireValueChangeListeners();
  }
  virtual GString queryValue() const override { return value; }
  virtual bool isEmpty() const override { return value.isEmpty(); }
  virtual void hotKeyAction() override { hotKeyActions++; }
};

// A static label whose hot key hands the focus on.
class Label : public GWindow
{
public:
  Label(GWindow& parent, const GString& name)
      : GWindow(name, GString::Empty, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
  {}
};

class DialogTest : public guitest::GuiTest
{
protected:
  std::vector<std::string> log;
  Recorder handler{log};

  // Posts a message that the dialog's loop hands to the panel's handler.
  static void postToHandler(GDialogPanel& panel, const char* param1)
  {
    panel.postUserMessage(new GDialogMessage(panel, GDialogMessageHandler::GM_USER, param1), true);
  }

  // Compiles the script into the program's resource table.
  void addResources(const char* script) { guitest::LendResources(script); }

  const GDialogResource& resource(const char* id)
  {
    GDialogResource* res = program->getResourceTable().getDialogResource(id);
    EXPECT_NE(res, nullptr) << id;
    return *res;
  }

  static void pressKey(HWND top, ULONG virtualKey, ULONG scanCode, ULONG flags = 0)
  {
    guitest::InjectKey(top, flags, virtualKey, scanCode);
  }
};

}  // namespace dialogtest

#endif
