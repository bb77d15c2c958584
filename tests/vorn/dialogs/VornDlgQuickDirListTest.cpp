// The ten stored directories: storing, the first free slot, recalling, the
// settings keys, and the quick list dialog with its moves and its three ways
// to end.

#include "vorn/dialogs/VornDlgQuickDirList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quor/gui/GListBox.h"
#include "quor/util/GSectionBag.h"
#include "vorn/DialogActor.h"

namespace {

using vorntest::DialogActor;

// Exercises the ten directory slots on their own, through a settings bag and through the list
// dialog, over a panel opened on W:\t. The slots member is the shared state: tests fill it with
// setDir or storeDir, and then recall a slot or run the dialog on it. choose returns the dialog's
// raw answer, a slot index or -1, while chooseAndActivate also moves the panel. Scripts are queued
// before the dialog opens, since the call that opens it returns when it has ended.
class VornDlgQuickDirListTest : public vorntest::PanelDialogTest
{
protected:
  VornDlgQuickDirList slots;

  // "W:\t" holds the directories "a" and "b".
  void SetUp() override
  {
    PanelDialogTest::SetUp();
    // Made before the panel opens on W:\t, and after the base set-up, as root is inherited from
    // it.
    std::filesystem::create_directories(root / "t/a");
    std::filesystem::create_directories(root / "t/b");
    openPanel("W:\\t", 3);
  }

  std::string dir() const { return panel->getCurrentSysDirectory(false).cstring(); }

  // The cast is to a reference, so a component 101 of another type throws instead of giving a null
  // pointer.
  static GListBox& List(GDialogPanel& dlg) { return dynamic_cast<GListBox&>(dlg.getComponentByID("101")); }

  // A copy of the ten texts, for comparing the whole list before and after a call that must change
  // nothing.
  std::vector<std::string> allSlots() const
  {
    std::vector<std::string> out;
    for (int i = 0; i < VornDlgQuickDirList::SLOT_COUNT; i++)
      out.push_back(slots.getDir(i).cstring());
    return out;
  }

  // Runs the dialog with the script; its answer.
  int choose(std::initializer_list<DialogActor::Step> script)
  {
    actor->play(script);
    return slots.execute(main.get());
  }
};

TEST_F(VornDlgQuickDirListTest, StoringUsesTheSlotOrTheFirstFreeOneAndRecallingWalksThere)
{
  EXPECT_EQ(3, slots.storeDir(*panel, 3));
  ASSERT_TRUE(panel->activateDir("W:\\t\\a"));
  // Naming a slot overwrites it even when it is in use: slot 3 held W:\t from the call above and
  // now holds W:\t\a.
  EXPECT_EQ(3, slots.storeDir(*panel, 3));
  EXPECT_EQ("W:\\t\\a", std::string(slots.getDir(3).cstring()));

  // Slots 0 and 1 in use: the first free one is 2, then 4 (3 is taken).
  slots.setDir(0, "W:\\t");
  slots.setDir(1, "W:\\t");
  EXPECT_EQ(2, slots.storeDir(*panel, -1));
  // 10 is one past the last index and is treated like -1, a request for the first free slot, not
  // as an error.
  EXPECT_EQ(4, slots.storeDir(*panel, 10));
  // Fills the rest, so that no slot is free and the next store has nowhere to go.
  for (int i = 5; i < 10; i++)
    slots.setDir(i, "W:\\t\\b");
  const std::vector<std::string> full = allSlots();
  // With the list full the answer is -1, and no slot may be overwritten to make room.
  EXPECT_EQ(-1, slots.storeDir(*panel, -1));
  EXPECT_EQ(full, allSlots());

  // Empties slot 9 so that the loop covers an index below the range, one above it and a valid
  // index with nothing stored. In each case the panel has to stay where it is.
  slots.setDir(9, GString::Empty);
  for (int bad : {-1, 10, 9}) {
    EXPECT_FALSE(slots.activateStoredDir(*panel, bad)) << bad;
    EXPECT_EQ("W:\\t\\a", dir()) << bad;
  }
  EXPECT_TRUE(slots.activateStoredDir(*panel, 5));
  EXPECT_EQ("W:\\t\\b", dir());
  // A slot whose directory went away: the panel refuses and stays.
  slots.setDir(6, "W:\\gone");
  EXPECT_FALSE(slots.activateStoredDir(*panel, 6));
  EXPECT_EQ("W:\\t\\b", dir());
}

TEST_F(VornDlgQuickDirListTest, SlotsAreKeyedOneToTenAndAMissingKeyEmptiesItsSlot)
{
  GSectionBag ini(GString::Empty, false);
  slots.setDir(0, "W:\\first");
  slots.setDir(9, "W:\\last");
  slots.writeProfile(ini, "S", true);
  // The key is the index plus one, written with two digits: slot 0 goes under "01" and slot 9
  // under "10".
  EXPECT_EQ("W:\\first", std::string(ini.getString("S", "01").cstring()));
  EXPECT_EQ("W:\\last", std::string(ini.getString("S", "10").cstring()));

  VornDlgQuickDirList read;
  // Slot 4 was empty in the list that was written, so reading has to clear this old text. A reader
  // that set just the slots it found would leave it behind.
  read.setDir(4, "W:\\stale");
  read.queryProfile(ini, "S");
  EXPECT_EQ("W:\\first", std::string(read.getDir(0).cstring()));
  EXPECT_EQ("W:\\last", std::string(read.getDir(9).cstring()));
  EXPECT_TRUE(read.getDir(4).isEmpty());
}

TEST_F(VornDlgQuickDirListTest, TheListSelectsTheLastSlotOfThePanelsDirectoryInAnyCase)
{
  // Slots 1 and 6 both name the panel's directory, W:\t, in different case, and the higher index
  // is to be selected. Slot 2 lies below that directory and must not count as a match.
  slots.setDir(1, "w:\\T");
  slots.setDir(6, "W:\\t");
  slots.setDir(2, "W:\\t\\a");
  std::vector<std::string> items;
  int selected = -1;
  actor->play({[&](GDialogPanel& dlg) {
    GListBox& list = List(dlg);
    for (int i = 0; i < list.getItemCount(); i++)
      items.push_back(list.getItemText(i).cstring());
    selected = list.getSelectedIndex();
    DialogActor::Press(dlg, "DLG_CANCEL");
  }});
  EXPECT_FALSE(slots.chooseAndActivate(*panel, main.get()));
  EXPECT_EQ(6, selected);
  // Free slots keep their rows, so a row number in the list is also the slot index.
  ASSERT_EQ(10u, items.size());
  // A row is the index, a colon, two spaces and the directory, which leaves just the prefix for a
  // free slot. The leading digit is also what a typed digit selects by.
  EXPECT_EQ("0:  ", items[0]);
  EXPECT_EQ("2:  W:\\t\\a", items[2]);
  EXPECT_EQ("W:\\t", dir());
}

TEST_F(VornDlgQuickDirListTest, MovingASlotSwapsItWithItsNeighbourAndTheButtonsFollowTheSelection)
{
  slots.setDir(2, "W:\\B");
  slots.setDir(3, "W:\\A");
  struct State {
    bool up, down, ok;
  };
  std::vector<State> states;
  // Records the three buttons' states for the current selection. The checks come after the dialog
  // has ended, in the order of the calls.
  auto look = [&](GDialogPanel& dlg) {
    states.push_back({dlg.getComponentByID("DLG_UP").isEnabled(), dlg.getComponentByID("DLG_DOWN").isEnabled(),
                      dlg.getComponentByID("DLG_OK").isEnabled()});
  };
  int selected = -1;
  const int answer = choose({[&](GDialogPanel& dlg) {
                               GListBox& list = List(dlg);
                               list.setSelectedIndex(0);
                               look(dlg);  // a free slot at the top
                               list.setSelectedIndex(9);
                               look(dlg);  // a free slot at the bottom
                               list.setSelectedIndex(3);
                               look(dlg);
                               DialogActor::Press(dlg, "DLG_UP");
                             },
                             [&](GDialogPanel& dlg) {
                               // The selection has to move with the directory, from 3 to 2, so
                               // that repeated presses carry the same entry upwards.
                               selected = List(dlg).getSelectedIndex();
                               DialogActor::Press(dlg, "DLG_CLOSE");
                             }});
  // Closing answers -1 as Cancel does, but it keeps the edits: slots 2 and 3 are swapped below.
  EXPECT_EQ(-1, answer);
  EXPECT_EQ(2, selected);
  EXPECT_EQ("W:\\A", std::string(slots.getDir(2).cstring()));
  EXPECT_EQ("W:\\B", std::string(slots.getDir(3).cstring()));
  ASSERT_EQ(3u, states.size());
  // Row 0 has nothing above it, so up is off, and its slot is empty, so there is nowhere to go and
  // OK is off as well.
  EXPECT_FALSE(states[0].up);
  EXPECT_TRUE(states[0].down);
  EXPECT_FALSE(states[0].ok);
  EXPECT_TRUE(states[1].up);
  EXPECT_FALSE(states[1].down);
  // Slot 3 is in use and has neighbours on both sides, so all three buttons are on.
  EXPECT_TRUE(states[2].up && states[2].down && states[2].ok);
}

TEST_F(VornDlgQuickDirListTest, CancelDropsTheEditsAndDownThenGoAnswersTheMovedSlot)
{
  slots.setDir(4, "W:\\t\\a");
  // DLG_CLEAR empties the slot in the dialog only. After Cancel, slot 4 must hold its directory
  // again, and the second half of the test relies on that.
  EXPECT_EQ(-1, choose({[&](GDialogPanel& dlg) {
    List(dlg).setSelectedIndex(4);
    DialogActor::Press(dlg, "DLG_CLEAR");
    DialogActor::Press(dlg, "DLG_CANCEL");
  }}));
  EXPECT_EQ("W:\\t\\a", std::string(slots.getDir(4).cstring()));

  // The answer is the index after the move: the directory goes from 4 to 5 and the selection with
  // it, so OK answers 5. Here the swap is kept, and slot 4 takes over the empty text of slot 5.
  EXPECT_EQ(5, choose({[&](GDialogPanel& dlg) {
              List(dlg).setSelectedIndex(4);
              DialogActor::Press(dlg, "DLG_DOWN");
              DialogActor::Press(dlg, "DLG_OK");
            }}));
  EXPECT_TRUE(slots.getDir(4).isEmpty());
  EXPECT_EQ("W:\\t\\a", std::string(slots.getDir(5).cstring()));
}

TEST_F(VornDlgQuickDirListTest, ADigitOrADoubleClickOnAUsedSlotGoesThere)
{
  slots.setDir(7, "W:\\t\\b");
  slots.setDir(2, "W:\\t\\a");
  // The script presses no button, so the digit alone has to select row 7 and end the dialog as OK
  // would.
  actor->play({[&](GDialogPanel& dlg) { (void)List(dlg).selectItemByCharacter('7'); }});
  EXPECT_TRUE(slots.chooseAndActivate(*panel, main.get()));
  EXPECT_EQ("W:\\t\\b", dir());

  // The double click is sent as the list's own dialog message, with "101" as its sender. The
  // answer is the selected slot, 2.
  EXPECT_EQ(2, choose({[&](GDialogPanel& dlg) {
              List(dlg).setSelectedIndex(2);
              (void)dlg.sendDialogMessage(GDialogMessageHandler::GM_LISTBOX_DBLCLICK, GString("101"));
            }}));
}

}  // namespace
