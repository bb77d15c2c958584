// A user at the keyboard who plays a script into the standard dialogs,
// headless: the steps go in through the display's input entry while the
// dialog runs.
#ifndef TESTS_SUPPORT_DIALOGUSER_H
#define TESTS_SUPPORT_DIALOGUSER_H

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "os2.h"
#include "os2/lxtest.h"

namespace support {

// While the dialog runs, its owner's timer plays one step of the script at
// each tick. A timer ticks only when the queue is otherwise empty, so every
// key is handled before the next is typed, and each goes to the window that
// has the focus by then.
inline std::vector<std::function<void(HWND dlg)>> steps;
inline size_t nextStep = 0;
inline HWND seenDialog = 0;
constexpr ULONG ScriptTimer = 7;

inline MRESULT UserProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == WM_TIMER && SHORT1FROMMP(mp1) == ScriptTimer) {
    HWND dlg = WinQueryActiveWindow(HWND_DESKTOP);
    if (dlg == hwnd)
      return 0;  // not up yet
    seenDialog = dlg;
    if (nextStep < steps.size())
      steps[nextStep++](dlg);
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The window whose timer plays the script; it may own the dialog itself.
class DialogUser
{
public:
  HWND window = 0;

  void start(HAB hab)
  {
    ASSERT_TRUE(WinRegisterClass(hab, "DialogUser", UserProc, 0, 0));
    window = WinCreateWindow(HWND_DESKTOP, "DialogUser", "", WS_VISIBLE, 100, 100, 500, 400, 0, HWND_TOP, 1, nullptr,
                             nullptr);
    ASSERT_NE(window, 0u);
    seenDialog = 0;
    steps.clear();
    nextStep = 0;
    ASSERT_NE(WinStartTimer(hab, window, ScriptTimer, 10), 0u);
  }

  void stop(HAB hab)
  {
    (void)WinStopTimer(hab, window, ScriptTimer);
    EXPECT_EQ(nextStep, steps.size());  // the dialog ran the whole script
    steps.clear();
    EXPECT_TRUE(WinDestroyWindow(window));
  }
};

// Steps for the dialog that runs next.
inline void then(std::function<void(HWND)> step)
{
  steps.push_back(std::move(step));
}

inline void key(HWND dlg, ULONG vk, ULONG codePoint = 0, ULONG flags = 0)
{
  LXINPUT in{LXIN_KEY, dlg, 0, 0, 0, FALSE, flags, vk, 0, codePoint, 0};
  ASSERT_TRUE(LxInjectInput(&in));
  in.keyFlags |= KC_KEYUP;
  ASSERT_TRUE(LxInjectInput(&in));
}

inline void keys(std::initializer_list<ULONG> vks, ULONG flags = 0)
{
  for (ULONG vk : vks)
    then([vk, flags](HWND dlg) { key(dlg, vk, 0, flags); });
}

inline void type(const std::u32string& text)
{
  for (char32_t c : text)
    then([c](HWND dlg) { key(dlg, 0, c); });
}

inline std::string item(HWND list, LONG i)
{
  char buf[256] = {};
  (void)WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
  return buf;
}

}  // namespace support

#endif
