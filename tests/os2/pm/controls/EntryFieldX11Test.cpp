// An entry field's cut and paste reach the X CLIPBOARD selection: what it
// cuts, xclip pastes, and what xclip copies, it pastes, whole characters
// and one line only.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "support/X11Scenario.h"
#include "os2.h"
#include "os2/lxtest.h"

namespace {

constexpr const char* scenarioVariable = "OS2_X11_ENTRYFIELD_SCENARIO";

std::string textOf(HWND h)
{
  char buf[256];
  (void)WinQueryWindowText(h, sizeof buf, buf);
  return buf;
}

TEST(EntryFieldX11Test, CutAndPasteGoThroughTheClipboardSelection)
{
  if (!xvfb::inScenario(scenarioVariable))
    return xvfb::runScenario(scenarioVariable, "EntryFieldX11Test.CutAndPasteGoThroughTheClipboardSelection",
                             {"xclip", "xdotool"});
  HAB hab = WinInitialize(0);
  ASSERT_NE(hab, 0u);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  ASSERT_NE(hmq, 0u);
  ASSERT_STREQ(LxQueryDisplayName(), "x11");
  ASSERT_TRUE(WinRegisterClass(hab, "Owner", WinDefWindowProc, 0, 0));
  HWND top = WinCreateWindow(HWND_DESKTOP, "Owner", "Entry", WS_VISIBLE, 0, 0, 300, 60, NULLHANDLE, HWND_TOP, 1,
                             nullptr, nullptr);
  ASSERT_NE(top, 0u);
  // a, Ж (two bytes), 中 (three), 😀 (four), b.
  HWND e = WinCreateWindow(top, WC_ENTRYFIELD,
                           "a\xD0\x96\xE4\xB8\xAD\xF0\x9F\x98\x80"
                           "b",
                           WS_VISIBLE | ES_MARGIN | ES_AUTOSCROLL, 10, 10, 200, 24, top, HWND_TOP, 2, nullptr, nullptr);
  ASSERT_NE(e, 0u);
  xvfb::pumpMessages(hab, 100);

  // A selection that ends inside 😀 stops before it.
  (void)WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(1, 7), 0);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(e, EM_CUT, 0, 0)));
  EXPECT_EQ(textOf(e), "a\xF0\x9F\x98\x80"
                       "b");
  xvfb::Child paste;
  ASSERT_TRUE(paste.start({"xclip", "-o", "-selection", "clipboard"}, false, true));
  EXPECT_EQ(xvfb::runPumping(hab, paste), 0);
  EXPECT_EQ(paste.output, "\xD0\x96\xE4\xB8\xAD");

  // Copied by xclip, pasted in the field: the first line only.
  ::Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
  Window ours = XGetSelectionOwner(peer, clipboard);
  std::string theirs = "\xD0\xBF\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80\nsecond line";
  xvfb::Child copy;
  ASSERT_TRUE(copy.start({"xclip", "-quiet", "-loops", "1", "-selection", "clipboard"}, true, false));
  ASSERT_EQ(::write(copy.in, theirs.data(), theirs.size()), ssize_t(theirs.size()));
  copy.closeInput();
  ASSERT_TRUE(xvfb::pumpUntil(hab, [&] {
    Window now = XGetSelectionOwner(peer, clipboard);
    return now != None && now != ours;
  }));
  (void)WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(1, 1), 0);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(e, EM_PASTE, 0, 0)));
  EXPECT_EQ(textOf(e), "a\xD0\xBF\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                       "b");
  EXPECT_EQ(xvfb::runPumping(hab, copy), 0);
  // The caret stands after what was pasted, between whole characters.
  MRESULT sel = WinSendMsg(e, EM_QUERYSEL, 0, 0);
  EXPECT_EQ(SHORT1FROMMR(sel), 1 + 6 + 1 + 4);
  EXPECT_EQ(SHORT2FROMMR(sel), 1 + 6 + 1 + 4);

  // Typed through the X server, characters beyond the first plane too, and
  // cut by the keys a user presses.
  // The characters get keys of their own first, as a user's keyboard layout
  // would give them: xdotool would otherwise lend a key for each and take
  // it back before the program has read the press.
  {
    int first = 0, last = 0;
    XDisplayKeycodes(peer, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(peer, KeyCode(first), last - first + 1, &perCode);
    ASSERT_NE(map, nullptr);
    std::vector<int> spare;
    for (int code = last; code >= first && spare.size() < 2; code--) {
      bool empty = true;
      for (int j = 0; j < perCode; j++)
        empty = empty && map[(code - first) * perCode + j] == NoSymbol;
      if (empty)
        spare.push_back(code);
    }
    XFree(map);
    ASSERT_EQ(spare.size(), 2u);
    KeySym zhe[] = {XStringToKeysym("Cyrillic_zhe")}, grin[] = {KeySym(0x1000000 + 0x1F600)};
    XChangeKeyboardMapping(peer, spare[0], 1, zhe, 1);
    XChangeKeyboardMapping(peer, spare[1], 1, grin, 1);
    XSync(peer, False);
  }
  ASSERT_TRUE(WinSetWindowText(e, ""));
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, e));
  xvfb::pumpMessages(hab, 300);
  ASSERT_EQ(xvfb::run({"xdotool", "type", "--delay", "30", "x\xD0\x96\xF0\x9F\x98\x80"}), 0);
  EXPECT_TRUE(xvfb::pumpUntil(hab, [&] { return textOf(e) == "x\xD0\x96\xF0\x9F\x98\x80"; })) << textOf(e);
  ASSERT_EQ(xvfb::run({"xdotool", "key", "shift+Left", "ctrl+x"}), 0);
  EXPECT_TRUE(xvfb::pumpUntil(hab, [&] { return textOf(e) == "x\xD0\x96"; })) << textOf(e);
  xvfb::Child cut;
  ASSERT_TRUE(cut.start({"xclip", "-o", "-selection", "clipboard"}, false, true));
  EXPECT_EQ(xvfb::runPumping(hab, cut), 0);
  EXPECT_EQ(cut.output, "\xF0\x9F\x98\x80");

  XCloseDisplay(peer);
  EXPECT_TRUE(WinDestroyWindow(top));
  EXPECT_TRUE(WinDestroyMsgQueue(hmq));
  EXPECT_TRUE(WinTerminate(hab));
}

}  // namespace
