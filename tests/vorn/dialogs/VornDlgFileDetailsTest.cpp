// The file details dialog as the panel's command shows it: the current
// item's fields, the sizes of measured and unmeasured directories, the ways
// to close it, and the cases where it does not open.

#include "vorn/dialogs/VornDlgFileDetails.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "vorn/DialogActor.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GTimeStamp.h"

namespace {

using vorntest::DialogActor;

// Opens the file details through the panel's own command and compares the field texts with a file
// whose size, times and attributes are known. The fixture creates that file and a directory, then
// opens a panel on them. look() copies the fields listed here, the button state and the owner
// window into the shared struct, and a later step closes the dialog. The steps must be queued
// before cmdShowFileInfo(), since the dialog runs inside that call. Where the dialog must not
// open, the struct keeps its defaults.
const char* const FieldIDs[] = {"115", "116", "113", "118", "125", "119", "126", "120", "127", "121", "122"};

// Reset before a dialog is shown again, so that values of an earlier showing cannot satisfy the
// checks; opened stays false if look() did not run.
struct Shown {
  std::map<std::string, std::string> fields;
  bool eaButtonEnabled = false;
  HWND owner = NULLHANDLE;
  bool opened = false;
};

class VornDlgFileDetailsTest : public vorntest::PanelDialogTest
{
protected:
  Shown shown;
  // A name of several scripts, a file of five gigabytes that takes no space,
  // read-only, with known write and access times (even seconds: directory
  // entries keep time stamps to two seconds).
  const std::string bigName = "Grüße – 日本.txt";

  void SetUp() override
  {
    PanelDialogTest::SetUp();
    std::filesystem::create_directories(root / "d/docs");
    const std::filesystem::path big = root / "d" / bigName;
    std::ofstream(big).flush();
    // Sets the length without writing data. 5,000,000,123 is above 4,294,967,295, so a size cut to
    // 32 bits anywhere on the way would show.
    std::filesystem::resize_file(big, 5000000123ull);
    // utimensat takes the access time first and the write time second: 2022 is the access, 2021
    // the write.
    timespec times[2] = {{Local(2022, 11, 12, 13, 14, 16), 0}, {Local(2021, 3, 4, 5, 6, 8), 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, big.c_str(), times, 0));
    // Comes after the resizing, which needs write permission on the file.
    std::filesystem::permissions(big, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    openPanel("W:\\d", 3);
  }

  // Turns local time into a time_t. struct tm counts years from 1900 and months from 0, so March
  // 2021 is stored as 121 and 2; the -1 lets mktime work out whether summer time applies.
  static time_t Local(int year, int month, int day, int hours, int minutes, int seconds)
  {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hours;
    tm.tm_min = minutes;
    tm.tm_sec = seconds;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  }

  // Formats the expected date with the program's own class, so the test does not depend on how
  // dates are written; the time of day is a filler.
  static std::string Date(int year, int month, int day)
  {
    return GTimeStamp(GDate(year, month, day), GTime(0, 0, 0, 0)).getDateString().cstring();
  }

  static std::string Time(int hours, int minutes, int seconds)
  {
    return GTimeStamp(GDate(2000, 1, 1), GTime(hours, minutes, seconds, 0)).getTimeString(true).cstring();
  }

  DialogActor::Step look()
  {
    // Leaves the dialog open, so a step that closes it must follow. The owner is asked for here
    // because the frame window exists only while the dialog is up.
    return [this](GDialogPanel& dlg) {
      shown.opened = true;
      for (const char* id : FieldIDs)
        shown.fields[id] = dlg.getComponentValue(id).cstring();
      shown.eaButtonEnabled = dlg.isComponentEnabled("VIEW_EAS");
      shown.owner = WinQueryWindow(dlg.getDialogFrame().getHWND(), QW_OWNER);
    };
  }

  static DialogActor::Step press(const char* id)
  {
    return [id](GDialogPanel& dlg) { DialogActor::Press(dlg, id); };
  }

  // A failed ASSERT leaves just this function and not the calling test, whose checks then run on
  // whatever shown holds.
  void showDetailsOf(const std::string& name)
  {
    ASSERT_GE(panel->selectItem(GString(name.c_str())), 0) << name;
    shown = Shown();
    actor->play({look(), press("DLG_OK")});
    panel->cmdShowFileInfo();
    EXPECT_FALSE(actor->timedOut);
  }
};

TEST_F(VornDlgFileDetailsTest, ShowsTheCurrentItemsFieldsOverTheMainWindow)
{
  // The dialog is expected to be owned by the program's main window, so the test's window stands
  // in for it during the call and is taken out again afterwards.
  program->mainWindow = main.get();
  showDetailsOf(bigName);
  program->mainWindow = nullptr;
  const VornFileItem& item = *panel->getCurItem();
  EXPECT_EQ("W:\\d\\", shown.fields["115"]);
  EXPECT_EQ(bigName, shown.fields["116"]);
  EXPECT_NE(std::string::npos, shown.fields["113"].find(GStringl("%TxtFileAttrReadOnly").cstring()))
      << shown.fields["113"];
  EXPECT_EQ(item.timeCreate.toTimeStamp().getDateString().cstring(), shown.fields["118"]);
  EXPECT_EQ(item.timeCreate.toTimeStamp().getTimeString(true).cstring(), shown.fields["125"]);
  EXPECT_EQ(Date(2021, 3, 4), shown.fields["119"]);
  EXPECT_EQ(Time(5, 6, 8), shown.fields["126"]);
  EXPECT_EQ(Date(2022, 11, 12), shown.fields["120"]);
  EXPECT_EQ(Time(13, 14, 16), shown.fields["127"]);
  // All the digits of a size beyond 32 bits, grouped.
  EXPECT_EQ("5,000,000,123", shown.fields["121"]);
  // The space taken depends on the file system, so the expected text is made from the item and not
  // from a fixed number.
  EXPECT_EQ(GLong::ToByteCountString(static_cast<long long>(item.allocatedSize), true).cstring(), shown.fields["122"]);
  EXPECT_TRUE(shown.eaButtonEnabled);
  EXPECT_EQ(main->getHWND(), shown.owner);
}

TEST_F(VornDlgFileDetailsTest, ADirectoryShowsItsSizesOnlyOnceTheyWereCalculated)
{
  const std::string notCounted = GStringl("%Txt_DlgFileDetails_SizeNotAvailable").cstring();
  // The same sizes are put into the item in each case, so it is the flags that decide: other flags
  // without FLAG_SIZE_KNOWN must still give the "not available" text.
  struct Case {
    const char* name;
    int flags;
    bool counted;
  } cases[] = {
      {"docs", 0, false},
      {"docs", VornFileItem::FLAG_COPY_PENDING | VornFileItem::FLAG_EMPHASIS, false},
      {"docs", VornFileItem::FLAG_SIZE_KNOWN, true},
      {"..", 0, false},
  };
  for (const Case& c : cases) {
    // A reference to the panel's own item, so the flags and sizes set here are what the dialog
    // reads.
    VornFileItem& dir = panel->items.getItem(panel->items.findItem(c.name));
    dir.setFlags(c.flags);
    dir.size = 1234567;
    dir.allocatedSize = 1236992;
    showDetailsOf(c.name);
    EXPECT_EQ(c.counted ? "1,234,567" : notCounted, shown.fields["121"]) << c.name << " " << c.flags;
    EXPECT_EQ(c.counted ? "1,236,992" : notCounted, shown.fields["122"]) << c.name << " " << c.flags;
  }
}

TEST_F(VornDlgFileDetailsTest, TheCloseButtonOfTheWindowEndsItLikeOk)
{
  ASSERT_GE(panel->selectItem(GString("docs")), 0);
  // Posted and not sent, so the step returns before the dialog handles the message and closes.
  actor->play({look(), [](GDialogPanel& dlg) { (void)WinPostMsg(dlg.getDialogFrame().getHWND(), WM_CLOSE, 0, 0); }});
  panel->cmdShowFileInfo();
  EXPECT_TRUE(shown.opened);
  EXPECT_FALSE(actor->timedOut);
}

TEST_F(VornDlgFileDetailsTest, NothingOpensInTheInfoViewOrWithoutACurrentItem)
{
  // One condition at a time: the info view with a valid item, then an ordinary view with no
  // current item (-1).
  struct Case {
    VornFilePanelViewOptions::VIEWMODE mode;
    int current;
  } cases[] = {{VornFilePanelViewOptions::VIEWMODE_INFO, 1}, {VornFilePanelViewOptions::VIEWMODE_BRIEF, -1}};
  for (const Case& c : cases) {
    panel->viewOptions.mode = c.mode;
    panel->curItem = c.current;
    shown = Shown();
    actor->play({look(), press("DLG_OK")});
    panel->cmdShowFileInfo();
    // No dialog came up to use the steps, so the actor is stopped before the next round queues its
    // own.
    actor->stop();
    EXPECT_FALSE(shown.opened) << c.mode << " " << c.current;
  }
}

}  // namespace

namespace {

TEST_F(VornDlgFileDetailsTest, TheAttributesButtonShowsThemReadOnlyOrSaysThereAreNone)
{
  const std::filesystem::path docs = root / "d" / "docs";
  ASSERT_GE(panel->selectItem(GString("docs")), 0);
  std::string box;
  bool okHidden = false;
  // look() comes after the box has been answered, so it can succeed only if the details dialog is
  // still there.
  actor->play({press("VIEW_EAS"),
               [&](GDialogPanel& dlg) {
                 box = dlg.getComponentValue("Txt").cstring();
                 dlg.getDialogFrame().dismiss("DLG_OK");
               },
               look(), press("DLG_OK")});
  panel->cmdShowFileInfo();
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ(GStringl("%Txt_DlgEAEditor_MsgNoEAs", GVArgs("docs")).cstring(), box);
  // The details were still open after the box.
  EXPECT_TRUE(shown.opened);

  // The bytes are the type word 0xFFFD, the length 2 and "hi". The array has 7 bytes with its
  // closing zero; sizeof text - 1 passes 6 and keeps the zero inside the length, where strlen
  // would stop at 3.
  const char text[] = "\xFD\xFF\x02\x00hi";
  if (setxattr(docs.c_str(), "user.note", text, sizeof text - 1, 0) != 0)
    GTEST_SKIP() << "The file system keeps no user attributes.";
  actor->play({press("VIEW_EAS"),
               [&](GDialogPanel& dlg) {
                 // A hidden OK button marks the read-only use; the value is checked along with it,
                 // so a dialog without the attribute fails as well.
                 okHidden = !dlg.getComponentByID("DLG_OK").isVisible() && dlg.getComponentValue("VALUE") == "hi";
                 DialogActor::Press(dlg, "DLG_CANCEL");
               },
               press("DLG_OK")});
  panel->cmdShowFileInfo();
  EXPECT_FALSE(actor->timedOut);
  EXPECT_TRUE(okHidden);
}

}  // namespace
