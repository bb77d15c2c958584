/*
 * Checks that a tabbed panel and the notebook window behind it agree on pages, texts and the
 * active page. Pages wraps a panel that counts its reports and gives it plain windows as clients;
 * the dialog tests add nested dialog panels instead, from code and from a script line. Pages are
 * turned by method, by value, by a message to the peer and by key, and the active index is checked
 * after each way. Refused calls must leave the tabs as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "os2/lxtest.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/gui/ControlFixture.h"
#include "quor/gui/GTabbedPanel.h"

namespace {

using guitest::Counting;

class GTabbedPanelTest : public guitest::ControlTest
{};

std::string MessageOf(const GException& e)
{
  return e.getMessage().cstring();
}

// Reads the status line from the notebook itself, by page ID. The zeroed buffer gives an empty
// string for a page that has none.
std::string StatusLine(const GTabbedPanel& t, int index)
{
  char text[128] = {0};
  BOOKTEXT bt{text, sizeof text};
  (void)t.getPeer().sendMessage(BKM_QUERYSTATUSLINETEXT, MPFROMLONG(t.getTab(index).getPageID()), MPFROMP(&bt));
  return text;
}

// A tabbed panel with pages whose clients are plain windows inside it.
class Pages
{
public:
  Counting<GTabbedPanel> panel;
  explicit Pages(GWindow& top, GTabbedPanel::TabsPos pos = GTabbedPanel::TOP) : panel("Tabs", "", top, WS_VISIBLE, pos)
  {}
  GWindow* add(const char* id, const char* text = "Text", const char* hint = "Hint")
  {
    // The client is a child of the peer, not of the panel. It is allocated here and handed over
    // with true as the last argument, while the test that passes a local window uses false.
    GWindow* client = new GWindow(id, "", &panel.getPeer());
    panel.addTab(id, text, hint, "", client, true);
    return client;
  }
};

TEST_F(GTabbedPanelTest, TabIDsAreUnique)
{
  Pages p(*top);
  GWindow* first = p.add("one");
  try {
    // This window is destroyed as the exception leaves the block, so the panel must not keep hold
    // of it after refusing the tab.
    GWindow second("second", "", &p.panel.getPeer());
    p.panel.addTab("one", "Other", "", "", &second, false);
    FAIL();
  } catch (const GIllegalArgumentException& e) {
    EXPECT_EQ("Tab-ID is already in use: \"one\"", MessageOf(e));
  }
  EXPECT_EQ(1, p.panel.getTabCount());
  EXPECT_EQ(first, &p.panel.getTabPanel("one"));
  EXPECT_EQ(first, &p.panel.getComponentByIndex(0));
  EXPECT_EQ(first, &p.panel.getComponentByID("one"));
  EXPECT_EQ(1, p.panel.getComponentCount());
}

TEST_F(GTabbedPanelTest, UnknownTabsAndBadIndexes)
{
  Pages p(*top);
  p.add("one");
  try {
    (void)p.panel.getComponentByID("nine");
    FAIL();
  } catch (const GIllegalArgumentException& e) {
    EXPECT_EQ("Unknown tab: \"nine\"", MessageOf(e));
  }
  // With one tab, index 1 is the first one past the end.
  EXPECT_THROW(p.panel.getTabPanel(1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(p.panel.removeTab(-1), GArrayIndexOutOfBoundsException);
  // Asking for an index is a harmless way to test for a tab: an unknown ID gives -1 here but an
  // exception from getComponentByID.
  EXPECT_EQ(-1, p.panel.getTabIndex("nine"));
  EXPECT_EQ(0, p.panel.getTabIndex("one"));
}

TEST_F(GTabbedPanelTest, HintEqualToTheTextLeavesTheStatusLineEmpty)
{
  Pages p(*top);
  p.add("one", "Same", "Same");
  p.add("two", "Text", "Other");
  p.add("three", "Plain", "");
  EXPECT_EQ("", StatusLine(p.panel, 0));
  EXPECT_EQ("Other", StatusLine(p.panel, 1));
  EXPECT_EQ("", StatusLine(p.panel, 2));
  // A hint that equals the tab's text is dropped from the tab too, not just from the status line.
  EXPECT_STREQ("", p.panel.getTab(0).getHint().cstring());
}

TEST_F(GTabbedPanelTest, ValueIsTheActivePage)
{
  Pages p(*top);
  p.add("one");
  p.add("two");
  p.add("three");
  const int before = p.panel.reports;
  // The value is the zero-based page index as text, so "1" turns to the second page.
  p.panel.changeValue("1", true);
  EXPECT_EQ(1, p.panel.getActiveTabIndex());
  EXPECT_STREQ("1", p.panel.queryValue().cstring());
  EXPECT_EQ(before + 1, p.panel.reports);
  try {
    p.panel.changeValue("x", true);
    FAIL();
  } catch (const GIllegalArgumentException& e) {
    // The exception for a value that is not a number carries just the text that was passed.
    EXPECT_EQ("x", MessageOf(e));
  }
  EXPECT_EQ(1, p.panel.getActiveTabIndex());
  // The filter must be left again even when the change ends in an exception. The check is repeated
  // for an index that is a number but out of range.
  EXPECT_FALSE(p.panel.isInCtrlChangedFilter());
  EXPECT_THROW(p.panel.changeValue("7", true), GArrayIndexOutOfBoundsException);
  EXPECT_FALSE(p.panel.isInCtrlChangedFilter());
}

TEST_F(GTabbedPanelTest, PageTurnedByTheUserIsReportedOnce)
{
  Pages p(*top);
  p.add("one");
  p.add("two");
  const int before = p.panel.reports;
  (void)p.panel.getPeer().sendMessage(BKM_TURNTOPAGE, MPFROMLONG(p.panel.getTab(1).getPageID()), 0);
  EXPECT_EQ(1, p.panel.getActiveTabIndex());
  EXPECT_STREQ("1", p.panel.queryValue().cstring());
  // The turn came from the notebook and not from a method of the panel, and must still produce
  // exactly one report.
  EXPECT_EQ(before + 1, p.panel.reports);
}

TEST_F(GTabbedPanelTest, RemovingTheActivePageKeepsTheIndex)
{
  Pages p(*top);
  p.add("one");
  p.add("two");
  p.add("three");
  p.panel.activateTab("two");
  ASSERT_EQ(1, p.panel.getActiveTabIndex());
  // The third page moves down to index 1 and becomes the active one, so the index stays while the
  // page behind it changes.
  p.panel.removeTab(1);
  EXPECT_EQ(1, p.panel.getActiveTabIndex());
  EXPECT_EQ(2, p.panel.getTabCount());
  EXPECT_EQ(-1, p.panel.getTabIndex("two"));
  // The notebook must have dropped the page as well, not just the panel's own list.
  EXPECT_EQ(2, LONG(LONGFROMMR(p.panel.getPeer().sendMessage(BKM_QUERYPAGECOUNT, 0, 0))));
}

TEST_F(GTabbedPanelTest, CtrlPageKeysTurnThePagesRound)
{
  Pages p(*top);
  GWindow* one = p.add("one");
  p.add("two");
  p.add("three");
  p.panel.setWindowBounds(0, 0, 300, 200);
  p.panel.layout();
  p.panel.activateTab(0);
  one->setFocusable(true);
  one->grabFocus(true);
  pump();
  // Each step starts from the page the one before left active: page up from 0 wraps to 2, page
  // down from there wraps back to 0, then come 1 and 0 again.
  struct {
    ULONG key;
    int active;
  } steps[] = {{VK_PAGEUP, 2}, {VK_PAGEDOWN, 0}, {VK_PAGEDOWN, 1}, {VK_PAGEUP, 0}};
  for (const auto& s : steps) {
    LXINPUT in{};
    in.kind = LXIN_KEY;
    in.hwndTop = top->getHWND();
    in.keyFlags = KC_CTRL;
    in.virtualKey = s.key;
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
    EXPECT_EQ(s.active, p.panel.getActiveTabIndex()) << s.key;
    // The key reaches the panel from a page's window; give the focus back.
    one->grabFocus(true);
    pump();
  }
}

TEST_F(GTabbedPanelTest, TabsAtTheTopOrTheBottom)
{
  for (auto pos : {GTabbedPanel::TOP, GTabbedPanel::BOTTOM}) {
    GTabbedPanel t(pos == GTabbedPanel::TOP ? "Top" : "Bottom", "", *top, WS_VISIBLE, pos);
    const ULONG style = WinQueryWindowULong(t.getPeer().getHWND(), QWL_STYLE);
    // Masking with both styles makes sure that one is set and the other is not.
    EXPECT_EQ(pos == GTabbedPanel::BOTTOM ? ULONG(BKS_MAJORTABBOTTOM) : ULONG(BKS_MAJORTABTOP),
              style & (BKS_MAJORTABTOP | BKS_MAJORTABBOTTOM));
    EXPECT_NE(0u, style & BKS_TABBEDDIALOG);
    EXPECT_TRUE(t.isEmpty());
  }
}

}  // namespace

namespace {

class GTabbedPanelInDialogTest : public guitest::ControlInDialogTest
{};

TEST_F(GTabbedPanelInDialogTest, DialogTabsAreNestedPanels)
{
  GDialogPanel& panel = this->panel();
  GTabbedPanel book("Book", "", panel.getClientArea());
  // With no ID and no text given, the tab takes its ID from the resource name and its text from
  // the dialog.
  GDialogPanel& page = book.addDialogTab("DlgPage", nullptr, "", "", "");
  EXPECT_STREQ("DlgPage", page.getName().cstring());
  EXPECT_EQ(0, book.getTabIndex("DlgPage"));
  EXPECT_STREQ("Page text", book.getTab(0).getText().cstring());
  EXPECT_EQ(&page, &book.getComponentByID("DlgPage"));
  // One dialog resource may serve several tabs as long as their IDs differ; here the ID also
  // becomes the panel's name.
  GDialogPanel& named = book.addDialogTab("DlgPage", nullptr, "Second", "Tab", "");
  EXPECT_STREQ("Second", named.getName().cstring());
  EXPECT_STREQ("Tab", book.getTab(1).getText().cstring());
  try {
    (void)book.addDialogTab("DlgNone", nullptr, "", "", "");
    FAIL();
  } catch (const GNoSuchResourceException& e) {
    EXPECT_EQ("No such dialog resource: \"DlgNone\"", MessageOf(e));
  }
  try {
    (void)book.addDialogTab("DlgPage", nullptr, "Second", "", "");
    FAIL();
  } catch (const GAddComponentException& e) {
    // A clash of IDs arrives wrapped in an exception that names the resource, with the original
    // message at its end.
    EXPECT_EQ("Error adding tab: \"DlgPage\". Message is: Tab-ID is already in use: \"Second\"", MessageOf(e));
  }
  // Neither of the two failed calls may leave a tab behind.
  EXPECT_EQ(2, book.getTabCount());
}

}  // namespace

namespace {

TEST_F(GTabbedPanelInDialogTest, ADialogCreatesTabbedPanelsFromTheScript)
{
  GDialogPanel& panel = this->panel();
  // The number at the end of a keyword ties it to its tab. The second tab has neither ID2 nor
  // TEXT2, so it falls back to the resource name and the dialog's own text.
  GTabbedPanel& book = dynamic_cast<GTabbedPanel&>(panel.addComponent(
      "tabbedpanel(id=Book BOTTOM TAB1=DlgPage ID1=First TEXT1=\"One\" TAB2=DlgPage HINT2=\"Help\")"));
  EXPECT_NE(0u, WinQueryWindowULong(book.getPeer().getHWND(), QWL_STYLE) & BKS_MAJORTABBOTTOM);
  ASSERT_EQ(2, book.getTabCount());
  EXPECT_STREQ("First", book.getTab(0).getID().cstring());
  EXPECT_STREQ("One", book.getTab(0).getText().cstring());
  EXPECT_STREQ("DlgPage", book.getTab(1).getID().cstring());
  EXPECT_STREQ("Page text", book.getTab(1).getText().cstring());
  EXPECT_STREQ("Help", book.getTab(1).getHint().cstring());
  GTabbedPanel& plain = dynamic_cast<GTabbedPanel&>(panel.addComponent("tabbedpanel(id=Plain)"));
  // Without BOTTOM in the script the tabs stand at the top.
  EXPECT_NE(0u, WinQueryWindowULong(plain.getPeer().getHWND(), QWL_STYLE) & BKS_MAJORTABTOP);
  EXPECT_TRUE(plain.isEmpty());
}

}  // namespace

namespace {

// The notebook shows its first page without a notice; the panel must still
// name it, also after a turn to it that changes nothing.
TEST_F(GTabbedPanelTest, TheFirstPageIsActiveBeforeAnyTurn)
{
  Pages p(*top);
  // Without pages there is no active one, which is reported as -1 and not as 0.
  EXPECT_EQ(-1, p.panel.getActiveTabIndex());
  p.add("one");
  p.add("two");
  EXPECT_EQ(0, p.panel.getActiveTabIndex());
  p.panel.activateTab("one");
  EXPECT_EQ(0, p.panel.getActiveTabIndex());
  p.panel.activateTab("two");
  EXPECT_EQ(1, p.panel.getActiveTabIndex());
}

}  // namespace
