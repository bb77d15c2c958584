/*
 * Drives WinFileDlg with scripted keys over a small directory tree mapped as drive T:. The dialog
 * is modal, so a test queues its steps first, makes the call, and then reads the outcome from the
 * FILEDLG record. What exists only while the dialog is up, its title and lists, is copied out by a
 * queued step.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "support/TempDir.h"

using namespace support;

namespace {

class FileDialogTest : public DialogScriptTest
{
protected:
  support::TempDir dir{"filedlg"};

  void SetUp() override
  {
    DialogScriptTest::SetUp();
    // Two names match "*.txt" and one does not, so a list that ignores the pattern shows gamma.log
    // and fails.
    for (const char* f : {"alpha.txt", "beta.txt", "gamma.log"})
      ASSERT_TRUE(support::WriteFile(dir.path() + "/" + f, "x"));
    ASSERT_EQ(::mkdir((dir.path() + "/sub").c_str(), 0755), 0);
    ASSERT_TRUE(support::WriteFile(dir.path() + "/sub/inner.txt", "y"));
    ASSERT_EQ(LxMapDrive('T', dir.path().c_str()), 0u);
  }

  // The drive is unmapped before the fixture's members, and with them dir, are destroyed.
  void TearDown() override
  {
    (void)LxMapDrive('T', nullptr);
    DialogScriptTest::TearDown();
  }

  static std::vector<std::string> items(HWND list)
  {
    std::vector<std::string> out;
    LONG n = LONG(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
    for (LONG i = 0; i < n; i++)
      out.push_back(item(list, i));
    return out;
  }
};

TEST_F(FileDialogTest, AFileIsPickedFromTheListByKeys)
{
  FILEDLG fl{};
  fl.cbSize = sizeof fl;
  fl.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  fl.pszTitle = const_cast<char*>("Open a file");
  std::strcpy(fl.szFullFile, "T:\\*.txt");
  std::vector<std::string> files, dirs;
  std::string title;
  // The controls are gone once WinFileDlg returns, so the lists are read in a step that runs ahead
  // of the keys.
  then([&](HWND dlg) {
    files = items(WinWindowFromID(dlg, 204));
    dirs = items(WinWindowFromID(dlg, 203));
    char buf[64] = {};
    (void)WinQueryWindowText(dlg, sizeof buf, buf);
    title = buf;
  });
  keys({VK_TAB, VK_TAB, VK_TAB, VK_END, VK_ENTER});  // name, drives, directories, files
  ASSERT_NE(WinFileDlg(HWND_DESKTOP, owner, &fl), 0u);
  EXPECT_EQ(title, "Open a file");
  EXPECT_EQ(files, (std::vector<std::string>{"alpha.txt", "beta.txt"}));
  EXPECT_EQ(dirs, (std::vector<std::string>{"sub"}));  // a drive's root has no ".."
  EXPECT_EQ(fl.lReturn, DID_OK);
  EXPECT_STREQ(fl.szFullFile, "T:\\beta.txt");
}

TEST_F(FileDialogTest, DirectoriesAreEnteredAndNamesTyped)
{
  struct Case {
    const char* start;
    ULONG mode;
    std::u32string typed;  // empty: through the lists
    const char* expected;
  };
  // The third case names a file that does not exist, which a save dialog accepts, and resolves
  // ".." against the starting directory. The fourth starts at "T:\sub" without a trailing
  // backslash and still has to list the inside of sub.
  for (const Case& c : {Case{"T:\\", FDS_OPEN_DIALOG, U"", "T:\\sub\\inner.txt"},
                        Case{"T:\\gamma.log", FDS_OPEN_DIALOG, U"sub\\inner.txt", "T:\\sub\\inner.txt"},
                        Case{"T:\\sub\\", FDS_SAVEAS_DIALOG, U"..\\new.txt", "T:\\new.txt"},
                        Case{"T:\\sub", FDS_OPEN_DIALOG, U"*.txt", "T:\\sub\\inner.txt"}}) {
    SCOPED_TRACE(c.expected);
    FILEDLG fl{};
    fl.cbSize = sizeof fl;
    fl.fl = FDS_CENTER | c.mode;
    std::strcpy(fl.szFullFile, c.start);
    // Several dialogs run in one test, so each starts with an empty script; otherwise the former
    // case's keys would be played again.
    steps.clear();
    nextStep = 0;
    if (c.typed.empty()) {
      // The directory list, into "sub", then its first file.
      keys({VK_TAB, VK_TAB, VK_HOME, VK_ENTER, VK_TAB, VK_HOME, VK_ENTER});
    } else {
      // The entry starts with the given name; the typed text replaces it.
      keys({VK_END});
      // Twelve backspaces are enough even for the whole of "T:\gamma.log", the longest start.
      for (int i = 0; i < 12; i++)
        keys({VK_BACKSPACE});
      type(c.typed);
      keys({VK_NEWLINE});
      if (c.typed == U"*.txt")
        keys({VK_TAB, VK_TAB, VK_TAB, VK_HOME, VK_ENTER});  // the pattern filters; a file from the list
    }
    ASSERT_NE(WinFileDlg(HWND_DESKTOP, owner, &fl), 0u);
    // Steps left over would mean that the dialog closed before the script had ended.
    EXPECT_EQ(nextStep, steps.size());
    EXPECT_EQ(fl.lReturn, DID_OK);
    EXPECT_STREQ(fl.szFullFile, c.expected);
  }
  steps.clear();
  nextStep = 0;
}

TEST_F(FileDialogTest, CancelLeavesTheFullFileAsItWas)
{
  FILEDLG fl{};
  fl.cbSize = sizeof fl;
  fl.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  std::strcpy(fl.szFullFile, "C:\\*");
  keys({VK_TAB, VK_ESC});
  // The call succeeds on a cancel too; only lReturn tells Cancel from OK.
  ASSERT_NE(WinFileDlg(HWND_DESKTOP, owner, &fl), 0u);
  EXPECT_EQ(fl.lReturn, DID_CANCEL);
  EXPECT_STREQ(fl.szFullFile, "C:\\*");
}

}  // namespace
