// A file-manager program object on the headless display, with settings in a
// private folder, the program's own resource script and a message box that
// records what it was asked to show.
#ifndef TESTS_VORN_VORNFIXTURE_H
#define TESTS_VORN_VORNFIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "os2.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GCmdLineParameters.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "vorn/Vorn.h"

namespace vorntest {

class VornFixture : public ::testing::Test
{
protected:
  support::TempDir dir{"vorn-program"};
  std::string iniPath;
  std::optional<support::ScopedEnv> display, iniFile, rcFile;
  HAB hab = 0;
  HMQ hmq = 0;
  guitest::RecordingToolkit toolkit;
  std::unique_ptr<GCmdLineParameters> params;
  std::unique_ptr<Vorn> vorn;

  void SetUp() override
  {
    iniPath = (dir / "vorn.ini").string();
    display.emplace("OS2_DISPLAY", "headless");
    // The program's switches and variables take the test program's name.
    iniFile.emplace("vorn_tests_iniFile", iniPath.c_str());
    rcFile.emplace("vorn_tests_rcFile", TARVO_SOURCE_DIR "/resources/vorn.rc");
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 64);
    ASSERT_NE(hmq, 0u);
    GProgram::SetDialogToolkit(&toolkit);
  }

  void TearDown() override
  {
    vorn.reset();
    GProgram::SetCmdLineParameters(nullptr);
    GProgram::SetDialogToolkit(nullptr);
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_TRUE(WinTerminate(hab));
  }

  // Builds the program object for the command line (the program's name not
  // among it).
  void start(const char* commandLine = "")
  {
    params = std::make_unique<GCmdLineParameters>(GString(commandLine));
    GProgram::SetCmdLineParameters(params.get());
    vorn = std::make_unique<Vorn>();
  }

  // Runs the main procedure to its end: the quit message waits in the queue
  // before the message loop starts.
  int runToEnd()
  {
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_QUIT, 0, 0));
    return vorn->mainStart();
  }

  void writeSettings(const std::string& text) { std::ofstream(iniPath) << text; }

  std::string settingsText() const
  {
    std::ifstream in(iniPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  bool quitPosted()
  {
    QMSG q;
    return WinPeekMsg(hab, &q, NULLHANDLE, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
  }

  void pump()
  {
    QMSG q;
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE)) {
      if (q.msg == WM_QUIT)
        break;
      (void)WinDispatchMsg(hab, &q);
    }
  }
};

}  // namespace vorntest

#endif
