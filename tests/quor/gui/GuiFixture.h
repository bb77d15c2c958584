// A program object, the main thread's message queue on the headless display,
// and a message box that records what it was asked to show.
#ifndef TESTS_QUOR_GUI_GUIFIXTURE_H
#define TESTS_QUOR_GUI_GUIFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "os2.h"
#include "os2/lxtest.h"
#include "quor/GProgram.h"
#include "quor/TestLogFile.h"
#include "quor/gui/GWindow.h"
#include "quor/util/GLog.h"

namespace guitest {

class GuiProgram : public GProgram
{
public:
  GWindow* mainWindow = nullptr;
  GuiProgram() : GProgram(false, false, false) {}
  virtual GWindow* getMainWindow() override { return mainWindow; }
};

// Records every message box and answers with the answer set last.
class RecordingToolkit : public GProgram::DialogToolkit
{
public:
  struct Box {
    int type;
    GString message;
    GString flags;
  };
  std::vector<Box> boxes;
  int answer = GProgram::MB_ANSWER_IGNORE;
  // Runs when a box appears, before it answers.
  std::function<void()> onShow;

  virtual GDialogFrame* newDialogFrame(GDialogMessageHandler*, const GDialogResource&) override { return nullptr; }
  virtual GString executeDialogFrame(GWindow*, GDialogMessageHandler*, const GDialogResource&) override
  {
    return GString::Empty;
  }
  virtual int showMessageBox(int type, const GString& message, const GString&, const GString& flags, bool,
                             const GString&, const GString&, const GString&) override
  {
    boxes.push_back({type, message, flags});
    if (onShow)
      onShow();
    return answer;
  }
};

// A key pressed and released on the display, for the focused window of top.
inline void InjectKey(HWND top, ULONG flags, ULONG virtualKey, ULONG scanCode, ULONG codePoint = 0)
{
  LXINPUT in = {};
  in.kind = LXIN_KEY;
  in.hwndTop = top;
  in.keyFlags = flags;
  in.virtualKey = virtualKey;
  in.scanCode = scanCode;
  in.codePoint = codePoint;
  ASSERT_TRUE(LxInjectInput(&in));
  in.keyFlags = flags | KC_KEYUP;
  ASSERT_TRUE(LxInjectInput(&in));
}

class GuiTest : public ::testing::Test
{
protected:
  HAB hab = 0;
  HMQ hmq = 0;
  bool ownLog = false;
  std::unique_ptr<GuiProgram> program;
  RecordingToolkit toolkit;

  void SetUp() override
  {
    ::setenv("OS2_DISPLAY", "headless", 1);
    ownLog = TestLogFile::Open();
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 64);
    ASSERT_NE(hmq, 0u);
    program = std::make_unique<GuiProgram>();
    GProgram::SetDialogToolkit(&toolkit);
    (void)WinGetLastError(hab);
  }

  void TearDown() override
  {
    GProgram::SetDialogToolkit(nullptr);
    program.reset();
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_TRUE(WinTerminate(hab));
    GLog::SetFilterLevel(GLog::PROD);
  }

  // Handles everything queued, until the queue is empty.
  void pump()
  {
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(hab, &q);
  }

  // Handles messages until the condition holds or the generous bound passes.
  bool pumpUntil(const std::function<bool()>& done, int millis = 10000)
  {
    for (int waited = 0; waited < millis; waited += 5) {
      pump();
      if (done())
        return true;
      DosSleep(5);
    }
    return done();
  }
};

}  // namespace guitest

#endif
