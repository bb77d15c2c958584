// The drive chooser: the list at once and filled in by its thread, what a
// second showing reuses, refresh, the ways to pick, and ending it while its
// thread still works.

#include "vorn/dialogs/VornDlgChooseDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quor/gui/GListBox.h"
#include "quor/util/GDriveInfo.h"
#include "vorn/DialogActor.h"

namespace {

using vorntest::DialogActor;

// A file system that does not answer: the query of one root blocks until the
// test lets it go.
struct HangingRoot {
  static inline std::mutex mutex;
  static inline std::condition_variable wake;
  static inline bool released = false;
  static inline std::string root;

  explicit HangingRoot(const std::string& r)
  {
    root = r;
    released = false;
    (void)LxSetDriveQueryHook(&Query);
  }
  ~HangingRoot()
  {
    release();
    (void)LxSetDriveQueryHook(nullptr);
  }
  static void release()
  {
    {
      std::lock_guard<std::mutex> g(mutex);
      released = true;
    }
    wake.notify_all();
  }
  static void Query(PCSZ native)
  {
    if (root != native)
      return;
    std::unique_lock<std::mutex> g(mutex);
    (void)wake.wait_for(g, std::chrono::seconds(60), [] { return released; });
  }
};

struct Line {
  std::string text;
  std::string icon;
};

// Notes the list as the handler leaves it after the messages that fill it,
// before any result of the refresher can come in.
class RecordingChooser : public VornDlgChooseDrive
{
public:
  std::vector<std::vector<Line>> filledAt;

  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

std::vector<Line> Lines(GDialogPanel& dlg)
{
  std::vector<Line> lines;
  auto& list = dynamic_cast<GListBox&>(dlg.getComponentByID("101"));
  // Each line carries its drive's entry, whose kind names the icon shown.
  for (int i = 0; i < list.getItemCount(); i++) {
    auto* drive = dynamic_cast<GDriveInfo*>(list.getItemUserData(i));
    EXPECT_NE(nullptr, drive) << i;
    lines.push_back({list.getItemText(i).cstring(),
                     drive != nullptr ? VornDlgChooseDrive::GetDriveIconName(*drive).cstring() : ""});
  }
  return lines;
}

bool RecordingChooser::handleDialogMessage(GDialogMessage& msg)
{
  const bool handled = VornDlgChooseDrive::handleDialogMessage(msg);
  if (msg.getID() == GM_INITDIALOG || (msg.getID() == GM_COMMAND && msg.getParam1String() == GString("DLG_REFRESH")))
    filledAt.push_back(Lines(msg.getDialog()));
  return handled;
}

class VornDlgChooseDriveTest : public vorntest::PanelDialogTest
{
protected:
  std::unique_ptr<RecordingChooser> chooser;
  std::vector<Line> atOpen;
  std::vector<Line> filled;
  int selectedAtOpen = -2;
  bool refreshingAtOpen = false;

  void SetUp() override
  {
    PanelDialogTest::SetUp();
    chooser = std::make_unique<RecordingChooser>();
  }

  void TearDown() override
  {
    chooser.reset();
    PanelDialogTest::TearDown();
  }

  static GListBox& List(GDialogPanel& dlg) { return dynamic_cast<GListBox&>(dlg.getComponentByID("101")); }

  // The letters of the existing drives, in order.
  static std::string Letters()
  {
    std::string letters;
    const unsigned int map = GDriveInfo::GetAvailableDrivesMap();
    for (int i = 0; i < 26; i++)
      if (map & (1u << i))
        letters += static_cast<char>('A' + i);
    return letters;
  }

  // Handles messages until the refresher has reported every drive.
  void waitForPass()
  {
    // Every mount is asked in turn; a loaded machine under a sanitizer is slow at it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    QMSG q;
    while (!chooser->isPassComplete() && std::chrono::steady_clock::now() < end) {
      while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
        (void)WinDispatchMsg(hab, &q);
      GThread::Sleep(5);
    }
    EXPECT_TRUE(chooser->isPassComplete());
  }

  DialogActor::Step lookAtOpen()
  {
    return [this](GDialogPanel& dlg) {
      atOpen = chooser->filledAt.empty() ? std::vector<Line>() : chooser->filledAt.front();
      selectedAtOpen = List(dlg).getSelectedIndex();
      refreshingAtOpen = !chooser->isPassComplete();
    };
  }

  DialogActor::Step lookFilled()
  {
    return [this](GDialogPanel& dlg) {
      waitForPass();
      filled = Lines(dlg);
    };
  }

  static DialogActor::Step press(const char* id)
  {
    return [id](GDialogPanel& dlg) { DialogActor::Press(dlg, id); };
  }

  int show(std::initializer_list<DialogActor::Step> steps, int current = 23)
  {
    actor->play(steps);
    chooser->filledAt.clear();
    const int drive = chooser->execute(*main, current, "Choose");
    EXPECT_FALSE(actor->timedOut);
    return drive;
  }
};

TEST_F(VornDlgChooseDriveTest, EveryDriveIsListedAtOnceAndFilledInByThePass)
{
  const std::string letters = Letters();
  ASSERT_NE(std::string::npos, letters.find('W'));
  EXPECT_EQ(23, show({lookAtOpen(), lookFilled(), press("DLG_OK")}));
  ASSERT_EQ(letters.size(), atOpen.size());
  for (size_t i = 0; i < letters.size(); i++) {
    EXPECT_EQ(std::string(1, letters[i]) + ": ", atOpen[i].text);
    EXPECT_EQ("IDP_DRIVE_UNKNOWN", atOpen[i].icon) << letters[i];
  }
  // The current drive W: is preselected.
  EXPECT_EQ(static_cast<int>(letters.find('W')), selectedAtOpen);
  // Each line keeps its letter and gets its kind; W: is a folder here, which
  // answers like a disk.
  ASSERT_EQ(letters.size(), filled.size());
  for (size_t i = 0; i < letters.size(); i++)
    EXPECT_EQ(std::string(1, letters[i]) + ": ", filled[i].text.substr(0, 3));
  EXPECT_NE("IDP_DRIVE_UNKNOWN", filled[letters.find('W')].icon);
  EXPECT_NE("IDP_DRIVE_UNKNOWN", filled[letters.find('C')].icon);
}

TEST_F(VornDlgChooseDriveTest, ASecondShowingReusesTheTableAndRefreshAsksTheDrivesAgain)
{
  EXPECT_EQ(23, show({lookFilled(), press("DLG_OK")}));
  const std::vector<Line> first = filled;
  // Nothing changed: the known kinds at once, and no pass.
  EXPECT_EQ(0, show({lookAtOpen(), press("DLG_CANCEL")}));
  EXPECT_FALSE(refreshingAtOpen);
  ASSERT_EQ(first.size(), atOpen.size());
  for (size_t i = 0; i < first.size(); i++)
    EXPECT_EQ(first[i].icon, atOpen[i].icon) << first[i].text;

  // Refresh empties the table and fills it in again.
  EXPECT_EQ(3, show({press("DLG_REFRESH"), lookFilled(), [](GDialogPanel& dlg) {
                       // A double click on C: picks it.
                       GListBox& list = List(dlg);
                       list.setSelectedIndex(static_cast<int>(Letters().find('C')));
                       (void)dlg.sendDialogMessage(GDialogMessageHandler::GM_LISTBOX_DBLCLICK, "101");
                     }}));
  ASSERT_EQ(2u, chooser->filledAt.size());
  ASSERT_EQ(first.size(), chooser->filledAt[1].size());
  for (const Line& l : chooser->filledAt[1])
    EXPECT_EQ("IDP_DRIVE_UNKNOWN", l.icon) << l.text;
  EXPECT_EQ(first.size(), filled.size());
}

TEST_F(VornDlgChooseDriveTest, TypingALetterPicksThatDriveAndOkNeedsASelection)
{
  EXPECT_EQ(3, show({[](GDialogPanel& dlg) {
                      GListBox& list = List(dlg);
                      // Without a selection OK keeps the dialog open.
                      list.setSelectedIndex(-1);
                      DialogActor::Press(dlg, "DLG_OK");
                      (void)list.selectItemByCharacter('c');
                    }},
                    0));
  EXPECT_EQ(23, show({[](GDialogPanel& dlg) { (void)List(dlg).selectItemByCharacter('W'); }}, 3));
}

TEST_F(VornDlgChooseDriveTest, EndingItDuringAPassNeitherHangsNorLetsAStaleResultIn)
{
  // Closed before any result is taken in: the next showing starts afresh.
  for (int round = 0; round < 3; round++) {
    EXPECT_EQ(0, show({press("DLG_CANCEL")}));
    EXPECT_EQ(0, show({lookAtOpen(), lookFilled(), press("DLG_CANCEL")}));
    ASSERT_FALSE(filled.empty());
    EXPECT_NE("IDP_DRIVE_UNKNOWN", filled[Letters().find('W')].icon);
  }
  // A chooser freed while its thread works returns at once.
  (void)show({press("DLG_REFRESH"), press("DLG_CANCEL")});
  const auto start = std::chrono::steady_clock::now();
  chooser.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The program's own instance goes the same way.
  VornDlgChooseDrive& instance = VornDlgChooseDrive::GetInstance();
  EXPECT_EQ(&instance, &VornDlgChooseDrive::GetInstance());
  VornDlgChooseDrive::ReleaseInstance();
}

TEST_F(VornDlgChooseDriveTest, ADriveThatDoesNotAnswerCostsThePassOneTimeLimitAndShowsNoSizes)
{
  const std::string letters = Letters();
  std::chrono::steady_clock::duration passTime{};
  std::vector<GDriveInfo> entries;
  {
    HangingRoot hang(std::filesystem::canonical(root).string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, show({[&](GDialogPanel& dlg) {
                waitForPass();
                passTime = std::chrono::steady_clock::now() - start;
                GListBox& list = List(dlg);
                for (int i = 0; i < list.getItemCount(); i++)
                  entries.push_back(*dynamic_cast<GDriveInfo*>(list.getItemUserData(i)));
                // The last step: no other one runs while this one waits.
                DialogActor::Press(dlg, "DLG_CANCEL");
              }}));
    // The layer waits 2 s for it; the query itself would block for a minute.
    EXPECT_LT(passTime, std::chrono::seconds(20));
    ASSERT_EQ(letters.size(), entries.size());
    const GDriveInfo& w = entries[letters.find('W')];
    EXPECT_FALSE(w.sizeInfoValid);
    EXPECT_EQ(std::string("W: "), VornDlgChooseDrive::GetDriveItemText(23, w).cstring());
    // Its kind comes from the mount table, without asking it.
    EXPECT_NE("IDP_DRIVE_UNKNOWN", VornDlgChooseDrive::GetDriveIconName(w));
    EXPECT_TRUE(entries[letters.find('C')].sizeInfoValid);

    // While its query hangs the drive answers "not ready" at once, and the
    // hanging query is counted, not asked again.
    ULONG hanging = 0;
    ASSERT_EQ(NO_ERROR, LxQueryHangingDriveQueries(&hanging));
    EXPECT_EQ(1u, hanging);
    FSALLOCATE alloc{};
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(ERROR_NOT_READY, DosQueryFSInfo(23, FSIL_ALLOC, &alloc, sizeof alloc));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    ASSERT_EQ(NO_ERROR, LxQueryHangingDriveQueries(&hanging));
    EXPECT_EQ(1u, hanging);
  }
  // Once it answers, the drive is asked again.
  ULONG hanging = 1;
  for (int i = 0; i < 1000 && hanging != 0; i++) {
    ASSERT_EQ(NO_ERROR, LxQueryHangingDriveQueries(&hanging));
    GThread::Sleep(10);
  }
  EXPECT_EQ(0u, hanging);
  FSALLOCATE alloc{};
  EXPECT_EQ(NO_ERROR, DosQueryFSInfo(23, FSIL_ALLOC, &alloc, sizeof alloc));
}

}  // namespace
