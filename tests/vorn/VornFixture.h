// A file-manager program object on the headless display, with settings in a
// private folder, the program's own resource script and a message box that
// records what it was asked to show.
#ifndef TESTS_VORN_VORNFIXTURE_H
#define TESTS_VORN_VORNFIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os2.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GuiFixture.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/vfs/GFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "vorn/app/Vorn.h"
#include "vorn/dialogs/VornDlgStartupTip.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/mainwin/VornPanelsParent.h"
#include "vorn/mainwin/VornSubClient.h"

namespace vorntest {

// The library's dialogs, with message boxes that are recorded and answered
// at once.
class RecordingDialogs : public GDialogToolkit
{
public:
  guitest::RecordingToolkit boxes;

  // The start-up tip is counted and closed at once, so that a start runs
  // through to the message loop.
  int startupTips = 0;
  virtual GString executeDialogFrame(GWindow* parent, GDialogMessageHandler* handler,
                                     const GDialogResource& resource) override
  {
    if (dynamic_cast<VornDlgStartupTip*>(handler) != nullptr) {
      startupTips++;
      return GString::Empty;
    }
    return GDialogToolkit::executeDialogFrame(parent, handler, resource);
  }

  virtual int showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                             bool monospace, const GString& userText1, const GString& userText2,
                             const GString& userText3) override
  {
    return boxes.showMessageBox(type, message, title, flags, monospace, userText1, userText2, userText3);
  }

  // The owner of each owned box, in the order shown; the boxes themselves
  // are recorded with the others.
  std::vector<GWindow*> owners;

  virtual int showOwnedMessageBox(GWindow* owner, int type, const GString& message, const GString& title,
                                  const GString& flags) override
  {
    owners.push_back(owner);
    return showMessageBox(type, message, title, flags, false, GString::Empty, GString::Empty, GString::Empty);
  }
};

class VornFixture : public ::testing::Test
{
protected:
  support::TempDir dir{"vorn-program"};
  std::string iniPath;
  std::optional<support::ScopedEnv> display, iniFile, rcFile;
  HAB hab = 0;
  HMQ hmq = 0;
  RecordingDialogs dialogs;
  guitest::RecordingToolkit& toolkit = dialogs.boxes;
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
    GProgram::SetDialogToolkit(&dialogs);
  }

  void TearDown() override
  {
    vorn.reset();
    GProgram::SetCmdLineParameters(nullptr);
    GProgram::SetDialogToolkit(nullptr);
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_TRUE(WinTerminate(hab));
  }

  // The resource script start() hands the program.
  std::string rcPath = TARVO_SOURCE_DIR "/resources/vorn.rc";

  // Builds the program object for the command line (the program's name not
  // among it). The settings file and the script go to the program as
  // switches, which outrank the environment: the layer copies the process
  // environment once, at its first use, so a variable set after an earlier
  // test of the process made the copy would never be seen.
  void start(const char* commandLine = "")
  {
    std::string line;
    for (auto [name, native] :
         {std::pair<const char*, const std::string*>{"-iniFile", &iniPath}, {"-rcFile", &rcPath}}) {
      if (std::string(commandLine).find(name) != std::string::npos)
        continue;
      char os2[CCHMAXPATH];
      ASSERT_EQ(NO_ERROR, LxFromNativePath(native->c_str(), os2, sizeof os2));
      line += std::string(name) + " \"" + os2 + "\" ";
    }
    line += commandLine;
    params = std::make_unique<GCmdLineParameters>(GString(line.c_str()));
    GProgram::SetCmdLineParameters(params.get());
    vorn = std::make_unique<Vorn>();
  }

  // Runs the main procedure to its end: the quit message comes once the
  // window is up, so that the modal loops of the start (the panels' reading)
  // do not take it.
  int runToEnd()
  {
    std::atomic<bool> done{false};
    std::thread quitter([&] {
      while (!done && !vorn->isMainWindowUp())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!done)
        (void)WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
    });
    int rc = vorn->mainStart();
    done = true;
    quitter.join();
    return rc;
  }

  // Sizes the main window and shows its top-level window, as the program
  // does only when it runs; presented pels need it.
  void showMainWindow(int width, int height)
  {
    VornMainWindow& mw = vorn->getVornMainWindow();
    ASSERT_TRUE(WinSetWindowPos(mw.getHWND(), NULLHANDLE, 0, 0, width, height, SWP_SIZE | SWP_SHOW));
    mw.layout();
    HWND top = mw.getHWND();
    while (WinQueryWindow(top, QW_PARENT) != NULLHANDLE &&
           WinQueryWindow(top, QW_PARENT) != WinQueryDesktopWindow(hab, NULLHANDLE))
      top = WinQueryWindow(top, QW_PARENT);
    ASSERT_TRUE(WinShowWindow(top, TRUE));
  }

  // Starts the program in a shown main window of that size, the panels
  // sharing its width equally.
  void startShown(int width, int height)
  {
    start();
    showMainWindow(width, height);
    if (HasFatalFailure())
      return;
    vorn->options.Panel1RelWidth = 500;
    vorn->getVornMainWindow().getClient().getPanelsParent().layout();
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

// The program over drive W:, a folder "drive" of the test's own that the
// test fills before it calls start(); the current directory and the drive
// map come back at the end.
class VornDriveFixture : public VornFixture
{
protected:
  std::filesystem::path root;
  GString savedDir;

  void SetUp() override
  {
    VornFixture::SetUp();
    root = dir / "drive";
    std::filesystem::create_directories(root);
    ASSERT_EQ(NO_ERROR, LxMapDrive('W', root.c_str()));
    savedDir = GFile::GetCurrentDir(0);
  }

  void TearDown() override
  {
    vorn.reset();
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    EXPECT_EQ(NO_ERROR, LxMapDrive('W', nullptr));
    VornFixture::TearDown();
  }
};

}  // namespace vorntest

#endif
