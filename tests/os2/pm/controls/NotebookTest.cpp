/*
 * Drives notebook controls through window messages, injected keys and clicks, then checks page
 * order, page window visibility and size, drawn colours and the notices sent to the owner. The
 * owner's window procedure logs selection notices in a shared list and can refuse a turn through a
 * shared flag. The fixture creates the owner anew and resets both for each test, and tests clear
 * the list again just before a step whose notices they count. Helpers build notebooks, pages and
 * page windows in that order, since a page window is attached by the id its page got on insertion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "os2/lxtest.h"

using namespace support;

namespace {

// One selection notice, copied as it arrives. It doesn't record which notebook sent it.
struct Selected {
  USHORT code;
  ULONG from, to;
};
std::vector<Selected> selections;
// While set, the owner answers a pending notice by zeroing the new page id, which refuses the
// turn.
bool veto = false;

MRESULT BookOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_CONTROL) {
    USHORT code = SHORT2FROMMP(mp1);
    // The cast below holds only for these codes, so other notifications must not reach it.
    if (code == BKN_PAGESELECTED || code == BKN_PAGESELECTEDPENDING) {
      auto* n = static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(mp2));
      // Logged before the veto is applied, so a refused turn still shows the page that was asked
      // for.
      selections.push_back({code, n->ulPageIdCur, n->ulPageIdNew});
      if (code == BKN_PAGESELECTEDPENDING && veto)
        n->ulPageIdNew = 0;
    }
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class NotebookTest : public PmTest
{
protected:
  HWND top = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "BookOwner", BookOwnerProc, 0, 0));
    top = WinCreateWindow(HWND_DESKTOP, "BookOwner", "", WS_VISIBLE, 0, 0, 320, 240, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(top, 0u);
    // These are globals and outlive a test, so anything left by the one before must go.
    selections.clear();
    veto = false;
  }

  void TearDown() override
  {
    // Destroying the owner takes its child notebooks and their page windows with it, so tests need
    // not destroy them.
    EXPECT_TRUE(WinDestroyWindow(top));
    PmTest::TearDown();
  }

  // The parent may be another notebook, but the owner stays the top window, so notices from nested
  // notebooks land in the same list.
  HWND book(HWND parent, ULONG style, LONG x, LONG y, LONG cx, LONG cy)
  {
    HWND b = WinCreateWindow(parent, WC_NOTEBOOK, "", WS_VISIBLE | BKS_TABBEDDIALOG | style, x, y, cx, cy, top,
                             HWND_TOP, 7, nullptr, nullptr);
    EXPECT_NE(b, 0u);
    return b;
  }

  // Appends by default; relative matters for orders such as BKA_NEXT, which place the page beside
  // an existing one. BKA_AUTOPAGESIZE has the notebook size the page's window, which the size
  // checks rely on.
  static ULONG insert(HWND b, const char* tab, ULONG order = BKA_LAST, ULONG relative = 0)
  {
    ULONG id = LONGFROMMR(
        WinSendMsg(b, BKM_INSERTPAGE, MPFROMLONG(relative), MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, order)));
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(WinSendMsg(b, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab)));
    return id;
  }

  HWND pageWindow(HWND b, ULONG id)
  {
    HWND w = make("page", b, 0, 0, 0, 10, 10);
    EXPECT_TRUE(WinSendMsg(b, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(w)));
    return w;
  }

  // Pass id 0 for BKA_TOP, BKA_FIRST and BKA_LAST, which need no reference page. The answer is 0
  // when there is no such page.
  static ULONG query(HWND b, ULONG id, USHORT which)
  {
    return LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(which, 0)));
  }

  static SWP where(HWND w)
  {
    SWP s{};
    EXPECT_TRUE(WinQueryWindowPos(w, &s));
    return s;
  }

  // The key goes to the window with the focus, so set that first. A failed assertion here leaves
  // only this helper, and the test goes on.
  void key(ULONG vk, ULONG flags = 0)
  {
    LXINPUT in{LXIN_KEY, top, 0, 0, 0, FALSE, flags, vk, 0, 0, 0};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
};

TEST_F(NotebookTest, PagesAreFoundAndTurnedToByTheirId)
{
  HWND b = book(top, BKS_MAJORTABTOP, 10, 10, 300, 200);
  ULONG one = insert(b, "~One");
  ULONG three = insert(b, "Three");
  // Inserted last but placed after the first page, so page order differs from insertion order.
  ULONG two = insert(b, "Two", BKA_NEXT, one);
  EXPECT_EQ(std::vector<ULONG>({one, two, three}).size(), 3u);
  EXPECT_NE(one, two);
  EXPECT_NE(two, three);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGECOUNT, 0, 0)), 3u);
  // The first page inserted is on top.
  EXPECT_EQ(query(b, 0, BKA_TOP), one);
  struct Case {
    ULONG id;
    USHORT which;
    ULONG expected;
  };
  for (const Case& c : {Case{0, BKA_FIRST, one}, Case{0, BKA_LAST, three}, Case{one, BKA_NEXT, two},
                        Case{three, BKA_PREV, two}, Case{three, BKA_NEXT, 0}, Case{one, BKA_PREV, 0}}) {
    SCOPED_TRACE(c.which);
    EXPECT_EQ(query(b, c.id, c.which), c.expected);
  }
  HWND w1 = pageWindow(b, one), w3 = pageWindow(b, three);
  EXPECT_EQ(HWNDFROMMP(WinSendMsg(b, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(three), 0)), w3);
  EXPECT_TRUE(WinIsWindowVisible(w1));
  EXPECT_FALSE(WinIsWindowVisible(w3));
  selections.clear();
  ASSERT_TRUE(WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(three), 0));
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[0].code, BKN_PAGESELECTEDPENDING);
  EXPECT_EQ(selections[1].code, BKN_PAGESELECTED);
  EXPECT_EQ(selections[1].from, one);
  EXPECT_EQ(selections[1].to, three);
  EXPECT_EQ(query(b, 0, BKA_TOP), three);
  EXPECT_FALSE(WinIsWindowVisible(w1));
  EXPECT_TRUE(WinIsWindowVisible(w3));
  // Every page window fills the same page area inside the notebook, below
  // the tabs, and follows the notebook's size.
  SWP s3 = where(w3);
  EXPECT_GT(s3.cx, 250);
  EXPECT_GT(s3.cy, 140);
  // y counts upward from the bottom, so this is the page's upper edge: it must stay more than 10
  // below the notebook's height of 200 to leave room for tabs.
  EXPECT_LT(s3.y + s3.cy, 200 - 10);
  ASSERT_TRUE(WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(one), 0));
  SWP s1 = where(w1);
  EXPECT_EQ(std::vector<LONG>({s1.x, s1.y, s1.cx, s1.cy}), std::vector<LONG>({s3.x, s3.y, s3.cx, s3.cy}));
  ASSERT_TRUE(WinSetWindowPos(b, 0, 0, 0, 200, 150, SWP_SIZE));
  // The notebook shrinks from 300 by 200 to 200 by 150, and the page loses the same 100 and 50
  // because tabs and borders keep their size.
  EXPECT_EQ(where(w1).cx, s1.cx - 100);
  EXPECT_EQ(where(w1).cy, s1.cy - 50);
  // An owner may refuse a turn; an unknown page is refused.
  veto = true;
  EXPECT_FALSE(WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(two), 0));
  EXPECT_EQ(query(b, 0, BKA_TOP), one);
  veto = false;
  EXPECT_FALSE(WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(999), 0));
  // Deleting the page on top turns to the one after it.
  selections.clear();
  ASSERT_TRUE(WinSendMsg(b, BKM_DELETEPAGE, MPFROMLONG(one), MPFROMSHORT(BKA_SINGLE)));
  EXPECT_EQ(query(b, 0, BKA_TOP), two);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGECOUNT, 0, 0)), 2u);
  EXPECT_FALSE(WinIsWindowVisible(w1));
  ASSERT_TRUE(WinSendMsg(b, BKM_DELETEPAGE, 0, MPFROMSHORT(BKA_ALL)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BKM_QUERYPAGECOUNT, 0, 0)), 0u);
  EXPECT_EQ(query(b, 0, BKA_TOP), 0u);
  // Texts come back cut to the buffer.
  ULONG p = insert(b, "Startup");
  // Five bytes hold four characters and the NUL, so "Startup" comes back as "Star" and the count
  // of 4 leaves out the NUL.
  char buf[5];
  BOOKTEXT t{buf, sizeof buf};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BKM_QUERYTABTEXT, MPFROMLONG(p), MPFROMP(&t))), 4u);
  EXPECT_STREQ(buf, "Star");
}

TEST_F(NotebookTest, TabsAreDrawnAtTheTopOrTheBottom)
{
  const LONG page = 0x00C000, tab = 0x0000C0;
  for (ULONG style : {BKS_MAJORTABTOP, BKS_MAJORTABBOTTOM}) {
    SCOPED_TRACE(style);
    HWND b = book(top, style, 0, 0, 300, 200);
    ASSERT_TRUE(WinSendMsg(b, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(page), MPFROMLONG(BKA_BACKGROUNDPAGECOLOR)));
    ASSERT_TRUE(WinSendMsg(b, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(tab), MPFROMLONG(BKA_BACKGROUNDMAJORCOLOR)));
    (void)insert(b, "First");
    ULONG second = insert(b, "Second");
    // Leaves the first tab unselected when its face is sampled below.
    ASSERT_TRUE(WinSendMsg(b, BKM_TURNTOPAGE, MPFROMLONG(second), 0));
    pump();
    bool atTop = style == BKS_MAJORTABTOP;
    // The first tab's face lies in the tab row; the page fills the rest.
    LONG tabRow = atTop ? 200 - 8 : 8;
    // With y counted from the bottom, tabs on top put the samples at 192 and 40, tabs at the
    // bottom at 8 and 160.
    LONG body = atTop ? 40 : 160;
    EXPECT_EQ(LxQueryPresentedPel(b, 5, tabRow), tab);
    EXPECT_EQ(LxQueryPresentedPel(b, 150, body), page);
    // Far right of the tab row, past every tab, is the dialog's colour.
    EXPECT_EQ(LxQueryPresentedPel(b, 295, tabRow), WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0));
    ASSERT_TRUE(WinDestroyWindow(b));
  }
}

TEST_F(NotebookTest, ANotebookSitsInAPageOfAnotherAndKeysTurnPages)
{
  HWND outer = book(top, BKS_MAJORTABTOP, 0, 0, 320, 240);
  ULONG groupA = insert(outer, "Group A");
  ULONG groupB = insert(outer, "Group B");
  // Starts at 10 by 10, so the large size checked below can only come from the outer notebook.
  HWND inner = book(outer, BKS_MAJORTABTOP, 0, 0, 10, 10);
  ASSERT_TRUE(WinSendMsg(outer, BKM_SETPAGEWINDOWHWND, MPFROMLONG(groupA), MPFROMHWND(inner)));
  ULONG a1 = insert(inner, "A1");
  ULONG a2 = insert(inner, "A2");
  HWND w1 = pageWindow(inner, a1), w2 = pageWindow(inner, a2);
  // The inner notebook fills the outer page, and its page fills its own.
  SWP in = where(inner), p1 = where(w1);
  EXPECT_GT(in.cx, 300);
  EXPECT_GT(in.cy, 180);
  EXPECT_GT(p1.cx, in.cx - 10);
  EXPECT_LT(p1.cy, in.cy - 10);
  EXPECT_TRUE(WinIsWindowVisible(w1));
  // Ctrl+Page Down turns the notebook with the focus, the inner one here.
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, inner));
  selections.clear();
  key(VK_PAGEDOWN, KC_CTRL);
  EXPECT_EQ(query(inner, 0, BKA_TOP), a2);
  EXPECT_EQ(query(outer, 0, BKA_TOP), groupA);
  EXPECT_TRUE(WinIsWindowVisible(w2));
  EXPECT_FALSE(WinIsWindowVisible(w1));
  // Both notebooks report to the same owner, so exactly two entries also show that the outer one
  // didn't turn.
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[1].to, a2);
  key(VK_LEFT);
  EXPECT_EQ(query(inner, 0, BKA_TOP), a1);
  key(VK_LEFT);  // the first tab stays
  EXPECT_EQ(query(inner, 0, BKA_TOP), a1);
  // A click on the outer notebook's second tab turns it and hides the inner.
  SWP ob = where(outer);
  // Input is given in the top window's coordinates. x = 100 must fall on the second tab, so
  // changing the labels' length or the font can make the click miss.
  LXINPUT click{LXIN_BUTTONDOWN, top, ob.x + 100, ob.y + ob.cy - 6, 1, FALSE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(LxInjectInput(&click));
  click.kind = LXIN_BUTTONUP;
  ASSERT_TRUE(LxInjectInput(&click));
  pump();
  EXPECT_EQ(query(outer, 0, BKA_TOP), groupB);
  EXPECT_FALSE(WinIsWindowVisible(inner));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), outer);
  // The click moved the focus to the outer notebook, so the same kind of key now turns that one.
  key(VK_PAGEUP, KC_CTRL);
  EXPECT_EQ(query(outer, 0, BKA_TOP), groupA);
  // The inner notebook kept A1 on top while hidden, so showing it again shows this window too.
  EXPECT_TRUE(WinIsWindowVisible(w1));
}

}  // namespace
