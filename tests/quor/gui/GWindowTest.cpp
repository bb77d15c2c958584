/*
 * Exercises GWindow against real system windows: names and IDs in the tree, inherited colours and
 * fonts, changes of parent and owner, and the creation, wrapping and destruction of system
 * windows. Many checks compare the library's answer with the system's for the same handle, because
 * the two trees have to stay in step. Windows made by the tests are locals declared parent first,
 * so children are destroyed before their parents. In the wrapping test, Wrapper and ForeignProc
 * log to one shared list, which shows who handled a message.
 */
#include "quor/gui/GWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GuiFixture.h"
#include "quor/sys/GSystem.h"

namespace {

class GWindowTest : public guitest::GuiTest
{};

std::vector<std::string> foreignRecords;

// Above the library's own messages.
const ULONG ForeignBase = WM_USER + 0x100;

// A system window of someone else's class, which a library window wraps.
MRESULT ForeignProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // Messages are recorded by their offset from ForeignBase. Lower ones, such as those of creation,
  // are left out so that they do not disturb the expected list. Recording swallows nothing: the
  // default procedure still gets them all.
  if (msg >= ForeignBase)
    foreignRecords.push_back("foreign:" + std::to_string(msg - ForeignBase));
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Takes ForeignBase + 1 itself and leaves everything else to the default.
class Wrapper : public GWindow
{
public:
  // Passes an existing handle to the base class, so no new system window is made.
  Wrapper(HWND hwnd) : GWindow("Wrapped", hwnd, 0) {}
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override
  {
    if (msg.getID() == ForeignBase + 1) {
      foreignRecords.push_back("library:1");
      // Returning here without calling the base keeps the message from ForeignProc, and 1 becomes
      // the sender's result.
      return 1;
    }
    return GWindow::handleWindowMessage(msg);
  }
};

std::string MessageOf(const GException& e)
{
  // As a std::string the message is compared by its characters, not by its address.
  return e.getMessage().cstring();
}

TEST_F(GWindowTest, WindowIDsFollowEachOtherBelowTheFrameRange)
{
  GWindow top("", "", nullptr);
  GWindow a("A", "", &top);
  GWindow b("B", "", &top);
  EXPECT_GE(a.getWindowID(), 1);
  // IDs are handed out in order of creation, so B gets the one right after A's.
  EXPECT_EQ(a.getWindowID() + 1, b.getWindowID());
  // The system's frame controls have IDs from FID_SYSMENU upwards; a child with such an ID could
  // be mistaken for a part of the frame.
  EXPECT_LT(b.getWindowID(), FID_SYSMENU);
  EXPECT_EQ(&a, GWindow::GetWindowFromHWND(a.getHWND()));
  EXPECT_EQ(&a, &top.getChildWindow("A"));
  // Children are counted from 0 in the order they were added, so index 1 is B.
  EXPECT_EQ(&b, &top.getChildWindow(1));
}

TEST_F(GWindowTest, ColoursAndFontAreInheritedOrTheSystemsDefaults)
{
  GWindow top("", "", nullptr);
  EXPECT_EQ(GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND), top.getBackgroundColor());
  EXPECT_EQ(GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT), top.getForegroundColor());
  EXPECT_STREQ("9.WarpSans", top.getFontNameSize().cstring());

  GWindow parent("P", "", &top, nullptr, GWindowClass::GENERIC, WS_VISIBLE, 0, GColor::DARKBLUE, GColor::YELLOW,
                 "10.Helv");
  // Made without colours or font of its own, so it must show those of P and not the system
  // defaults checked above.
  GWindow child("C", "", &parent);
  EXPECT_EQ(GColor::DARKBLUE, child.getBackgroundColor());
  EXPECT_EQ(GColor::YELLOW, child.getForegroundColor());
  EXPECT_STREQ("10.Helv", child.getFontNameSize().cstring());

  // Black given as a colour is a colour, not the undefined one.
  GWindow black("K", "", &parent, nullptr, GWindowClass::GENERIC, WS_VISIBLE, 0, GColor(0), GColor(0));
  EXPECT_EQ(GColor::BLACK, black.getBackgroundColor());

  // The system window got the colours and the font as presentation
  // parameters, except a scroll bar.
  char font[64] = {0};
  ULONG id = 0;
  // QPF_NOINHERIT restricts the query to the child's own parameters. Without it the font could be
  // found at the parent, and the check would say nothing about the child.
  EXPECT_GT(WinQueryPresParam(child.getHWND(), PP_FONTNAMESIZE, 0, &id, sizeof font, font, QPF_NOINHERIT), 0u);
  EXPECT_STREQ("10.Helv", font);
}

TEST_F(GWindowTest, WithoutSystemWindowTheWindowIsUnborn)
{
  GWindow top("", "", nullptr);
  // Only the library's object is built here; the handle stays null until createTheWindow is
  // called.
  GWindow later("Later", "", &top, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NO_SYSTEM_WINDOW);
  EXPECT_FALSE(later.isAlive());
  EXPECT_EQ(NULLHANDLE, later.getHWND());
  later.createTheWindow(&top, nullptr, WS_VISIBLE);
  EXPECT_TRUE(later.isAlive());
  EXPECT_EQ(&later, GWindow::GetWindowFromHWND(later.getHWND()));
}

TEST_F(GWindowTest, ConvertYTurnsSystemRowsIntoTopDownRowsAndBack)
{
  GWindow down("", "", nullptr);
  ASSERT_TRUE(WinSetWindowPos(down.getHWND(), NULLHANDLE, 0, 0, 50, 100, SWP_SIZE));
  // With a height of 100 the rows run from 0 to 99 and the result is 99 - y: 10 gives 89, and 89
  // gives 10 again. One formula therefore serves both directions.
  EXPECT_EQ(89, down.convertY(10));
  EXPECT_EQ(10, down.convertY(89));
  EXPECT_EQ(99, down.convertY(0));
  GWindow native("N", "", &down, nullptr, GWindowClass::GENERIC, WS_VISIBLE, GWindow::OPT_NATIVE_Y);
  // This option keeps the system's rows, counted from the bottom, so the value passes through
  // unchanged.
  EXPECT_EQ(10, native.convertY(10));
  EXPECT_TRUE(native.hasOption(GWindow::OPT_NATIVE_Y));
}

TEST_F(GWindowTest, NamesAreUniqueAmongSiblings)
{
  GWindow top("", "", nullptr);
  // A window with neither a name nor a parent gets the reserved name, which the last part of this
  // test shows cannot be given to a child.
  EXPECT_STREQ("!DESKTOP!", top.getName().cstring());
  GWindow first("", "", &top);
  GWindow second("", "", &top);
  // The explicit name takes the number that the next unnamed sibling would have had, so that one
  // becomes ##4.
  GWindow third("##3", "", &top);
  GWindow fourth("", "", &top);
  EXPECT_STREQ("##1", first.getName().cstring());
  EXPECT_STREQ("##2", second.getName().cstring());
  EXPECT_STREQ("##4", fourth.getName().cstring());

  GWindow ok("Ok", "", &top);
  try {
    GWindow again("Ok", "", &top);
    ADD_FAILURE() << "a second Ok was accepted";
  } catch (GAddComponentException& e) {
    EXPECT_EQ("Window-name already in use: Ok", MessageOf(e));
  }
  // The rejected window must not have displaced the first holder of the name.
  EXPECT_EQ(&ok, &top.getChildWindow("Ok"));
  GWindow other("Other", "", &top);
  // Names need to be unique only below one parent, so a second Ok is accepted here.
  GWindow okElsewhere("Ok", "", &other);
  // The lookup respects case: Ok exists, yet ok is not found.
  EXPECT_THROW((void)top.getChildWindow("ok"), GNoSuchComponentException);

  try {
    GWindow reserved("!DESKTOP!", "", &top);
    ADD_FAILURE() << "the reserved name was accepted";
  } catch (GAddComponentException& e) {
    EXPECT_EQ("Window-name is reserved: !DESKTOP!", MessageOf(e));
  }
}

TEST_F(GWindowTest, FullNamesJoinTheNamesBelowTheDesktop)
{
  GWindow top("", "", nullptr);
  GWindow page("Page", "", &top);
  GWindow list("List", "", &page);
  EXPECT_STREQ("Page.List", list.getFullName().cstring());
  EXPECT_STREQ("Page", page.getFullName().cstring());
  // The desktop name adds nothing to a path, so this one is empty, while a named top window such
  // as Main below is part of it.
  EXPECT_STREQ("", top.getFullName().cstring());
  GWindow named("Main", "", nullptr);
  GWindow panel("Panel", "", &named);
  EXPECT_STREQ("Main.Panel", panel.getFullName().cstring());
  // Traces of the messages of construction ask for the full name early.
  GLog::SetFilterLevel(GLog::DEBUG);
  GWindow traced("", "", &page);
  GLog::SetFilterLevel(GLog::PROD);
  // An answer given during construction, when the name was perhaps not settled, must not spoil the
  // one given now.
  EXPECT_STREQ("Page.##1", traced.getFullName().cstring());
}

TEST_F(GWindowTest, TreeLookupsAndReparentingRefuseWhatCannotBe)
{
  GWindow top("", "", nullptr);
  GWindow a("A", "", &top);
  GWindow b("B", "", &a);
  struct Case {
    const char* expected;
    std::function<void()> call;
  } cases[] = {
      // The exception quotes the component it names.
      {"\"Index: -1\"", [&] { (void)top.getChildWindow(-1); }},
      {"\"Index: 1\"", [&] { (void)top.getChildWindow(1); }},
      {"\"Name: Nope\"", [&] { (void)top.getChildWindow("Nope"); }},
      {"Already a descendant of the specified parent.", [&] { b.setParentWindow(&a); }},
      {"Already a descendant of the specified parent.", [&] { b.setParentWindow(&b); }},
      {"Already a descendant of the specified parent.", [&] { b.setParentWindow(&top); }},
  };
  // A call that returns normally is a failure too; the message must match exactly, including the
  // quotes.
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no exception for " << c.expected;
    } catch (GException& e) {
      EXPECT_EQ(c.expected, MessageOf(e));
    }
  }
  // A window counts as its own descendant, which fits the refusal above to make b its own parent.
  EXPECT_TRUE(b.isDescendant(b));
  EXPECT_TRUE(b.isDescendant(top));
  EXPECT_FALSE(a.isDescendant(b));
  EXPECT_TRUE(top.isParentOf(b.getHWND()));
  EXPECT_TRUE(b.isParentOf(b.getHWND()));
  EXPECT_FALSE(b.isParentOf(a.getHWND()));
  // A null handle belongs to no window and gives false, not an exception.
  EXPECT_FALSE(b.isParentOf(NULLHANDLE));

  // Moving to the desktop leaves the window without a parent, in the
  // system's tree too.
  b.setParentWindow(nullptr);
  EXPECT_EQ(nullptr, b.getParentWindow());
  EXPECT_EQ(0, a.getChildWindowCount());
  EXPECT_EQ(HWND_DESKTOP, WinQueryWindow(b.getHWND(), QW_PARENT));
  // The same move was refused while b was still below a. After the step to the desktop, top is no
  // longer an ancestor and the move is allowed.
  b.setParentWindow(&top);
  EXPECT_EQ(&b, &top.getChildWindow("B"));
  EXPECT_EQ(top.getHWND(), WinQueryWindow(b.getHWND(), QW_PARENT));
}

TEST_F(GWindowTest, OwnedModalWindowsAndUserData)
{
  GWindow top("", "", nullptr);
  GWindow dialog("Dlg", "", nullptr, nullptr, GWindowClass::GENERIC, 0);
  GWindow visible("Vis", "", nullptr);
  // The dialog has not been added yet, so removing it must do nothing.
  top.removeModalDialog(dialog);
  top.addOwnedWindow(dialog);
  EXPECT_THROW(top.addOwnedWindow(dialog), GIllegalStateException);
  // The dialog is owned but was created with style 0, without WS_VISIBLE, so it is passed over.
  EXPECT_EQ(nullptr, top.getFirstVisibleOwnedWindow());
  top.addOwnedWindow(visible);
  EXPECT_EQ(&visible, top.getFirstVisibleOwnedWindow());
  top.removeModalDialog(visible);
  EXPECT_EQ(nullptr, top.getFirstVisibleOwnedWindow());

  // An owned attachment that is replaced is deleted, not leaked.
  struct Counted : public GObject {
    // Refers to a counter outside the object, so a deletion can still be seen after the object is
    // gone.
    int& deaths;
    explicit Counted(int& d) : deaths(d) {}
    ~Counted() override { deaths++; }
  };
  int deaths = 0;
  // With true the window takes ownership and deletes the object when it is replaced. The local
  // kept is passed with false below, because its own scope ends it and a second deletion would be
  // an error.
  top.setUserData(new Counted(deaths), true);
  Counted kept(deaths);
  top.setUserData(&kept, false);
  EXPECT_EQ(1, deaths);
  EXPECT_EQ(&kept, top.getUserData());
  EXPECT_FALSE(top.isExecuting());
  EXPECT_EQ(&program->getResourceTable(), top.getResourceTable());
}

TEST_F(GWindowTest, WrappedSystemWindowKeepsItsProcedureForWhatTheLibraryLeaves)
{
  ASSERT_TRUE(WinRegisterClass(hab, "ForeignClass", ForeignProc, 0, 8));
  HWND h =
      WinCreateWindow(HWND_DESKTOP, "ForeignClass", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 0, nullptr, nullptr);
  ASSERT_NE(NULLHANDLE, h);
  foreignRecords.clear();
  {
    Wrapper w(h);
    // The system window was created with ID 0, and wrapping it does not assign a new one.
    EXPECT_EQ(0, w.getWindowID());
    EXPECT_EQ(&w, GWindow::GetWindowFromHWND(h));
    // Wrapper answers the first message itself; the second passes through GWindow to the window's
    // own procedure. Each of the two therefore leaves one record.
    EXPECT_EQ(1, WinSendMsg(h, ForeignBase + 1, 0, 0));
    (void)WinSendMsg(h, ForeignBase + 2, 0, 0);
    EXPECT_EQ((std::vector<std::string>{"library:1", "foreign:2"}), foreignRecords);
  }
  // The wrapper is gone; the system window lives on with its own procedure.
  foreignRecords.clear();
  EXPECT_TRUE(WinIsWindow(hab, h));
  // The handle is still valid for the system but no longer leads to a library object.
  EXPECT_EQ(nullptr, GWindow::GetWindowFromHWND(h));
  (void)WinSendMsg(h, ForeignBase + 1, 0, 0);
  // The message that Wrapper took before now arrives at ForeignProc, so the window's own procedure
  // is back in place.
  EXPECT_EQ((std::vector<std::string>{"foreign:1"}), foreignRecords);
  // The wrapper left the window alive, so the test has to destroy it.
  EXPECT_TRUE(WinDestroyWindow(h));
}

TEST_F(GWindowTest, DestroyingAWindowDestroysItsSystemWindow)
{
  HWND h;
  {
    GWindow top("", "", nullptr);
    // Copied out of the block because top no longer exists when the handle is checked.
    h = top.getHWND();
    EXPECT_TRUE(WinIsWindow(hab, h));
  }
  EXPECT_FALSE(WinIsWindow(hab, h));
  EXPECT_EQ(nullptr, GWindow::GetWindowFromHWND(h));
}

TEST_F(GWindowTest, OwnerChangesReachTheSystemWindow)
{
  GWindow top("", "", nullptr);
  GWindow owner("Owner", "", nullptr);
  top.setOwnerWindow(&owner);
  // The system is asked for the owner, so a change kept only in the library's object would not be
  // enough.
  EXPECT_EQ(owner.getHWND(), WinQueryWindow(top.getHWND(), QW_OWNER));
  top.setOwnerWindow(nullptr);
  EXPECT_EQ(NULLHANDLE, WinQueryWindow(top.getHWND(), QW_OWNER));
}

TEST_F(GWindowTest, DebugTextsNameTheWindow)
{
  GWindow top("", "", nullptr);
  GWindow page("Page", "Center", &top);
  EXPECT_STREQ("<Class=GWindow, Name=Page, FullName=Page>", page.getDebugName().cstring());
  const GString tree = top.getWindowTreeString();
  EXPECT_TRUE(tree.beginsWith("Class=GWindow, Name=!DESKTOP!, ")) << tree.cstring();
  // Each window has its own line, and a child is indented by three spaces, so the line break and
  // the indent show that Page is one level below the top.
  EXPECT_GE(tree.indexOf("\n   Class=GWindow, Name=Page, "), 0) << tree.cstring();
  EXPECT_GE(tree.indexOf("Constraints=Center, Font=9.WarpSans, "), 0) << tree.cstring();
  // Page is the last line of the tree and has no layout manager yet, hence the <null>.
  EXPECT_TRUE(tree.endsWith("Layout=<null>\n")) << tree.cstring();
  page.setLayoutManager(new GBorderLayout());
  EXPECT_TRUE(page.getWindowInfoString().endsWith(", Layout=GBorderLayout")) << page.getWindowInfoString().cstring();
}

TEST_F(GWindowTest, WindowIDsComeRoundWithoutReachingTheFrameRangeOrASiblingsID)
{
  GWindow top("", "", nullptr);
  GWindow kept("Kept", "", &top);
  const USHORT keptID = kept.getWindowID();
  bool cameRound = false;
  USHORT last = keptID;
  // 0x8000 windows are made one after another, one more than there are IDs from 1 to 0x7FFF. The
  // numbering must therefore start again at least once, wherever it began, and has to step over
  // the ID that Kept still holds.
  for (int i = 0; i < 0x8000; i++) {
    // Destroyed at the end of each turn, which frees its name for the next one.
    GWindow passing("Passing", "", &top);
    const USHORT id = passing.getWindowID();
    ASSERT_GE(id, 1);
    ASSERT_LT(id, 0x8000);
    ASSERT_NE(keptID, id);
    // An ID lower than the previous one marks the new round; once set, the flag stays set.
    cameRound = cameRound || id < last;
    last = id;
  }
  EXPECT_TRUE(cameRound);
}

TEST_F(GWindowTest, TheHiddenDummyIsOneInvisibleWindow)
{
  GWindow& dummy = GWindow::GetHiddenDummy();
  // Comparing addresses shows that repeated calls give the same object, not an equal copy.
  EXPECT_EQ(&dummy, &GWindow::GetHiddenDummy());
  EXPECT_STREQ("{HiddenDummy}", dummy.getName().cstring());
  EXPECT_FALSE(dummy.isVisible());
  EXPECT_TRUE(dummy.isNativeYCoordinates());
  GWindow top("", "", nullptr);
  GWindow cell("Cell", "", &top);
  cell.setParentWindow(&dummy);
  EXPECT_EQ(&dummy, cell.getParentWindow());
  // The dummy is shared and outlives this test, so the cell is taken away from it before the cell
  // is destroyed.
  cell.setParentWindow(nullptr);
}

TEST_F(GWindowTest, ASystemWindowThatCannotBeMadeFailsTheConstruction)
{
  // The system names its predefined classes by such numbers in place of a string pointer. No class
  // is known under this one, so creating the window has to fail.
  static const GWindowClass unknown(reinterpret_cast<PCSZ>(static_cast<uintptr_t>(0xFFFF0099)));
  EXPECT_TRUE(unknown.isPredefined());
  // There is no text behind the number, so the name must be empty and the pointer must not be read
  // as a string.
  EXPECT_STREQ("", unknown.getName().cstring());
  GWindow top("", "", nullptr);
  try {
    GWindow broken("Broken", "", &top, nullptr, unknown);
    ADD_FAILURE() << "a window of an unknown class was made";
  } catch (GIllegalStateException& e) {
    EXPECT_EQ("Internal error creating the window!", MessageOf(e));
  }
  // The failed window may leave neither a child entry nor its name behind; otherwise the second
  // Broken would be refused as a duplicate.
  EXPECT_EQ(0, top.getChildWindowCount());
  GWindow again("Broken", "", &top);
  EXPECT_EQ(&again, &top.getChildWindow("Broken"));
}

}  // namespace
