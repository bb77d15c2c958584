/*
 * Checks the clipboard calls by giving text as a CF_TEXT pointer item and reading it back. The put
 * and get helpers each make one whole opening, from open to close, so a test can call them in
 * turn; a test that looks inside an opening makes the calls itself. The last test opens from a
 * second thread to show that the open waits there until the first thread closes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/PmFixture.h"

using namespace support;

namespace {

class ClipboardTest : public PmTest
{
protected:
  bool put(const std::string& text)
  {
    if (!WinOpenClipbrd(hab))
      return false;
    BOOL ok = WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text.c_str()), CF_TEXT, CFI_POINTER);
    // The close comes first in the condition, so a refused set still leaves the clipboard closed
    // for the next open.
    return WinCloseClipbrd(hab) && ok;
  }

  // The text on the clipboard, or "<none>".
  std::string get()
  {
    if (!WinOpenClipbrd(hab))
      return "<not open>";
    uintptr_t p = WinQueryClipbrdData(hab, CF_TEXT);
    // Copied into a string before the close, so the pointer is not used once the clipboard is
    // closed.
    std::string r = p != 0 ? std::string(reinterpret_cast<const char*>(p)) : "<none>";
    EXPECT_TRUE(WinCloseClipbrd(hab));
    return r;
  }
};

TEST_F(ClipboardTest, TextComesBackAsItWasGiven)
{
  // Line ends and UTF-8 bytes pass unchanged; the empty text is a text.
  for (const std::string t : {"a\r\nb", "\xC3\xA4pfel", "", "x\ny"}) {
    std::string copy = t;
    ASSERT_TRUE(put(copy));
    copy.assign(copy.size(), '#');  // the clipboard keeps its own copy
    EXPECT_EQ(get(), t);
  }
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenOnThisThread)
{
  const char* text = "abc";
  // With nothing open, the set and the close report FALSE and the query gives 0.
  EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text), CF_TEXT, CFI_POINTER));
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
  EXPECT_FALSE(WinCloseClipbrd(hab));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  // Only text, and only as a pointer item.
  EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text), 2, CFI_POINTER));
  EXPECT_FALSE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text), CF_TEXT, CFI_HANDLE));
  EXPECT_TRUE(WinCloseClipbrd(hab));
}

TEST_F(ClipboardTest, EmptyingRemovesTheText)
{
  ASSERT_TRUE(put("keep"));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  // Inside the opening the emptied state shows at once.
  ASSERT_TRUE(WinEmptyClipbrd(hab));
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
  ASSERT_TRUE(WinCloseClipbrd(hab));
  std::string after = get();
  // Either outcome passes: no text at all, or a text of length zero.
  EXPECT_TRUE(after == "<none>" || after.empty()) << after;
}

TEST_F(ClipboardTest, AnotherThreadWaitsUntilTheClipboardIsClosed)
{
  ASSERT_TRUE(put("first"));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  // Atomic because this thread reads it while the other runs; seen is a plain string, read only
  // after the join.
  std::atomic<bool> opened{false};
  std::string seen;
  std::thread other([&] {
    HAB h = WinInitialize(0);
    EXPECT_TRUE(WinOpenClipbrd(h));
    opened = true;
    uintptr_t p = WinQueryClipbrdData(h, CF_TEXT);
    seen = p != 0 ? reinterpret_cast<const char*>(p) : "<none>";
    EXPECT_TRUE(WinCloseClipbrd(h));
    EXPECT_TRUE(WinTerminate(h));
  });
  // Gives the other thread time to reach its open. If it starts late, opened is still false, so a
  // slow machine cannot fail the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(opened.load());
  const char* text = "second";
  // Set while the other thread waits, so it must find "second" and not "first".
  EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<uintptr_t>(text), CF_TEXT, CFI_POINTER));
  EXPECT_TRUE(WinCloseClipbrd(hab));
  other.join();
  EXPECT_TRUE(opened.load());
  EXPECT_EQ(seen, "second");
}

}  // namespace
