// The extended-attribute editor: the byte listing of values that are not
// text, what the list shows, adding, changing and deleting with OK writing
// to the item's own path, and the read-only use.

#include "vorn/dialogs/VornDlgEAEditor.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "quor/gui/GListBox.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "vorn/DialogActor.h"

namespace {

using vorntest::DialogActor;

// Drives the extended-attribute editor and compares what it shows and writes with the raw
// attributes of a real file. Value() and Text() build the expected bytes, and the listing test
// feeds such bytes straight to GetByteListing(). The other tests share a fixture that creates the
// file with three attributes, opens a panel on its folder and makes the file the current item.
// They then queue steps in the actor and call OpenForItemOf(), which returns after the steps have
// closed the dialogs. Last, get() reads the file again to tell whether a change reached the disk.
std::string Value(std::initializer_list<int> bytes)
{
  std::string v;
  for (int b : bytes)
    v += static_cast<char>(b);
  return v;
}

// Builds a typed text value: the type word 0xFFFD and a length word, both low byte first, then the
// text. "hello" becomes FD FF 05 00 and its five letters. The length's high byte is fixed at 0, so
// the text must stay below 256 bytes.
std::string Text(const std::string& text)
{
  return Value({0xFD, 0xFF, static_cast<int>(text.size()), 0}) + text;
}

class VornDlgEAEditorListingTest : public vorntest::PanelDialogTest
{};

TEST_F(VornDlgEAEditorListingTest, ListsTheDataBytesInLinesOfEight)
{
  // The header names the type word and the size of the whole value, type word included: 2 + 20 =
  // 22.
  const GString header = GStringl("%Txt_DlgEAEditor_BinEAsHeader", GVArgs(0xFFFEu).add(22u));
  std::string twenty;
  // The letters a to t, with the tenth (j) replaced by byte 255, so that the second line has a
  // byte that must be listed as FF and shown as a dot.
  for (int i = 0; i < 20; i++)
    twenty += static_cast<char>(i == 9 ? 255 : 'a' + i);
  // Offsets count from the first byte after the type word. A short last line is padded in both the
  // hex and the character half, so the columns stay aligned. The bytes 34 12 must be read as
  // 0x1234, and a value with nothing after its type word gives the header line alone.
  struct Case {
    std::string value;
    std::string listing;
  } cases[] = {
      {Value({0xFE, 0xFF}) + twenty, std::string(header.cstring()) + "\n0000:  61 62 63 64 65 66 67 68  abcdefgh" +
                                         "\n0008:  69 FF 6B 6C 6D 6E 6F 70  i.klmnop" +
                                         "\n0010:  71 72 73 74              qrst    \n"},
      {Value({0xFE, 0xFF, 'A'}), GStringl("%Txt_DlgEAEditor_BinEAsHeader", GVArgs(0xFFFEu).add(3u)).cstring() +
                                     std::string("\n0000:  41                       A       \n")},
      {Value({0x34, 0x12, 1, 31}), GStringl("%Txt_DlgEAEditor_BinEAsHeader", GVArgs(0x1234u).add(4u)).cstring() +
                                       std::string("\n0000:  01 1F                    ..      \n")},
      {Value({0xFE, 0xFF}),
       GStringl("%Txt_DlgEAEditor_BinEAsHeader", GVArgs(0xFFFEu).add(2u)).cstring() + std::string("\n")},
  };
  for (const Case& c : cases) {
    HOLDFEA ea;
    ea.value.assign(c.value.begin(), c.value.end());
    EXPECT_EQ(c.listing, VornDlgEAEditor::GetByteListing(ea).cstring());
  }
}

class VornDlgEAEditorTest : public vorntest::PanelDialogTest
{
protected:
  std::filesystem::path file;
  std::string boxText;

  // "W:\e\f.txt" with a text, a binary value of 20 bytes and one of 1 byte.
  void SetUp() override
  {
    // The base class goes first, because the lines below build on its root folder.
    PanelDialogTest::SetUp();
    std::filesystem::create_directories(root / "e");
    file = root / "e" / "f.txt";
    std::ofstream(file) << "data";
    // The first attribute doubles as a probe. If the file system does not support user attributes
    // the test is skipped; another error, such as a refused access, fails the assertion instead.
    if (!set("user.txt", Text("hello"))) {
      ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << errno;
      GTEST_SKIP() << "The file system keeps no user attributes.";
    }
    ASSERT_TRUE(set("user.bin", Value({0xFE, 0xFF}) + std::string(20, 'z')));
    ASSERT_TRUE(set("user.one", Value({0xFE, 0xFF, 'A'})));
    openPanel("W:\\e", 2);
    // The editor is opened for the panel's current item, so the file must be selected here; a
    // negative index means it was not found.
    ASSERT_GE(panel->selectItem(GString("f.txt")), 0);
  }

  // Takes the name with its "user." prefix, as the system stores it; the editor's list shows the
  // same attribute without the prefix.
  bool set(const char* name, const std::string& value)
  {
    return setxattr(file.c_str(), name, value.data(), value.size(), 0) == 0;
  }

  std::string get(const char* name)
  {
    char buf[256];
    ssize_t n = getxattr(file.c_str(), name, buf, sizeof buf);
    return n < 0 ? "<none>" : std::string(buf, static_cast<size_t>(n));
  }

  static GListBox& List(GDialogPanel& dlg) { return dynamic_cast<GListBox&>(dlg.getComponentByID("LIST")); }

  // Without a match the old selection stays, so a misspelt name shows up only in the checks that
  // follow.
  static void Select(GDialogPanel& dlg, const char* name)
  {
    GListBox& list = List(dlg);
    for (int i = 0; i < list.getItemCount(); i++)
      if (list.getItemText(i) == GString(name))
        list.setSelectedIndex(i);
  }

  static DialogActor::Step press(const char* id)
  {
    return [id](GDialogPanel& dlg) { DialogActor::Press(dlg, id); };
  }

  // Notes the text of the message box that is up and closes it.
  DialogActor::Step answerBox()
  {
    // A message box is a dialog to the actor as well, so this takes a place of its own in the list
    // of steps, exactly where the box is expected.
    return [this](GDialogPanel& dlg) {
      boxText = dlg.getComponentValue("Txt").cstring();
      dlg.getDialogFrame().dismiss("DLG_OK");
    };
  }
};

TEST_F(VornDlgEAEditorTest, ShowsEachAttributeAsTextOrBytesAndCancelKeepsTheFile)
{
  std::set<std::string> names;
  std::string fname, text, bytes;
  // Each flag starts as the opposite of what is expected, so a step that did not run cannot pass
  // the checks.
  bool okEnabled = true, editText = false, editBytes = true, deleteBytes = false;
  actor->play({[&](GDialogPanel& dlg) {
                 fname = dlg.getComponentValue("FNAME").cstring();
                 GListBox& list = List(dlg);
                 for (int i = 0; i < list.getItemCount(); i++)
                   names.insert(list.getItemText(i).cstring());
                 okEnabled = dlg.isComponentEnabled("DLG_OK");
                 Select(dlg, "txt");
                 text = dlg.getComponentValue("VALUE").cstring();
                 editText = dlg.isComponentEnabled("EDIT");
                 Select(dlg, "bin");
                 bytes = dlg.getComponentValue("VALUE").cstring();
                 editBytes = dlg.isComponentEnabled("EDIT");
                 deleteBytes = dlg.isComponentEnabled("DELETE");
                 // Deleting and then cancelling shows that the deletion is held in the dialog
                 // until OK: the file must still have the value afterwards.
                 DialogActor::Press(dlg, "DELETE");
               },
               press("DLG_CANCEL")});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), false);
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ("W:\\e\\f.txt", fname);
  EXPECT_EQ((std::set<std::string>{"bin", "one", "txt"}), names);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ("hello", text);
  EXPECT_TRUE(editText);
  // Twenty bytes fill two lines of eight and leave four for the line at offset 0x10 = 16.
  EXPECT_NE(std::string::npos, bytes.find("\n0010:  7A 7A 7A 7A ")) << bytes;
  EXPECT_FALSE(editBytes);
  EXPECT_TRUE(deleteBytes);
  EXPECT_EQ(Value({0xFE, 0xFF}) + std::string(20, 'z'), get("user.bin"));
}

TEST_F(VornDlgEAEditorTest, AddWarnsOfAnExistingNameAndOkWritesEveryChangeToTheItem)
{
  std::string shownAgain;
  bool okAfterAdd = false;
  // The steps follow the dialogs as they come up: the list, the entry dialog, the warning box, the
  // entry dialog twice more (the empty name does not close it), the list, the entry dialog for the
  // edit, and the list again. Adding or dropping a step shifts the later ones to the wrong dialog.
  actor->play({press("ADD"),
               [](GDialogPanel& dlg) {
                 // The file has "txt", so the warning expected for "TXT" shows that names are
                 // compared without regard to case.
                 dlg.setComponentValue("NAME", GString("TXT"));
                 dlg.setComponentValue("VALUE", GString("x"));
                 DialogActor::Press(dlg, "DLG_OK");
               },
               answerBox(),
               [&](GDialogPanel& dlg) {
                 shownAgain = dlg.getComponentValue("NAME").cstring();
                 // An empty name keeps the dialog open.
                 dlg.setComponentValue("NAME", GString::Empty);
                 DialogActor::Press(dlg, "DLG_OK");
               },
               [](GDialogPanel& dlg) {
                 dlg.setComponentValue("NAME", GString("new"));
                 dlg.setComponentValue("VALUE", GString("v"));
                 DialogActor::Press(dlg, "DLG_OK");
               },
               [&](GDialogPanel& dlg) {
                 // Three attributes take the indexes 0 to 2, so 3 means the new one was put at the
                 // end and selected.
                 okAfterAdd = dlg.isComponentEnabled("DLG_OK") && List(dlg).getSelectedIndex() == 3;
                 Select(dlg, "bin");
                 DialogActor::Press(dlg, "DELETE");
               },
               [](GDialogPanel& dlg) {
                 Select(dlg, "txt");
                 DialogActor::Press(dlg, "EDIT");
               },
               [](GDialogPanel& dlg) {
                 dlg.setComponentValue("VALUE", GString("world"));
                 DialogActor::Press(dlg, "DLG_OK");
               },
               press("DLG_OK")});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), false);
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ(GStringl("%Txt_DlgEAEditor_MsgEAAlrDef", GVArgs("TXT")).cstring(), boxText);
  EXPECT_EQ("TXT", shownAgain);
  EXPECT_TRUE(okAfterAdd);
  // Written to the item's own path, whatever the process's directory is.
  EXPECT_EQ(Text("v"), get("user.new"));
  EXPECT_EQ(Text("world"), get("user.txt"));
  EXPECT_EQ("<none>", get("user.bin"));
  // The attribute nobody touched must come through the writing byte for byte, type word included.
  EXPECT_EQ(Value({0xFE, 0xFF, 'A'}), get("user.one"));
}

// A value set by another program (setfattr) has no type word: it is edited
// as text and stays readable by that program.
TEST_F(VornDlgEAEditorTest, TextOfAnotherProgramIsEditedAsTextAndStaysUntyped)
{
  // The raw bytes are stored without Text(), so there is neither a type word nor a length in
  // front.
  ASSERT_TRUE(set("user.comment", "hello"));
  std::string shown;
  bool editable = false;
  actor->play({[&](GDialogPanel& dlg) {
                 Select(dlg, "comment");
                 shown = dlg.getComponentValue("VALUE").cstring();
                 editable = dlg.isComponentEnabled("EDIT");
                 DialogActor::Press(dlg, "EDIT");
               },
               [](GDialogPanel& dlg) {
                 dlg.setComponentValue("VALUE", GString("hello world"));
                 DialogActor::Press(dlg, "DLG_OK");
               },
               press("DLG_OK")});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), false);
  EXPECT_FALSE(actor->timedOut);
  EXPECT_EQ("hello", shown);
  EXPECT_TRUE(editable);
  // Compared without Text(): a type word added on writing would make this fail.
  EXPECT_EQ("hello world", get("user.comment"));
  // The typed values written back with it keep their type words.
  EXPECT_EQ(Text("hello"), get("user.txt"));
  EXPECT_EQ(Value({0xFE, 0xFF, 'A'}), get("user.one"));
}

TEST_F(VornDlgEAEditorTest, AnUnchangedEditLeavesOkDisabledAndDeletingTheLastEmptiesTheList)
{
  // With these two gone "txt" is the sole entry, and the first step can press EDIT without
  // selecting anything, relying on the editor's own selection at the start.
  ASSERT_EQ(0, removexattr(file.c_str(), "user.bin"));
  ASSERT_EQ(0, removexattr(file.c_str(), "user.one"));
  bool okAfterSameEdit = true;
  int countAfterDelete = -1;
  std::string valueAfterDelete = "?";
  actor->play({press("EDIT"), press("DLG_OK"),
               [&](GDialogPanel& dlg) {
                 // The edit was confirmed with its text unchanged, which must not count as a
                 // change to be saved.
                 okAfterSameEdit = dlg.isComponentEnabled("DLG_OK");
                 DialogActor::Press(dlg, "DELETE");
               },
               [&](GDialogPanel& dlg) {
                 countAfterDelete = List(dlg).getItemCount();
                 valueAfterDelete = dlg.getComponentValue("VALUE").cstring();
                 // This press works only if the deletion has enabled OK; otherwise the dialog
                 // would stay open and the attribute would remain in the file.
                 DialogActor::Press(dlg, "DLG_OK");
               }});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), false);
  EXPECT_FALSE(actor->timedOut);
  EXPECT_FALSE(okAfterSameEdit);
  EXPECT_EQ(0, countAfterDelete);
  EXPECT_EQ("", valueAfterDelete);
  EXPECT_EQ("<none>", get("user.txt"));
}

TEST_F(VornDlgEAEditorTest, ReadOnlyHidesTheEditingButtonsOrSaysThereIsNothing)
{
  bool anyVisible = true;
  bool cancelVisible = false;
  actor->play({[&](GDialogPanel& dlg) {
    // Cleared inside the step, so that the flag stays true and fails the check if the dialog did
    // not come up.
    anyVisible = false;
    for (const char* id : {"DLG_OK", "ADD", "EDIT", "DELETE"})
      anyVisible = anyVisible || dlg.getComponentByID(id).isVisible();
    cancelVisible = dlg.getComponentByID("DLG_CANCEL").isVisible();
    DialogActor::Press(dlg, "DLG_CANCEL");
  }});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), true);
  EXPECT_FALSE(actor->timedOut);
  EXPECT_FALSE(anyVisible);
  EXPECT_TRUE(cancelVisible);

  // With no attributes left, the read-only call must bring up a message box in place of the
  // editor, which is why the one step queued below answers a box.
  for (const char* name : {"user.txt", "user.bin", "user.one"})
    ASSERT_EQ(0, removexattr(file.c_str(), name));
  // Emptied first, so that the text compared below can come only from this call.
  boxText.clear();
  actor->play({answerBox()});
  VornDlgEAEditor::OpenForItemOf(*panel, main.get(), true);
  EXPECT_EQ(GStringl("%Txt_DlgEAEditor_MsgNoEAs", GVArgs("f.txt")).cstring(), boxText);
}

}  // namespace
