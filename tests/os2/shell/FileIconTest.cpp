// File icons from the installed icon theme: one picture per kind of file,
// drawn at both sizes, and none for a path that does not exist.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/PmFixture.h"
#include "support/TempDir.h"
#include "os2/lxtest.h"

namespace {

// Draws icons into a white 64 by 64 window and reads the pels back, so pictures are compared by
// what reaches the screen and not by handle.
class FileIconTest : public support::PmTest
{
protected:
  support::TempDir temp{"fileicon"};
  // Initialised from temp, so it must stay declared after it.
  std::string dir = temp.path();
  HWND canvas = 0;

  void SetUp() override
  {
    PmTest::SetUp();
    ASSERT_TRUE(temp.valid());
    canvas = make("canvas", HWND_DESKTOP, WS_VISIBLE, 0, 0, 64, 64);
    support::paintColors[canvas] = 0xFFFFFF;
    pump();
  }

  void TearDown() override
  {
    (void)WinDestroyWindow(canvas);
    PmTest::TearDown();
  }

  std::string os2Path(const std::string& native)
  {
    char buf[1024];
    EXPECT_EQ(LxFromNativePath(native.c_str(), buf, sizeof buf), 0u);
    return buf;
  }

  // The pels an icon draws at one size over a white window.
  std::vector<LONG> picture(HPOINTER icon, ULONG fs)
  {
    HPS hps = WinGetPS(canvas);
    RECTL all{0, 0, 64, 64};
    (void)GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    (void)WinFillRect(hps, &all, 0xFFFFFF);
    EXPECT_TRUE(WinDrawPointer(hps, 0, 0, icon, fs));
    (void)WinReleasePS(hps);
    // The pels are read from the presented window, so the drawing has to be pumped through first.
    pump();
    std::vector<LONG> pels;
    // Reads 40 by 40 pels row by row, so the pel at (x, y) lands at index y * 40 + x; (3, 2) is
    // entry 83.
    for (LONG y = 0; y < 40; y++)
      for (LONG x = 0; x < 40; x++)
        pels.push_back(LxQueryPresentedPel(canvas, x, y));
    return pels;
  }
};

TEST_F(FileIconTest, EachKindOfFileHasItsOwnPicture)
{
  std::string sub = dir + "/folder";
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  ASSERT_TRUE(support::WriteFile(dir + "/notes.txt", "plain words\n"));
  ASSERT_TRUE(support::WriteFile(dir + "/run.sh", "#!/bin/sh\necho hi\n"));
  // The execute permission sets the script apart from a plain text file.
  ASSERT_EQ(::chmod((dir + "/run.sh").c_str(), 0700), 0);
  // The 4 signature bytes and 18 zeros form the 22-byte end record of a ZIP file, which alone is a
  // valid empty archive.
  ASSERT_TRUE(support::WriteFile(dir + "/pack.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0')));
  // A real PNG is written from the canvas, so the content agrees with the name.
  ASSERT_TRUE(LxWriteWindowPng(canvas, (dir + "/shot.png").c_str()));

  const char* names[] = {"folder", "notes.txt", "shot.png", "run.sh", "pack.zip"};
  std::vector<std::vector<LONG>> pictures;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    HPOINTER icon = WinLoadFileIcon(os2Path(dir + "/" + name).c_str(), FALSE);
    ASSERT_NE(icon, NULLHANDLE);
    pictures.push_back(picture(icon, DP_NORMAL));
    // The small size stays within its half of the normal one.
    std::vector<LONG> mini = picture(icon, DP_MINI);
    // A pel counts as drawn when it is no longer white. The small icon must leave some inside the
    // 16 by 16 corner at the origin and none elsewhere in the area read.
    bool inside = false, outside = false;
    for (LONG y = 0; y < 40; y++)
      for (LONG x = 0; x < 40; x++) {
        bool drawn = mini[size_t(y * 40 + x)] != 0xFFFFFF;
        (x < 16 && y < 16 ? inside : outside) |= drawn;
      }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    EXPECT_TRUE(WinFreeFileIcon(icon));
    // The first free ended the handle, so a second one is refused.
    EXPECT_FALSE(WinFreeFileIcon(icon));
  }
  // Compares each pair once, 10 for the five files, so two kinds that share a picture are named in
  // the failure.
  for (size_t i = 0; i < pictures.size(); i++)
    for (size_t j = i + 1; j < pictures.size(); j++)
      EXPECT_NE(pictures[i], pictures[j]) << names[i] << " and " << names[j];
}

TEST_F(FileIconTest, CachedPicturesStillGiveEachCallerItsOwnIcon)
{
  ASSERT_TRUE(support::WriteFile(dir + "/a.txt", "a\n"));
  HPOINTER first = WinLoadFileIcon(os2Path(dir + "/a.txt").c_str(), FALSE);
  HPOINTER second = WinLoadFileIcon(os2Path(dir + "/a.txt").c_str(), FALSE);
  ASSERT_NE(first, NULLHANDLE);
  ASSERT_NE(second, NULLHANDLE);
  EXPECT_NE(first, second);
  // Taken while both icons exist, to show below that destroying the first leaves the second's
  // picture as it was.
  std::vector<LONG> before = picture(second, DP_NORMAL);
  EXPECT_TRUE(WinDestroyPointer(first));
  EXPECT_EQ(picture(second, DP_NORMAL), before);
  EXPECT_TRUE(WinFreeFileIcon(second));
}

TEST_F(FileIconTest, MissingPathHasNoIcon)
{
  EXPECT_EQ(WinLoadFileIcon(os2Path(dir + "/not there").c_str(), FALSE), NULLHANDLE);
  // A null path gives no icon either, just like a path that is not there.
  EXPECT_EQ(WinLoadFileIcon(nullptr, FALSE), NULLHANDLE);
}

}  // namespace
