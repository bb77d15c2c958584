// The standard font dialog (WinFontDlg): the installed families, sizes, the
// style check boxes and a preview, built of the layer's own controls.
//
// A face comes back as it went in unless the family or its bold or italic
// state changed, so that a name such as "9.WarpSans Bold" survives a dialog
// the user only looked at. A changed face is the family with " Bold" and
// " Italic" as the font mapping reads them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../cp/ascii.h"
#include "../../gpi/families.h"
#include "../pm.h"
#include "kit.h"
#include "os2/gpi.h"

namespace os2::pm::dialogs {

namespace {

// Lets the user pick a family, size and styles, and writes the choice to the caller's FONTDLG on
// OK. WinFontDlg reads the starting choice from the record, builds the window and runs it modally;
// its FontDialog reaches fontDialogProc through the QWL_USER word. Notifications change the
// current choice and refresh the preview, while the initial choice stays as it was for Reset and
// for the comparison in report. The lists must be filled before showChoice runs, because it
// selects by index.
enum : USHORT {
  IdFamily = 101,
  IdSize,
  IdBold,
  IdItalic,
  IdUnderscore,
  IdStrikeout,
  IdOutline,
  IdPreview,
  IdReset,
  IdHelp,
};

// Must stay ascending: WinFontDlg sorts its copy only when it has to add a size that is not here.
const int Sizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 48, 72};

struct Choice {
  std::string family;
  int points = 10;
  USHORT selection = 0;  // FATTR_SEL_*
};

// OK reports what now holds and does not ask the controls, so a handler that accepts a change has
// to update now.
struct FontDialog {
  FONTDLG* fd = nullptr;
  std::string face;  // as the program gave it
  Choice initial, now;
  std::vector<std::string> families;
  std::vector<int> sizes;
  HWND dlg = 0;
  bool ready = false;  // set once the controls show the initial choice
};

// The order is shared with styleNames in WinFontDlg, which pairs label i with entry i here, so the
// two must change together.
const std::pair<USHORT, USHORT> StyleBoxes[] = {{IdBold, FATTR_SEL_BOLD},
                                                {IdItalic, FATTR_SEL_ITALIC},
                                                {IdUnderscore, FATTR_SEL_UNDERSCORE},
                                                {IdStrikeout, FATTR_SEL_STRIKEOUT},
                                                {IdOutline, FATTR_SEL_OUTLINE}};

// Builds PM's size.face.style form: 12 points of Helv with bold and italic gives
// "12.Helv.Bold.Italic".
std::string pmName(const Choice& c)
{
  std::string n = std::to_string(c.points) + "." + c.family;
  if (c.selection & FATTR_SEL_BOLD)
    n += ".Bold";
  if (c.selection & FATTR_SEL_ITALIC)
    n += ".Italic";
  if (c.selection & FATTR_SEL_UNDERSCORE)
    n += ".Underscore";
  if (c.selection & FATTR_SEL_STRIKEOUT)
    n += ".Strikeout";
  return n;
}

void showPreview(FontDialog& d)
{
  HWND p = WinWindowFromID(d.dlg, IdPreview);
  std::string name = pmName(d.now);
  (void)WinSetPresParam(p, PP_FONTNAMESIZE, ULONG(name.size() + 1), const_cast<char*>(name.c_str()));
}

long indexOfFamily(const FontDialog& d, const std::string& family)
{
  for (size_t i = 0; i < d.families.size(); i++)
    if (EqualsIgnoringAsciiCase(d.families[i], family))
      return long(i);
  return -1;
}

// Shows a choice in the controls.
void showChoice(FontDialog& d, const Choice& c)
{
  // Selecting an item can send WM_CONTROL back while the controls are only half set. With ready
  // off the procedure drops such notifications, so they cannot overwrite now.
  d.ready = false;
  d.now = c;
  HWND families = WinWindowFromID(d.dlg, IdFamily);
  // A family that is not found falls back to the first row. The list is scrolled to three rows
  // above the selection: row 7 puts row 4 on top, row 2 puts row 0 there.
  long f = std::max<long>(0, indexOfFamily(d, c.family));
  (void)WinSendMsg(families, LM_SELECTITEM, MPFROMLONG(f), MPFROMLONG(TRUE));
  (void)WinSendMsg(families, LM_SETTOPINDEX, MPFROMLONG(std::max<long>(0, f - 3)), 0);
  HWND sizes = WinWindowFromID(d.dlg, IdSize);
  auto s = std::find(d.sizes.begin(), d.sizes.end(), c.points);
  long si = s != d.sizes.end() ? long(s - d.sizes.begin()) : 0;
  (void)WinSendMsg(sizes, LM_SELECTITEM, MPFROMLONG(si), MPFROMLONG(TRUE));
  (void)WinSendMsg(sizes, LM_SETTOPINDEX, MPFROMLONG(std::max<long>(0, si - 3)), 0);
  for (auto [id, bit] : StyleBoxes)
    (void)WinSendMsg(WinWindowFromID(d.dlg, id), BM_SETCHECK, MPFROMSHORT((c.selection & bit) != 0), 0);
  d.now = c;
  d.ready = true;
  showPreview(d);
}

std::string itemText(HWND list, long index)
{
  LONG n = LONG(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(index), 0)));
  if (n <= 0)
    return std::string();
  // Has one byte more than the text for the terminator, which the resize below cuts off again.
  std::string s(size_t(n) + 1, '\0');
  LONG got = LONG(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(index, n + 1), MPFROMP(s.data()))));
  s.resize(size_t(std::clamp<LONG>(got, 0, n)));
  return s;
}

void copyOut(char* dst, size_t room, const std::string& s)
{
  if (dst == nullptr || room == 0)
    return;
  // Keeps a byte for the terminator: with room for 32, a name of 40 characters is cut to 31.
  size_t n = std::min(room - 1, s.size());
  std::memcpy(dst, s.data(), n);
  dst[n] = '\0';
}

// Fills the record with the choice.
void report(FontDialog& d)
{
  FONTDLG& fd = *d.fd;
  // Underscore, strikeout and outline are left out, so changing only those keeps the given face;
  // they travel in fsSelection and flStyle.
  const USHORT faceBits = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;
  std::string face = d.face;
  if (!EqualsIgnoringAsciiCase(d.now.family, d.initial.family) ||
      (d.now.selection & faceBits) != (d.initial.selection & faceBits) || face.empty()) {
    face = d.now.family;
    if (d.now.selection & FATTR_SEL_BOLD)
      face += " Bold";
    if (d.now.selection & FATTR_SEL_ITALIC)
      face += " Italic";
  }
  copyOut(fd.fAttrs.szFacename, FACESIZE, face);
  // A zero usFamilyBufLen is read as FACESIZE, so a caller that leaves it zero must supply that
  // many bytes. copyOut skips a null buffer.
  copyOut(fd.pszFamilyname, fd.usFamilyBufLen != 0 ? fd.usFamilyBufLen : FACESIZE, face);
  fd.fAttrs.usRecordLength = sizeof(FATTRS);
  fd.fAttrs.fsSelection = d.now.selection;
  fd.flStyle = d.now.selection;
  // FIXED keeps whole points in its upper 16 bits and the nominal size counts tenths of a point:
  // 12 points give 0x000C0000 and 120.
  fd.fxPointSize = FIXED(d.now.points) << 16;
  fd.sNominalPointSize = SHORT(d.now.points * 10);
  fd.usWeight = (d.now.selection & FATTR_SEL_BOLD) ? 7 : 5;
  fd.usWidth = 5;
}

MRESULT fontDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // Null until WM_INITDLG has stored the pointer, so the cases that use it test it first.
  auto* d = static_cast<FontDialog*>(WinQueryWindowPtr(hwnd, QWL_USER));
  switch (msg) {
  case WM_INITDLG:
    (void)WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
    return MRFROMLONG(TRUE);
  case WM_CONTROL: {
    if (d == nullptr || !d->ready)
      return 0;
    USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    HWND from = WinWindowFromID(hwnd, id);
    // List boxes and buttons share notification values, LN_SELECT and BN_CLICKED among them, so
    // the id must tell which control spoke.
    if (code == LN_SELECT && (id == IdFamily || id == IdSize)) {
      // The reply is a 16-bit index; the SHORT cast turns the 0xFFFF of no selection into -1,
      // which the next test catches.
      long i = long(SHORT(LONGFROMMR(WinSendMsg(from, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0))));
      if (i < 0)
        return 0;
      if (id == IdFamily)
        d->now.family = itemText(from, i);
      else if (size_t(i) < d->sizes.size())
        d->now.points = d->sizes[size_t(i)];
      showPreview(*d);
    } else if (code == LN_ENTER) {
      (void)WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    } else if (code == BN_CLICKED) {
      for (auto [box, bit] : StyleBoxes)
        if (box == id) {
          // An auto check box toggles itself before it notifies, so the queried state is already
          // the new one.
          bool on = LONGFROMMR(WinSendMsg(from, BM_QUERYCHECK, 0, 0)) != 0;
          d->now.selection = USHORT(on ? (d->now.selection | bit) : (d->now.selection & ~bit));
          showPreview(*d);
        }
    }
    return 0;
  }
  case WM_COMMAND:
    if (d == nullptr)
      break;
    switch (SHORT1FROMMP(mp1)) {
    case DID_OK:
      report(*d);
      d->fd->lReturn = DID_OK;
      (void)WinDismissDlg(hwnd, DID_OK);
      return 0;
    case IdReset:
      showChoice(*d, d->initial);
      return 0;
    case IdHelp:
      (void)WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), WM_HELP, MPFROMSHORT(IdHelp),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
      return 0;
    // Any command without a case above, DID_CANCEL included, closes the dialog without calling
    // report, so a new button needs its own case.
    default:
      d->fd->lReturn = DID_CANCEL;
      (void)WinDismissDlg(hwnd, DID_CANCEL);
      return 0;
    }
  default:
    break;
  }
  return defaultDialogProc(hwnd, msg, mp1, mp2);
}

}  // namespace

}  // namespace os2::pm::dialogs

using namespace os2::pm::dialogs;

HWND WinFontDlg(HWND, HWND hwndOwner, PFONTDLG pfntd)
{
  if (pfntd == nullptr) {
    os2::pm::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  // The dialog procedure holds a pointer to this local, which stays valid because the window is
  // destroyed before this function returns.
  FontDialog d;
  d.fd = pfntd;
  FONTDLG& fd = *pfntd;
  // The face to start from, and its family and styles.
  if ((fd.fl & FNTS_INITFROMFATTRS) != 0)
    d.face.assign(fd.fAttrs.szFacename, strnlen(fd.fAttrs.szFacename, FACESIZE));
  else if (fd.pszFamilyname != nullptr)
    d.face.assign(fd.pszFamilyname, strnlen(fd.pszFamilyname, fd.usFamilyBufLen != 0 ? fd.usFamilyBufLen : FACESIZE));
  bool bold = false, italic = false;
  d.initial.family = os2::gpi::familyOfFace(d.face, bold, italic);
  USHORT bits = USHORT((fd.fl & FNTS_INITFROMFATTRS) != 0 ? fd.fAttrs.fsSelection : fd.flStyle);
  // Bits without a check box are dropped. A bold or italic found in the face name counts as set
  // even when the record's bits lack it.
  d.initial.selection = USHORT(
      (bits & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC | FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT | FATTR_SEL_OUTLINE)) |
      (bold ? FATTR_SEL_BOLD : 0) | (italic ? FATTR_SEL_ITALIC : 0));
  // Rounds 16.16 fixed point to whole points: 0x00098000, which is 9.5, becomes 10. Zero or a
  // negative size also gives 10.
  d.initial.points = fd.fxPointSize > 0 ? int((fd.fxPointSize + 0x8000) >> 16) : 10;
  d.initial.points = std::clamp(d.initial.points, 1, 999);
  d.families = os2::gpi::fontFamilies((fd.fl & FNTS_FIXEDWIDTHONLY) != 0);
  if (d.initial.family.empty())
    d.initial.family = d.families.empty() ? "WarpSans" : d.families.front();
  // A face the program names that fontconfig does not list is offered first.
  if (indexOfFamily(d, d.initial.family) < 0)
    d.families.insert(d.families.begin(), d.initial.family);
  d.sizes.assign(std::begin(Sizes), std::end(Sizes));
  // An unlisted size gets a row of its own so that it can be selected: 13 lands between 12 and 14.
  if (std::find(d.sizes.begin(), d.sizes.end(), d.initial.points) == d.sizes.end()) {
    d.sizes.push_back(d.initial.points);
    std::sort(d.sizes.begin(), d.sizes.end());
  }

  const LONG cx = 440, cy = 300;
  std::string title = fd.pszTitle != nullptr ? fd.pszTitle : "Font";
  HWND dlg = createDialog(hwndOwner, title, cx, cy, (fd.fl & FNTS_CENTER) != 0, fd.x, fd.y, fontDialogProc, &d);
  if (dlg == NULLHANDLE)
    return NULLHANDLE;
  d.dlg = dlg;
  (void)addText(dlg, "~Family", 0, 8, 274, 220, 18);
  HWND families = addControl(dlg, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 8, 96, 220, 176, IdFamily);
  (void)addText(dlg, "~Size", 0, 236, 274, 64, 18);
  HWND sizes = addControl(dlg, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 236, 96, 64, 176, IdSize);
  const char* styleNames[] = {"~Bold", "~Italic", "~Underscore", "S~trikeout", "~Outline"};
  HWND firstBox = NULLHANDLE;
  // Heights count from the bottom, so the boxes run down from 248 to 144. Only the first has
  // WS_GROUP, which makes the five one group.
  for (size_t i = 0; i < 5; i++) {
    HWND b = addControl(dlg, WC_BUTTON, styleNames[i], BS_AUTOCHECKBOX | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 312,
                        LONG(248 - 26 * i), 120, 22, StyleBoxes[i].first);
    if (i == 0)
      firstBox = b;
  }
  HWND preview =
      addText(dlg, fd.pszPreview != nullptr ? fd.pszPreview : "abcdABCD", TextPreview, 8, 44, 424, 44, IdPreview);
  // Equal colours, as in a zeroed record, get CLR_WHITE as the background.
  setPreviewColors(preview, fd.clrFore, fd.clrBack == fd.clrFore ? CLR_WHITE : fd.clrBack);
  LONG x = 8;
  // Each button moves x on by 96, so Help takes the place at 200 when there is no Reset.
  auto button = [&](const char* text, USHORT id, ULONG style) {
    (void)addControl(dlg, WC_BUTTON, text, BS_PUSHBUTTON | WS_TABSTOP | style, x, 8, 88, 28, id);
    x += 96;
  };
  button("OK", DID_OK, BS_DEFAULT | WS_GROUP);
  button("Cancel", DID_CANCEL, 0);
  if (fd.fl & FNTS_RESETBUTTON)
    button("~Reset", IdReset, 0);
  if (fd.fl & FNTS_HELPBUTTON)
    button("Help", IdHelp, BS_HELP);
  if (families == NULLHANDLE || sizes == NULLHANDLE || firstBox == NULLHANDLE || preview == NULLHANDLE) {
    (void)WinDestroyWindow(dlg);
    return NULLHANDLE;
  }
  // Appending at LIT_END keeps row i equal to entry i of the vector, here and for the sizes, where
  // fontDialogProc looks up points by row.
  for (const std::string& f : d.families)
    (void)WinSendMsg(families, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(f.c_str()));
  for (int s : d.sizes)
    (void)WinSendMsg(sizes, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(std::to_string(s).c_str()));
  showChoice(d, d.initial);
  // Cancel, the Esc key and closing the dialog leave the record as it was.
  fd.lReturn = DID_CANCEL;
  (void)runDialog(dlg, families);
  // runDialog has already destroyed the window, so the handle only tells that the dialog ran; the
  // outcome is in lReturn.
  return dlg;
}
