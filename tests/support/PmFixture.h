// A message queue on the test's thread, the headless display, and a
// recorder of the messages windows receive.
#ifndef TESTS_SUPPORT_PMFIXTURE_H
#define TESTS_SUPPORT_PMFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "os2.h"

namespace support {

// Lets tests check which messages windows receive and in what order. SetUp starts the library, a
// queue and the "Recorder" class; make creates named windows of that class, RecordingProc turns
// their messages into text lines, pump dispatches what is queued, and taken hands the lines over
// and empties the list. The lines, names and colours are globals shared by the procedure and the
// fixtures, so each access here holds recordLock.
inline std::mutex recordLock;
inline std::vector<std::string> records;
inline std::map<HWND, std::string> names;
inline std::map<HWND, LONG> paintColors;  // what WM_PAINT fills with, if set

inline std::string messageName(ULONG msg)
{
  static const std::map<ULONG, const char*> known = {{WM_CREATE, "CREATE"},
                                                     {WM_DESTROY, "DESTROY"},
                                                     {WM_SHOW, "SHOW"},
                                                     {WM_MOVE, "MOVE"},
                                                     {WM_SIZE, "SIZE"},
                                                     {WM_ADJUSTWINDOWPOS, "ADJUSTWINDOWPOS"},
                                                     {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"},
                                                     {WM_ACTIVATE, "ACTIVATE"},
                                                     {WM_SETFOCUS, "SETFOCUS"},
                                                     {WM_FOCUSCHANGE, "FOCUSCHANGE"},
                                                     {WM_PAINT, "PAINT"},
                                                     {WM_TIMER, "TIMER"},
                                                     {WM_CHAR, "CHAR"},
                                                     {WM_BUTTON1DOWN, "BUTTON1DOWN"},
                                                     {WM_BUTTON1UP, "BUTTON1UP"},
                                                     {WM_BUTTON1CLICK, "BUTTON1CLICK"},
                                                     {WM_ENABLE, "ENABLE"},
                                                     {WM_PRESPARAMCHANGED, "PRESPARAMCHANGED"},
                                                     {WM_BUTTON1DBLCLK, "BUTTON1DBLCLK"},
                                                     {WM_BUTTON2DOWN, "BUTTON2DOWN"},
                                                     {WM_BUTTON2UP, "BUTTON2UP"},
                                                     {WM_BUTTON2CLICK, "BUTTON2CLICK"},
                                                     {WM_BUTTON2DBLCLK, "BUTTON2DBLCLK"},
                                                     {WM_BEGINDRAG, "BEGINDRAG"},
                                                     {WM_ENDDRAG, "ENDDRAG"},
                                                     {WM_CONTEXTMENU, "CONTEXTMENU"},
                                                     {WM_CONTROLPOINTER, "CONTROLPOINTER"}};
  auto it = known.find(msg);
  return it != known.end() ? it->second : "0x" + std::to_string(msg);
}

// Records focus and activation messages with their flag, others by name.
inline MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // These three kinds are only left out of the record; they still reach WinDefWindowProc below.
  if (msg != WM_MOUSEMOVE && msg != WM_QUERYWINDOWPARAMS && msg != WM_SETWINDOWPARAMS) {
    // The lock covers the record alone. It is not recursive, so holding it across a Win call that
    // sends a message back to this procedure would deadlock.
    std::lock_guard<std::mutex> g(recordLock);
    std::string r = (names.count(hwnd) != 0 ? names[hwnd] : std::string("?")) + ":" + messageName(msg);
    // The flag sits in mp2 for WM_SETFOCUS but in mp1 for the other two. A window named "C" that
    // gains the focus gives "C:SETFOCUS(1)".
    if (msg == WM_SETFOCUS || msg == WM_ACTIVATE || msg == WM_SHOW)
      r += SHORT1FROMMP(msg == WM_SETFOCUS ? mp2 : mp1) ? "(1)" : "(0)";
    if (msg == WM_FOCUSCHANGE)
      r += SHORT1FROMMP(mp2) ? "(1)" : "(0)";
    records.push_back(r);
  }
  if (msg == WM_PAINT) {
    // Stays -1 when the test set no colour, and the fill is then skipped; 0 is black and does get
    // painted.
    LONG color = -1;
    {
      std::lock_guard<std::mutex> g(recordLock);
      if (paintColors.count(hwnd) != 0)
        color = paintColors[hwnd];
    }
    RECTL r;
    // Needed even when nothing is filled: it validates the update region, without which WM_PAINT
    // would keep coming and pump would not end.
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &r);
    if (hps != NULLHANDLE && color >= 0) {
      (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
      RECTL all;
      (void)WinQueryWindowRect(hwnd, &all);
      (void)WinFillRect(hps, &all, color);
    }
    if (hps != NULLHANDLE)
      (void)WinEndPaint(hps);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PmTest : public ::testing::Test
{
protected:
  HAB hab = 0;
  HMQ hmq = 0;

  void SetUp() override
  {
    ::setenv("OS2_DISPLAY", "headless", 1);
    ::setenv("OS2_FONT_SANS", "DejaVu Sans", 1);
    ::setenv("OS2_FONT_MONOSPACE", "DejaVu Sans Mono", 1);
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 64);
    ASSERT_NE(hmq, 0u);
    // CS_MOVENOTIFY is what makes the windows get WM_MOVE; the last argument reserves 8 bytes of
    // window data.
    ASSERT_TRUE(WinRegisterClass(hab, "Recorder", RecordingProc, CS_MOVENOTIFY, 8));
    // TearDown leaves the records alone, so lines from an earlier test in the same process are
    // dropped here.
    clear();
  }

  void TearDown() override
  {
    EXPECT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_TRUE(WinTerminate(hab));
    // Taken only after the calls above, since tearing down may still send messages to
    // RecordingProc, which needs the lock.
    std::lock_guard<std::mutex> g(recordLock);
    names.clear();
    paintColors.clear();
  }

  static void clear()
  {
    std::lock_guard<std::mutex> g(recordLock);
    records.clear();
  }

  // Copies and clears under one lock, so a line recorded by another thread falls into this batch
  // or the next and is not lost.
  static std::vector<std::string> taken()
  {
    std::lock_guard<std::mutex> g(recordLock);
    std::vector<std::string> r = records;
    records.clear();
    return r;
  }

  // The window is created without the lock because creation sends messages to RecordingProc. The
  // name is entered afterwards, so those early messages are recorded under "?", as in "?:CREATE".
  // A failed creation fails the test but does not stop it, and 0 is returned.
  HWND make(const char* name, HWND parent, ULONG style, LONG x, LONG y, LONG cx, LONG cy, HWND behind = HWND_TOP)
  {
    HWND h = WinCreateWindow(parent, "Recorder", "", style, x, y, cx, cy, NULLHANDLE, behind, 0, nullptr, nullptr);
    EXPECT_NE(h, 0u);
    std::lock_guard<std::mutex> g(recordLock);
    names[h] = name;
    return h;
  }

  // Handles everything queued, paints included, and presents the result.
  void pump()
  {
    QMSG q;
    // Messages that handlers post during dispatch are picked up too; the loop ends when the queue
    // has nothing left.
    while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
      (void)WinDispatchMsg(hab, &q);
  }
};

// A visible top window "T" with a child "C" that has the focus, the queue
// handled and the record cleared: where a test of the input starts.
class PmInputTest : public PmTest
{
protected:
  HWND top = 0;
  HWND c = 0;
  std::vector<QMSG> got;

  void SetUp() override
  {
    PmTest::SetUp();
    // T spans 0 to 100 both ways and C, placed relative to T, spans 20 to 80, so the point (50,
    // 50) lies in C and (10, 10) in T alone.
    top = make("T", HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    c = make("C", top, WS_VISIBLE, 20, 20, 60, 60);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, c));
    // Pumping must come before clearing, or the lines of creation, focus and first paint would
    // show up in the test's own record.
    pump();
    clear();
  }

  void TearDown() override
  {
    // Takes the child C with it, and must come before the base TearDown destroys the queue that
    // serves both windows.
    EXPECT_TRUE(WinDestroyWindow(top));
    PmTest::TearDown();
  }
};

}  // namespace support

#endif
