// The standard file dialog (WinFileDlg): drives, the directories and the
// files of the current directory that match the pattern, and the name entry,
// built of the layer's own controls. Directories are read through
// DosFindFirst, so the dialog shows what the program's own listings show.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../cp/ascii.h"
#include "../pm.h"
#include "kit.h"
#include "os2/dos.h"

namespace os2::pm::dialogs {

namespace {

// The OK and Cancel buttons use DID_OK and DID_CANCEL in the same dialog, so these ids must stay
// apart from them.
enum : USHORT {
  IdName = 201,
  IdDrives,
  IdDirectories,
  IdFiles,
  IdPath,
};

// Lives on WinFileDlg's stack while the dialog runs; the window reaches it through QWL_USER. dir
// ends in a backslash only at a drive's root, and filling mutes the notices the dialog's own list
// changes cause.
struct FileDialog {
  FILEDLG* fd = nullptr;
  HWND dlg = 0;
  std::string dir;  // "X:\" or "X:\a\b"
  std::string pattern = "*";
  std::vector<ULONG> drives;  // 1 = A:
  bool filling = false;
};

bool hasWildcard(const std::string& s)
{
  return s.find_first_of("*?") != std::string::npos;
}

std::string joinPath(const std::string& dir, const std::string& name)
{
  // A root already ends in a backslash: "C:\" and "A" give "C:\A", not a doubled separator.
  if (!dir.empty() && dir.back() == '\\')
    return dir + name;
  return dir + "\\" + name;
}

std::string parentOf(const std::string& dir)
{
  size_t cut = dir.find_last_of('\\');
  // "C:\A\B" has its last backslash at 4 and gives "C:\A". For "C:\A" it is at 2, and cutting
  // there would lose the root's backslash, so "C:\" is built instead.
  if (cut == std::string::npos || cut <= 2)
    return dir.substr(0, std::min<size_t>(dir.size(), 2)) + "\\";
  return dir.substr(0, cut);
}

bool isRoot(const std::string& dir)
{
  return dir.size() <= 3;
}

// The attributes of a path, or -1 when it is not there.
long attributesOf(const std::string& path)
{
  FILESTATUS3 st{};
  // Any failure counts as not there. The result is -1 because 0 is a valid set of attributes.
  if (DosQueryPathInfo(path.c_str(), FIL_STANDARD, &st, sizeof st) != NO_ERROR)
    return -1;
  return long(st.attrFile);
}

// The current directory of a drive (1 = A:) in full, or its root.
std::string currentDirOf(ULONG drive)
{
  std::string root = std::string(1, char('A' + drive - 1)) + ":\\";
  char buf[CCHMAXPATH] = {};
  ULONG n = sizeof buf;
  if (DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(buf), &n) != NO_ERROR)
    return root;
  // DosQueryCurrentDir gives the path without drive or leading backslash, and an empty one at the
  // root.
  return root + buf;
}

// A name typed or given, made a full path against the directory.
std::string fullPathOf(const FileDialog& d, std::string name)
{
  // From "C:\WORK", "a.txt" becomes "C:\WORK\a.txt" and "\b" becomes "C:\b". Dot steps are left
  // in, so callers pass the result through tidy.
  std::replace(name.begin(), name.end(), '/', '\\');
  if (name.size() >= 2 && name[1] == ':') {
    if (name.size() >= 3 && name[2] == '\\')
      return name;
    // Drive-relative: from that drive's current directory.
    ULONG drive = ULONG(AsciiUpper(name[0]) - 'A' + 1);
    return joinPath(currentDirOf(drive), name.substr(2));
  }
  if (!name.empty() && name[0] == '\\')
    return d.dir.substr(0, 2) + name;
  return joinPath(d.dir, name);
}

// Removes "." and ".." steps; ".." never climbs above the drive's root.
std::string tidy(const std::string& path)
{
  // Expects a full path, whose first three characters are kept unread as the root.
  if (path.size() < 3)
    return path;
  std::string root = path.substr(0, 3);
  std::vector<std::string> parts;
  size_t at = 3;
  // Empty parts drop out, which removes doubled and trailing backslashes: "C:\A\..\B\.\C\" becomes
  // "C:\B\C".
  while (at <= path.size()) {
    size_t next = path.find('\\', at);
    if (next == std::string::npos)
      next = path.size();
    std::string part = path.substr(at, next - at);
    if (part == "..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = next + 1;
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); i++)
    out += (i == 0 ? "" : "\\") + parts[i];
  return out;
}

// The names of a directory's entries of one kind, sorted as listings sort
// names: ASCII case ignored.
std::vector<std::string> entries(const std::string& dir, const std::string& pattern, bool directories)
{
  std::vector<std::string> out;
  std::string spec = joinPath(dir, pattern);
  HDIR h = HDIR_CREATE;
  FILEFINDBUF3 buf[16];
  ULONG count = 16;
  // MUST_HAVE_DIRECTORY keeps plain files out of the directory list. Hidden and system entries are
  // not asked for, so neither list shows them.
  ULONG attr = FILE_READONLY | FILE_ARCHIVED | (directories ? FILE_DIRECTORY | MUST_HAVE_DIRECTORY : 0);
  APIRET rc = DosFindFirst(spec.c_str(), &h, attr, buf, sizeof buf, &count, FIL_STANDARD);
  // Any error ends the loop, the normal end of the search among them, and the names read so far
  // are returned.
  while (rc == NO_ERROR) {
    const auto* p = reinterpret_cast<const uint8_t*>(buf);
    for (ULONG i = 0; i < count; i++) {
      const auto* e = reinterpret_cast<const FILEFINDBUF3*>(p);
      std::string name(e->achName, e->cchName);
      if (name != "." && name != "..")
        out.push_back(name);
      // Records vary in length, so the next one is found by its byte offset; 0 marks the last in
      // the buffer.
      if (e->oNextEntryOffset == 0)
        break;
      p += e->oNextEntryOffset;
    }
    // The call overwrites count with the number it returned, so the request must be set again each
    // time.
    count = 16;
    rc = DosFindNext(h, buf, sizeof buf, &count);
  }
  // Still HDIR_CREATE when no search was opened, and then there is nothing to close.
  if (h != HDIR_CREATE)
    (void)DosFindClose(h);
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return AsciiUpperCase(a) < AsciiUpperCase(b); });
  return out;
}

void fill(FileDialog& d)
{
  // Changing and selecting list items can send WM_CONTROL back to fileDialogProc, which ignores it
  // while this is set.
  d.filling = true;
  HWND dirs = WinWindowFromID(d.dlg, IdDirectories);
  HWND files = WinWindowFromID(d.dlg, IdFiles);
  (void)WinSendMsg(dirs, LM_DELETEALL, 0, 0);
  (void)WinSendMsg(files, LM_DELETEALL, 0, 0);
  // entries leaves ".." out, so it is added here, first in the list and not at a root, which has
  // no parent.
  if (!isRoot(d.dir))
    (void)WinSendMsg(dirs, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(".."));
  // The pattern filters files alone; directories are all listed so the user can still move about.
  for (const std::string& n : entries(d.dir, "*", true))
    (void)WinSendMsg(dirs, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(n.c_str()));
  for (const std::string& n : entries(d.dir, d.pattern, false))
    (void)WinSendMsg(files, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(n.c_str()));
  (void)WinSetWindowText(WinWindowFromID(d.dlg, IdPath), joinPath(d.dir, d.pattern).c_str());
  ULONG drive = ULONG(AsciiUpper(d.dir[0]) - 'A' + 1);
  // A drive's position in drives is also its position in the list box, as WinFileDlg inserts them
  // in that order.
  auto it = std::find(d.drives.begin(), d.drives.end(), drive);
  if (it != d.drives.end())
    (void)WinSendMsg(WinWindowFromID(d.dlg, IdDrives), LM_SELECTITEM, MPFROMLONG(it - d.drives.begin()),
                     MPFROMLONG(TRUE));
  d.filling = false;
}

std::string selectedItem(HWND list)
{
  // The answer is a 16-bit index, and no selection is 0xFFFF; the cast to SHORT turns that into
  // -1.
  long i = long(SHORT(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0))));
  if (i < 0)
    return std::string();
  char buf[CCHMAXPATH] = {};
  (void)WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), MPFROMP(buf));
  return buf;
}

void enterDirectory(FileDialog& d, const std::string& dir)
{
  // isRoot and parentOf depend on the form tidy leaves: no trailing backslash except at the root.
  d.dir = tidy(dir);
  fill(d);
}

// OK, Enter, or Enter in the file list: a pattern filters, a directory is
// entered, and anything else is the answer.
void accept(FileDialog& d)
{
  HWND entry = WinWindowFromID(d.dlg, IdName);
  std::string name = textOf(entry);
  // A name of blanks alone becomes empty and so falls back to the selected file.
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  if (name.empty()) {
    name = selectedItem(WinWindowFromID(d.dlg, IdFiles));
    if (name.empty()) {
      (void)WinAlarm(HWND_DESKTOP, WA_WARNING);
      return;
    }
  }
  std::string full = tidy(fullPathOf(d, name));
  // In "C:\WORK", "sub\*.txt" gives "C:\WORK\sub\*.txt" with cut at 11: the pattern is "*.txt",
  // the directory "C:\WORK\sub".
  size_t cut = full.find_last_of('\\');
  std::string last = full.substr(cut + 1);
  if (hasWildcard(last)) {
    d.pattern = last;
    (void)WinSetWindowText(entry, "");
    // For "C:\*.c" cut is 2; taking at least 3 characters keeps the root's backslash.
    enterDirectory(d, full.substr(0, std::max<size_t>(cut, 3)));
    return;
  }
  long attr = attributesOf(full);
  // The sign is tested first, because -1 has the directory bit set too.
  if (attr >= 0 && (attr & FILE_DIRECTORY) != 0) {
    (void)WinSetWindowText(entry, "");
    enterDirectory(d, full);
    return;
  }
  // With both flags set the dialog acts as Save as, where a name not there yet is a valid answer.
  if ((d.fd->fl & FDS_OPEN_DIALOG) != 0 && (d.fd->fl & FDS_SAVEAS_DIALOG) == 0 && attr < 0) {
    // Only a file that is there can be opened.
    (void)WinAlarm(HWND_DESKTOP, WA_WARNING);
    (void)WinSetWindowText(WinWindowFromID(d.dlg, IdPath), (full + ": not found").c_str());
    return;
  }
  // The closing zero needs a place too, so a path as long as the field does not fit. The dialog
  // stays open.
  if (full.size() >= sizeof d.fd->szFullFile) {
    (void)WinAlarm(HWND_DESKTOP, WA_ERROR);
    return;
  }
  std::memcpy(d.fd->szFullFile, full.c_str(), full.size() + 1);
  d.fd->lReturn = DID_OK;
  (void)WinDismissDlg(d.dlg, DID_OK);
}

MRESULT fileDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // Null until WM_INITDLG stores the pointer, so the cases that use it check first.
  auto* d = static_cast<FileDialog*>(WinQueryWindowPtr(hwnd, QWL_USER));
  switch (msg) {
  case WM_INITDLG:
    (void)WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp2));
    return MRFROMLONG(TRUE);
  case WM_CONTROL: {
    if (d == nullptr || d->filling)
      return 0;
    USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    HWND from = WinWindowFromID(hwnd, id);
    // Selecting a file copies its name into the entry, which is where accept reads it.
    if (id == IdFiles && code == LN_SELECT) {
      std::string n = selectedItem(from);
      if (!n.empty())
        (void)WinSetWindowText(WinWindowFromID(hwnd, IdName), n.c_str());
    } else if (id == IdFiles && code == LN_ENTER) {
      accept(*d);
    } else if (id == IdDirectories && code == LN_ENTER) {
      std::string n = selectedItem(from);
      if (!n.empty())
        enterDirectory(*d, n == ".." ? parentOf(d->dir) : joinPath(d->dir, n));
    } else if (id == IdDrives && code == LN_SELECT) {
      long i = long(SHORT(LONGFROMMR(WinSendMsg(from, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0))));
      // Choosing the drive already shown does nothing; otherwise it would throw the user back to
      // that drive's current directory.
      if (i >= 0 && size_t(i) < d->drives.size() && ULONG(AsciiUpper(d->dir[0]) - 'A' + 1) != d->drives[size_t(i)])
        enterDirectory(*d, currentDirOf(d->drives[size_t(i)]));
    }
    return 0;
  }
  case WM_COMMAND:
    if (d == nullptr)
      break;
    if (SHORT1FROMMP(mp1) == DID_OK) {
      accept(*d);
      return 0;
    }
    // Every command but OK counts as Cancel.
    d->fd->lReturn = DID_CANCEL;
    (void)WinDismissDlg(hwnd, DID_CANCEL);
    return 0;
  default:
    break;
  }
  return defaultDialogProc(hwnd, msg, mp1, mp2);
}

}  // namespace

}  // namespace os2::pm::dialogs

using namespace os2::pm::dialogs;

HWND WinFileDlg(HWND, HWND hwndOwner, PFILEDLG pfild)
{
  if (pfild == nullptr) {
    os2::pm::setError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  FileDialog d;
  d.fd = pfild;
  FILEDLG& fd = *pfild;
  // If the query fails, C: is assumed and the drive list stays empty.
  ULONG current = 3, mask = 0;
  (void)DosQueryCurrentDisk(&current, &mask);
  // Bit 0 stands for A:, so a mask of 5 gives drives 1 and 3, A: and C:.
  for (ULONG i = 0; i < 26; i++)
    if ((mask & (1UL << i)) != 0)
      d.drives.push_back(i + 1);
  // Where to start: the directory of szFullFile, its pattern, its name.
  d.dir = currentDirOf(current);
  // The length is bounded because the caller's field may be full with no closing zero.
  std::string given(fd.szFullFile, strnlen(fd.szFullFile, sizeof fd.szFullFile));
  std::string name;
  if (!given.empty()) {
    std::string full = tidy(fullPathOf(d, given));
    long attr = attributesOf(full);
    // An existing directory is opened with an empty name. Otherwise "C:\WORK\*.txt" starts in
    // "C:\WORK" with that pattern, and "C:\WORK\a.txt" with that name in the entry.
    if (attr >= 0 && (attr & FILE_DIRECTORY) != 0) {
      d.dir = full;
    } else {
      size_t cut = full.find_last_of('\\');
      std::string parent = full.substr(0, std::max<size_t>(cut, 3));
      long pattr = attributesOf(parent);
      // When the parent is not there, the current directory stays, but the name or pattern is
      // still used.
      if (pattr >= 0 && (pattr & FILE_DIRECTORY) != 0)
        d.dir = parent;
      name = full.substr(cut + 1);
      if (hasWildcard(name)) {
        d.pattern = name;
        name.clear();
      }
    }
  }
  const LONG cx = 460, cy = 320;
  bool save = (fd.fl & FDS_SAVEAS_DIALOG) != 0;
  std::string title = fd.pszTitle != nullptr ? fd.pszTitle : save ? "Save as" : "Open";
  HWND dlg = createDialog(hwndOwner, title, cx, cy, (fd.fl & FDS_CENTER) != 0, fd.x, fd.y, fileDialogProc, &d);
  if (dlg == NULLHANDLE)
    return NULLHANDLE;
  // fill finds the controls through this handle, so it must be set before the call below.
  d.dlg = dlg;
  (void)addText(dlg, "File ~name:", 0, 8, 294, 200, 18);
  ENTRYFDATA ef{sizeof(ENTRYFDATA), CCHMAXPATH - 1, 0, 0};
  HWND entry = addControl(dlg, WC_ENTRYFIELD, name, ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_GROUP, 8, 268, 444, 24,
                          IdName, &ef);
  (void)addText(dlg, "", 0, 8, 244, 444, 18, IdPath);
  (void)addText(dlg, "~Drive:", 0, 8, 222, 60, 18);
  HWND drives = addControl(dlg, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 8, 48, 60, 172, IdDrives);
  (void)addText(dlg, "D~irectory:", 0, 76, 222, 180, 18);
  HWND dirs = addControl(dlg, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 76, 48, 180, 172, IdDirectories);
  (void)addText(dlg, "~File:", 0, 264, 222, 188, 18);
  HWND files = addControl(dlg, WC_LISTBOX, "", WS_TABSTOP | WS_GROUP, 264, 48, 188, 172, IdFiles);
  std::string ok = fd.pszOKButton != nullptr ? fd.pszOKButton : "OK";
  (void)addControl(dlg, WC_BUTTON, ok, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP, 8, 8, 88, 28, DID_OK);
  (void)addControl(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 104, 8, 88, 28, DID_CANCEL);
  if (entry == NULLHANDLE || drives == NULLHANDLE || dirs == NULLHANDLE || files == NULLHANDLE) {
    (void)WinDestroyWindow(dlg);
    return NULLHANDLE;
  }
  // Covers the inserts into the drive list as well; fill clears it at its end.
  d.filling = true;
  for (ULONG drive : d.drives) {
    std::string label = std::string(1, char('A' + drive - 1)) + ":";
    (void)WinSendMsg(drives, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(label.c_str()));
  }
  fill(d);
  // Cancel, the Esc key and closing the dialog leave szFullFile as it was.
  fd.lReturn = DID_CANCEL;
  (void)runDialog(dlg, entry);
  // The handle says just that the dialog ran, after Cancel too; the user's choice is in lReturn.
  return dlg;
}
