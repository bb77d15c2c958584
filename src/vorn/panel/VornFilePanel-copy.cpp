// Copy and move from a panel: the items, the destination the user confirms,
// each item's destination path, and the hand-off to the copy job.

#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornCopy.h"
#include "vorn/fileops/VornCopyFileItem.h"
#include "vorn/fileops/VornDlgCopyFile.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

// Works on a copy of dir, so the caller's string keeps its form.
GString Join(const GString& dir, const GString& name)
{
  GString path = dir;
  GFile::AppendSlash(path);
  path += name;
  return path;
}

// Linux file systems tell names apart by case; a case-insensitive mount
// answers so.
bool SamePath(const GString& a, const GString& b)
{
  // The file system of a decides how both paths are compared; the second argument of equals asks
  // to ignore case.
  return a.equals(b, !GFile::IsCaseSensitiveFileSystem(a));
}

}  // namespace

// Collects the tagged items or, with none tagged, the current one; ".." is left out. Returns null
// instead of an empty array, so callers have one test for nothing to do. Destinations stay unset
// until copyOrMovePanelFiles_ fills them in.
aptr<GArray<VornCopyFileItem>> VornFilePanel::makeArrayOfCopyFileItems()
{
  // This local hides the panel's container of the same name, which is why that one is written
  // this->items below.
  aptr<GArray<VornCopyFileItem>> items;
  const GString dir = getCurrentSysDirectory(true);
  if (numTagged > 0) {
    items = aptr<GArray<VornCopyFileItem>>(new GArray<VornCopyFileItem>(numTagged));
    for (int i = 0; i < this->items.getItemCount(); i++) {
      const VornFileItem& item = this->items.getItem(i);
      if (item.isTagged() && !item.isUpDir())
        items->add(new VornCopyFileItem(Join(dir, item.getFileName()), nullptr));
    }
  } else if (curItem >= 0) {
    items = aptr<GArray<VornCopyFileItem>>(new GArray<VornCopyFileItem>(1));
    const VornFileItem& item = this->items.getItem(curItem);
    if (!item.isUpDir())
      items->add(new VornCopyFileItem(Join(dir, item.getFileName()), nullptr));
  }
  if (items.get() != nullptr && items->getCount() == 0)
    items = aptr<GArray<VornCopyFileItem>>();
  return items;
}

// Owns the array for the whole operation; the method below and its dialog merely borrow it.
bool VornFilePanel::copyOrMovePanelFiles(bool move, bool sameDir)
{
  aptr<GArray<VornCopyFileItem>> items = makeArrayOfCopyFileItems();
  if (items.get() == nullptr)
    return false;
  return copyOrMovePanelFiles_(move, sameDir, *items);
}

// Asks for a destination, resolves it, gives each item its own destination path and then runs the
// job. False means refused, cancelled or failed; the early returns come before the job has touched
// a file.
bool VornFilePanel::copyOrMovePanelFiles_(bool move, bool sameDir, GArray<VornCopyFileItem>& items)
{
  Vorn& vorn = Vorn::GetVorn();
  GWindow& mainWin = *vorn.getMainWindow();
  // The job copies local files; an archive's members are not files here.
  if (!vfsStack.isRootVfsOnly()) {
    (void)vorn.showMessageBox(GStringl("%VfsErrCommandNotSupported"), GProgram::MB_TYPE_ERROR);
    return false;
  }
  if (!activatePanelDriveAndDir(false, nullptr, true))
    return false;
  const int n = items.getCount();
  if (n <= 0)
    return false;

  // The proposal, and the item to make current afterwards.
  VornFilePanel& opposite = getOppositePanel();
  const bool oppositeIsInfo = opposite.viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO;
  // An index, or -1 to leave the cursor alone. A single untagged item proposes its full path in
  // the opposite panel, or the bare name when that panel shows info; tagged items propose just the
  // directory.
  int selectAfter = -1;
  GString proposal;
  if (sameDir) {
    proposal = getCurItemName();
  } else if (numTagged <= 0) {
    selectAfter = curItem;
    const GString name = GFile::GetFileName(items.get(0).getSourcePath());
    proposal = oppositeIsInfo ? name : Join(opposite.getCurrentSysDirectory(true), name);
  } else if (!oppositeIsInfo) {
    proposal = opposite.getCurrentSysDirectory(true);
  }

  VornDlgCopyFile::Params params;
  params.move = move;
  params.panel = this;
  params.destination = proposal;
  params.items = &items;
  VornDlgCopyFile dialog;
  dialog.execute(mainWin, &params);
  if (params.cancelled)
    return false;

  // The destination against this panel's directory, never the process's.
  const GString typed = GFile::FromUserPath(params.destination);
  GString resolved;
  const bool absolute = typed.length() >= 3 && typed.charAt(1) == ':' && GFile::IsSlash(typed.charAt(2));
  GVfs& vfs = vfsStack.top();
  int rc = 0;
  // Input that starts with a slash or has a colon in second place, "d:sub" included, is resolved
  // by the file system. Anything else, such as "sub", is appended to this panel's directory.
  if (absolute ||
      (!typed.isEmpty() && (GFile::IsSlash(typed.charAt(0)) || (typed.length() >= 2 && typed.charAt(1) == ':'))))
    rc = vfs.getWalkedPath(typed, resolved);
  else
    resolved = Join(getCurrentSysDirectory(false), typed);
  if (rc != 0) {
    (void)vorn.showMessageBox(GStringl("%Txt_Copy_Error_DestMustBeValid", GVArgs(typed)), GProgram::MB_TYPE_ERROR);
    return false;
  }
  (void)vfs.walkPath(resolved, GString::Empty);
  // Trailing slashes go so that GetFileName and the comparisons below see the last name. The limit
  // of 3 leaves a drive's root such as "C:/" intact.
  while (resolved.length() > 3 && GFile::IsSlash(resolved.lastChar()))
    resolved.removeLastChar();

  // Several items cannot share one new name, so their destination has to be an existing directory.
  if (n >= 2 && !GFile::ExistDirectory(resolved)) {
    (void)vorn.showMessageBox(GStringl("%Txt_Copy_Error_DestMustBeValid", GVArgs(resolved)), GProgram::MB_TYPE_ERROR);
    return false;
  }

  bool renameInPlace = false;
  bool nameChanges = false;
  GString newName;
  // Taken from the typed text, because resolved has lost its trailing slash by now. That slash
  // says the user means a directory to put things into.
  const bool typedIntoDir = !typed.isEmpty() && GFile::IsSlash(typed.lastChar());
  for (int i = 0; i < n; i++) {
    VornCopyFileItem& item = items.get(i);
    const GString& src = item.getSourcePath();
    const GString srcName = GFile::GetFileName(src);
    bool decided = false;
    if (n == 1 && resolved.equalsIgnoreCase(src)) {
      if (SamePath(resolved, src)) {
        if (!move) {
          (void)vorn.showMessageBox(GStringl("%Txt_Copy_Error_CantCopyToSelf"), GProgram::MB_TYPE_ERROR);
          return false;
        }
        return true;
      }
      // Reached when the paths differ in case alone and the file system tells them apart. Moving
      // "Readme" to "README" is then a rename; a copy goes on to the rules below.
      if (move) {
        renameInPlace = true;
        item.setDestPath(resolved);
        decided = true;
      }
    }
    if (!decided && sameDir) {
      // An existing directory receives the item under its old name; otherwise the path itself is
      // the new name. The second case is for a single item, as several were required to have a
      // directory above.
      if (GFile::ExistDirectory(resolved)) {
        item.setDestPath(Join(resolved, srcName));
      } else {
        item.setDestPath(resolved);
        if (move)
          renameInPlace = true;
      }
    } else if (!decided) {
      bool asName = false;
      if (!typedIntoDir) {
        // Decides whether resolved is the item's own new path or the directory to hold it. A file
        // "a.txt" sent to "b" becomes "b" unless a directory "b" exists, which then gets
        // "b/a.txt". A directory "src" sent to an existing ".../src" means that directory, not a
        // second "src" inside it.
        if ((GFile::ExistDirectory(src) && !GFile::Exist(resolved)) ||
            (GFile::ExistFile(src) && !GFile::ExistDirectory(resolved)))
          asName = true;
        else if (GFile::ExistDirectory(src) && SamePath(GFile::GetFileName(resolved), srcName))
          asName = true;
      }
      item.setDestPath(asName ? resolved : Join(resolved, srcName));
    }
    if (n == 1) {
      const GString dstName = GFile::GetFileName(item.getDestPath());
      if (!dstName.equals(srcName)) {
        nameChanges = true;
        newName = dstName;
      }
      // A move that stays in the item's own directory is a rename in place,
      // whichever command asked for it.
      GString srcDir = src;
      GFile::CutFileName(srcDir);
      GString dstDir = item.getDestPath();
      GFile::CutFileName(dstDir);
      if (move && SamePath(srcDir, dstDir))
        renameInPlace = true;
    }
  }
  if (renameInPlace) {
    nameChanges = true;
    // Still empty when the name did not change. Item 0 is the right one, since a rename in place
    // concerns a single item.
    if (newName.isEmpty())
      newName = GFile::GetFileName(items.get(0).getDestPath());
  }
  // The new name goes to the side this panel is on; the other side gets an empty string.
  const GString leftName = renameInPlace && isLeftPanel() ? newName : GString::Empty;
  const GString rightName = renameInPlace && !isLeftPanel() ? newName : GString::Empty;
  int skipped = 0;
  const bool ok = VornCopy::CopyOrMoveFiles(items, move, *this, true, renameInPlace, nameChanges, leftName, rightName,
                                            &skipped, true);
  // The renamed item is looked up by its new name, and just when nothing was skipped, because
  // otherwise it may still have the old one. If it is not found, the earlier choice stands.
  if (ok && renameInPlace && !newName.isEmpty() && skipped == 0) {
    const int index = findItem(newName);
    if (index >= 0)
      selectAfter = index;
  }
  // Checked against the count after the job, as the list may have become shorter than the
  // remembered index.
  if (selectAfter >= 0 && selectAfter < this->items.getItemCount())
    (void)selectItem(selectAfter);
  return ok;
}
