/*
 * Plays keys into WinFontDlg and checks the FONTDLG record it gives back after a choice, after no
 * change and after a cancel. fontRecord builds the starting record, and the tests add steps before
 * the modal call, since nothing can be queued while it blocks. The family name comes back through
 * a buffer of the test's own, beside the face name inside the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "DialogScript.h"

using namespace support;

namespace {

using FontDialogTest = DialogScriptTest;

// The record keeps the family pointer, so the caller's buffer must outlive it and hold the 32
// bytes stated in usFamilyBufLen.
FONTDLG fontRecord(const char* face, int points, USHORT selection, ULONG more, char* family)
{
  FONTDLG fd{};
  fd.cbSize = sizeof fd;
  fd.pszTitle = const_cast<char*>("Font");
  fd.pszPreview = const_cast<char*>("Tarvo");
  fd.pszFamilyname = family;
  fd.usFamilyBufLen = 32;
  fd.clrFore = CLR_BLACK;
  fd.clrBack = CLR_WHITE;
  fd.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS | more;
  fd.fAttrs.usRecordLength = sizeof(FATTRS);
  // The record starts zeroed, so copying at most FACESIZE - 1 characters leaves a terminator even
  // after a name that is cut.
  std::strncpy(fd.fAttrs.szFacename, face, FACESIZE - 1);
  fd.fAttrs.fsSelection = selection;
  // Point sizes are 16.16 fixed point: 9 points become 9 << 16, or 589824.
  fd.fxPointSize = FIXED(points) << 16;
  return fd;
}

TEST_F(FontDialogTest, ReturnsTheFamilySizeAndBoldChosenByKeys)
{
  char family[32] = {};
  FONTDLG fd = fontRecord("WarpSans", 9, 0, FNTS_FIXEDWIDTHONLY, family);
  std::vector<std::string> listed;
  then([&](HWND dlg) {
    HWND families = WinWindowFromID(dlg, 101);
    LONG n = LONG(LONGFROMMR(WinSendMsg(families, LM_QUERYITEMCOUNT, 0, 0)));
    for (LONG i = 0; i < n; i++)
      listed.push_back(item(families, i));
  });
  keys({VK_DOWN, VK_TAB, VK_DOWN, VK_TAB, VK_SPACE, VK_NEWLINE});  // next family, 9 to 10, Bold, OK
  ASSERT_NE(WinFontDlg(HWND_DESKTOP, owner, &fd), 0u);
  // Without this, the last check would pass for a dialog that was never seen, as a null handle is
  // no window either.
  ASSERT_NE(seenDialog, 0u);
  EXPECT_EQ(fd.lReturn, DID_OK);
  // The program's own face leads the list; only monospaced families follow.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0], "WarpSans");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "DejaVu Sans Mono"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "DejaVu Sans"), listed.end());
  // One step down from entry 0 selects entry 1, and Bold is part of the returned face name.
  EXPECT_EQ(std::string(fd.fAttrs.szFacename), listed[1] + " Bold");
  EXPECT_EQ(std::string(family), listed[1] + " Bold");
  EXPECT_EQ(fd.fxPointSize, FIXED(10) << 16);
  EXPECT_EQ(fd.fAttrs.fsSelection, FATTR_SEL_BOLD);
  EXPECT_EQ(fd.flStyle, ULONG(FATTR_SEL_BOLD));
  // The dialog is gone and the owner takes input again.
  EXPECT_TRUE(WinIsWindowEnabled(owner));
  EXPECT_FALSE(WinIsWindow(hab, seenDialog));
}

TEST_F(FontDialogTest, GivesAnUnchangedFaceBackAsItCame)
{
  // OK at once, and OK after changes that Reset undid.
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset);
    char family[32] = {};
    FONTDLG fd = fontRecord("WarpSans Bold", 9, FATTR_SEL_BOLD, 0, family);
    if (reset) {
      keys({VK_DOWN, VK_TAB, VK_TAB, VK_SPACE});  // another family, Bold off
      // Sends the Reset button's command straight to the dialog, so the script need not tab to the
      // button.
      then([](HWND dlg) { (void)WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(109), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0)); });
    }
    keys({VK_ENTER});
    nextStep = 0;
    ASSERT_NE(WinFontDlg(HWND_DESKTOP, owner, &fd), 0u);
    EXPECT_EQ(nextStep, steps.size());
    steps.clear();
    nextStep = 0;
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_EQ(std::string(fd.fAttrs.szFacename), "WarpSans Bold");
    EXPECT_EQ(std::string(family), "WarpSans Bold");
    EXPECT_EQ(fd.fxPointSize, FIXED(9) << 16);
    EXPECT_EQ(fd.fAttrs.fsSelection, FATTR_SEL_BOLD);
  }
}

TEST_F(FontDialogTest, CancelLeavesTheRecordAsItWas)
{
  char family[32] = "keep";
  FONTDLG fd = fontRecord("WarpSans", 9, 0, 0, family);
  // The copy shares the family pointer, so comparing the records cannot reveal a change in the
  // buffer; the text is checked separately.
  FONTDLG before = fd;
  keys({VK_DOWN, VK_TAB, VK_DOWN, VK_ESC});
  ASSERT_NE(WinFontDlg(HWND_DESKTOP, owner, &fd), 0u);
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
  // lReturn is the one field a cancel may change, so it is put back before the bytes are compared.
  fd.lReturn = before.lReturn;
  EXPECT_EQ(std::memcmp(&fd, &before, sizeof fd), 0);
  EXPECT_STREQ(family, "keep");
}

}  // namespace
