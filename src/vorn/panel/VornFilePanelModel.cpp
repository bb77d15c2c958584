// VornFilePanelModel: the state of one file panel without its window - the
// file-system stack, the items, reading and sorting, and navigation.
//
// Index:
//   1. The file-system stack
//   2. The host's defaults
//   3. Construction
//   4. Items and the current item
//   5. Reading and sorting
//   6. Navigation
#include "vorn/panel/VornFilePanelModel.h"

#include "quor/exceptions/GIOException.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GVfsZip.h"

namespace {

// Any standard exception from the query counts as "not a directory", so walkDir can ask about a
// name without handling errors itself.
bool IsDirectoryPath(const GString& path)
{
  try {
    return GFileItem(path).isDirectory();
  } catch (std::exception&) {
    return false;
  }
}

}  // namespace

// --- 1. The file-system stack --------------------------------------------------------

VornFilePanelModel::VfsStack::VfsStack() : GStack<GVfs>(4)
{
  // The local file system goes in first and pop() refuses to remove it. Index 0 is therefore valid
  // for the whole life of the stack, which getRootVfs relies on.
  push(new GVfsLocal(), true);
}

VornFilePanelModel::VfsStack::~VfsStack() = default;

GVfsLocal& VornFilePanelModel::VfsStack::getRootVfs() const
{
  // The cast is unchecked. It holds only because the constructor puts a GVfsLocal at the bottom,
  // so nothing else may be placed there.
  return static_cast<GVfsLocal&>(get(0));
}

void VornFilePanelModel::VfsStack::pop()
{
  if (getCount() > 1)
    GStack<GVfs>::pop(true);
}

GVfsLocal& VornFilePanelModel::VfsStack::popToRoot()
{
  // The archives above the root are deleted here, so a reference to one of them taken earlier must
  // not be used afterwards.
  while (getCount() > 1)
    pop();
  return getRootVfs();
}

GString VornFilePanelModel::VfsStack::getFullVirtualPath() const
{
  GString path(128);
  // Each level adds its directory to the text of the levels below. With C:\Work, then a.zip at
  // src, the path grows from "C:\Work" to "C:\Work\a.zip\" and then "C:\Work\a.zip\src". From a
  // drive's root it is "C:\a.zip", with no doubled backslash.
  for (int i = 0; i < getCount(); i++) {
    GVfs& vfs = get(i);
    if (i > 0) {
      // A drive's root already ends with its backslash.
      if (path.isEmpty() || !GFile::IsSlash(path.lastChar()))
        path += '\\';
      path += vfs.getLogicalSelfName();
      path += '\\';
    }
    GString dir = vfs.getCurrentDirectory(false);
    // Trailing slashes go, except in a local path of three characters or fewer: "C:\Work\" becomes
    // "C:\Work", but "C:\" must keep its slash, since "C:" alone does not mean the root. An
    // archive's root directory shrinks to nothing.
    while (dir.length() > 0 && GFile::IsSlash(dir.lastChar()) && !(i == 0 && dir.length() <= 3))
      dir.removeLastChar();
    if (i > 0)
      while (dir.length() > 0 && GFile::IsSlash(dir.firstChar()))
        dir.remove(0, 1);
    path += dir;
  }
  // An archive at its own root leaves the separator after its name at the end, as in "C:\a.zip\";
  // it is dropped here. The length test again spares "C:\".
  while (path.length() > 3 && path.lastChar() == '\\')
    path.removeLastChar();
  GString result(path.length());
  // Directories inside an archive may be written with forward slashes; the result uses backslashes
  // alone, which keeps it comparable and lets callers split it in one way.
  for (int i = 0; i < path.length(); i++)
    result += GFile::IsSlash(path[i]) ? '\\' : path[i];
  return result;
}

// --- 2. The host's defaults ----------------------------------------------------------

bool VornFilePanelModel::Host::runReadJob(VornFilePanelModel& model)
{
  // The error is turned into false here because fillList does not catch it; it stores the result
  // in lastReadComplete. Both callbacks are empty, so this reading cannot be stopped.
  try {
    model.readItems(nullptr, nullptr);
    return true;
  } catch (std::exception& e) {
    showError(GString(e.what()));
    return false;
  }
}

// --- 3. Construction -----------------------------------------------------------------

VornFilePanelModel::VornFilePanelModel(Host* host, const VornOptions* options) : host(host), options(options)
{
  // The array has no initialiser in the class. Without this loop, a reading before the font is
  // measured would use indeterminate widths.
  for (int& w : charWidths)
    w = 1;
}

VornFilePanelModel::~VornFilePanelModel() = default;

VornFilePanelModel::Host& VornFilePanelModel::getHost() const
{
  // One quiet host serves all models without their own. That works because Host has no data: its
  // makeItemCurrent changes the model passed to it, so selecting works without a window too.
  static Host quiet;
  return host != nullptr ? *host : quiet;
}

const VornOptions& VornFilePanelModel::getOptions() const
{
  static const VornOptions defaults;
  return options != nullptr ? *options : defaults;
}

bool VornFilePanelModel::isSaved(bool category) const
{
  return getOptions().saveOnExit.All || category;
}

// --- 4. Items and the current item ---------------------------------------------------

VornFileItem* VornFilePanelModel::getCurItem()
{
  // curItem is -1 before the first reading and in an empty list, so callers must expect null.
  if (curItem < 0 || curItem >= items.getItemCount())
    return nullptr;
  return &items.getItem(curItem);
}

GString VornFilePanelModel::getCurItemName()
{
  VornFileItem* item = getCurItem();
  return item != nullptr ? item->getFileName() : GString::Empty;
}

GString VornFilePanelModel::getCurItemPath()
{
  VornFileItem* item = getCurItem();
  if (item == nullptr)
    return GString::Empty;
  return getCurrentSysDirectory(true) + item->getFileName();
}

bool VornFilePanelModel::selectItem(const GString& fileName)
{
  int index = items.findItem(fileName);
  if (index < 0)
    return false;
  selectItem(index);
  return true;
}

void VornFilePanelModel::selectItem(int index)
{
  // Host::makeItemCurrent is promised a valid index; this test keeps the promise, and an index out
  // of range changes nothing.
  if (index < 0 || index >= items.getItemCount())
    return;
  getHost().makeItemCurrent(*this, index);
}

void VornFilePanelModel::tagItem(int index, bool tag)
{
  // The index is not checked here; the caller must pass a valid one.
  VornFileItem& item = items.getItem(index);
  // Leaving early when the state already matches keeps the totals right: tagging a 100-byte item
  // twice still counts one item and 100 bytes. The entry for the parent directory cannot be
  // tagged.
  if (item.isTagged() == tag || item.isUpDir())
    return;
  item.setTagged(tag);
  if (tag) {
    numTagged++;
    sizeTagged += item.size;
  } else {
    numTagged--;
    sizeTagged -= item.size;
  }
}

bool VornFilePanelModel::isShowHiddenFiles() const
{
  return !filterOptions.hideHidden && !filterOptions.hideSystem;
}

void VornFilePanelModel::setShowHiddenFiles(bool show)
{
  if (show && isShowHiddenFiles())
    return;
  // The two filters can differ, for instance with only system files hidden. That mix counts as
  // neither shown nor hidden, so both calls go on and bring the two flags into line.
  if (!show && filterOptions.hideHidden && filterOptions.hideSystem)
    return;
  filterOptions.hideHidden = !show;
  filterOptions.hideSystem = !show;
  reRead(-1);
}

GString* VornFilePanelModel::getFontNameSizePtr()
{
  // The result points at the model's own field, so writing through it changes the font that
  // writeProfile stores.
  switch (viewOptions.mode) {
  case VornFilePanelViewOptions::VIEWMODE_BRIEF:
    return &fontBrief;
  case VornFilePanelViewOptions::VIEWMODE_WIDE:
    return &fontWide;
  case VornFilePanelViewOptions::VIEWMODE_FULL:
    return &fontFull;
  case VornFilePanelViewOptions::VIEWMODE_INFO:
    return &fontInfo;
  case VornFilePanelViewOptions::VIEWMODE_TREE:
    return &fontTree;
  }
  return nullptr;
}

// --- 5. Reading and sorting ----------------------------------------------------------

bool VornFilePanelModel::fillList(bool showErrors)
{
  // A second call during a reading would fill the same items and counters, so it is turned away.
  if (reading) {
    GTRACE_(GLog::DEBUG, "Already running");
    return false;
  }
  // reRead must be false here: with true, a failed activation would call fillList again from
  // inside itself.
  if (!activatePanelDriveAndDir(false, nullptr, showErrors))
    return false;
  {
    reading = true;
    // The destructor lowers the flag also when the job throws; otherwise the panel would refuse
    // further readings. The block ends before itemsChanged, so a window that repaints there no
    // longer sees a reading in progress.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{reading};
    // A failed reading is only noted. fillList still returns true, so a caller that needs the
    // items complete must check lastReadComplete as well, as walkDir does for archives.
    lastReadComplete = getHost().runReadJob(*this);
  }
  // The columns first: the item made current is scrolled into them.
  getHost().itemsChanged();
  const VornOptions::SaveOptions& save = getOptions().saveOnExit;
  // The name from the settings is used once; clearing it keeps later readings from jumping back to
  // it.
  if (!pendingSelectedItem.isEmpty() && (save.All || save.CurSelectedFileItem)) {
    selectItem(pendingSelectedItem);
    pendingSelectedItem.clear();
  }
  return true;
}

void VornFilePanelModel::readItems(const std::function<bool()>& isStopRequested,
                                   const std::function<void(const char*)>& sendEvent)
{
  GVfs& top = vfsStack.top();
  VornFileItemContainer::ReadContext context;
  context.vfs = &top;
  // The root of an archive does not count as the root, because one can still go up from it into
  // the local directory. walkUpDir applies the same test.
  context.atRoot = vfsStack.isRootVfsOnly() && top.isCurrentDirectoryTheRoot();
  context.filter = &filterOptions;
  context.charWidths = charWidths;
  // The setting is clamped before the icon is added: a value of 400 with icons 16 wide gives 255 +
  // 16 + 2 = 273.
  context.extraItemWidth =
      ClampItemExtra(getOptions().various.addToItemWidth) + (viewOptions.showIcons ? iconSize + 2 : 0);
  context.hiddenIndicatorWidth = hiddenIndicatorWidth;
  context.isStopRequested = isStopRequested;
  context.sendEvent = sendEvent;

  // The old indexes and totals are reset before the items are replaced. If the read throws, they
  // do not refer to a list that is gone.
  curItem = -1;
  firstVisibleItem = -1;
  maxNameWidth = 0;
  maxExtWidth = 0;
  firstVisibleColumn = 0;
  firstColumnOffset = 0;
  int previousTags = numTagged;
  numTagged = 0;
  sizeTagged = 0;
  // Whatever was read stays listed, also when the file system fails.
  struct Finish {
    // Runs on the way out of an exception too and makes the first of the items read so far
    // current. With no items, both indexes stay at -1.
    VornFilePanelModel& model;
    ~Finish()
    {
      if (model.items.getItemCount() > 0) {
        model.curItem = 0;
        model.firstVisibleItem = 0;
      }
    }
  } finish{*this};
  VornFileItemContainer::ReadResult result = items.read(context, vfsStack.getFullVirtualPath(), previousTags);
  maxNameWidth = result.maxNameWidth;
  maxExtWidth = result.maxExtWidth;
  numTagged = result.numTagged;
  sizeTagged = result.sizeTagged;
  if (items.getItemCount() > 0) {
    curItem = 0;
    firstVisibleItem = 0;
  }
  items.setReadState(VornFileItemContainer::READSTATE_SORTING);
  // Calling an empty std::function throws, and the default host passes one, hence the test.
  if (sendEvent)
    sendEvent("NOW_SORTING");
  // This may run on the worker thread: the window hears of the new items
  // from fillList, on its own thread.
  items.sort(sortOptions);
}

bool VornFilePanelModel::reRead(int selectIndex)
{
  if (reading)
    return false;
  // Name and index are copied before fillList replaces the items and resets curItem.
  GString name = getCurItemName();
  int index = curItem;
  if (!fillList(true))
    return false;
  if (selectIndex == -1) {
    // When the name is gone, the old position is used as far as the new list reaches: with index 7
    // and five items left, min(7, 4) selects item 4. An old index of -1 becomes 0.
    if (!selectItem(name) && items.getItemCount() > 0)
      selectItem(std::min(std::max(index, 0), items.getItemCount() - 1));
  } else if (selectIndex >= 0) {
    selectItem(selectIndex);
  }
  return true;
}

void VornFilePanelModel::sortList(bool keepCurItem)
{
  GString name;
  // The current item is remembered by name, because sorting moves it to another index.
  if (keepCurItem)
    name = getCurItemName();
  items.sort(sortOptions);
  getHost().itemsChanged();
  if (keepCurItem)
    selectItem(name);
}

void VornFilePanelModel::sortBy(VornFilePanelSortOptions::SORT_WHAT what, VornFilePanelSortOptions::SORT_HOW how)
{
  typedef VornFilePanelSortOptions S;
  // A leading type key keeps its place, and the new key goes behind it. From type, name,
  // extension, unsorted, a call with the extension gives type, extension, name, extension: the
  // keys from position 1 move back and the last one drops out.
  int pos = (what != S::SORT_BY_TYPE && sortOptions.what[0] == S::SORT_BY_TYPE) ? 1 : 0;
  if (sortOptions.what[pos] == what) {
    if (sortOptions.how[pos] == how)
      return;
    // For the key already in place, a direction is taken as given; a value that is neither
    // ascending nor descending flips the present one.
    if (how == S::SORT_ASCENDING || how == S::SORT_DESCENDING)
      sortOptions.how[pos] = how;
    else
      sortOptions.how[pos] = sortOptions.how[pos] == S::SORT_ASCENDING ? S::SORT_DESCENDING : S::SORT_ASCENDING;
  } else {
    // A new key without a direction inherits that of the key it displaces, which must be read
    // before the shift below.
    if (how != S::SORT_ASCENDING && how != S::SORT_DESCENDING)
      how = sortOptions.how[pos];
    // Runs from the end forward, so that a key is copied on before it is overwritten.
    for (int i = S::KEY_COUNT - 1; i > pos; i--) {
      sortOptions.what[i] = sortOptions.what[i - 1];
      sortOptions.how[i] = sortOptions.how[i - 1];
    }
    sortOptions.what[pos] = what;
    sortOptions.how[pos] = how;
  }
  sortList(true);
}

void VornFilePanelModel::reverseSortOrder()
{
  typedef VornFilePanelSortOptions S;
  for (int i = 0; i < S::KEY_COUNT; i++) {
    // A leading type key keeps its direction, so reversing does not change how the types are
    // grouped.
    if (i == 0 && sortOptions.what[0] == S::SORT_BY_TYPE)
      continue;
    sortOptions.how[i] = sortOptions.how[i] == S::SORT_ASCENDING ? S::SORT_DESCENDING : S::SORT_ASCENDING;
  }
  sortList(true);
}

// --- 6. Navigation -------------------------------------------------------------------

GString VornFilePanelModel::getCurrentSysDirectory(bool withSlash) const
{
  return vfsStack.getRootVfs().getCurrentDirectory(withSlash);
}

bool VornFilePanelModel::queryCurrentDir()
{
  try {
    // The file system reports success as 0, which becomes true here.
    return vfsStack.getRootVfs().setCurrentDirectory(GFile::GetCurrentDir(0)) == 0;
  } catch (GIOException&) {
    return false;
  }
}

bool VornFilePanelModel::activatePanelDriveAndDir(bool reRead, bool* fellBack, bool showErrors)
{
  if (!vfsStack.isRootVfsOnly()) {
    if (fellBack != nullptr)
      *fellBack = false;
    // No directory changes inside an archive, but the title and the header
    // still follow the panel that became current.
    getHost().currentDirectoryChanged();
    return true;
  }
  // Failure is assumed first and withdrawn only when the activation succeeds.
  if (fellBack != nullptr)
    *fellBack = true;
  GVfsLocal& root = vfsStack.getRootVfs();
  GString dir = getCurrentSysDirectory(false);
  // Setting the directory the panel already has is a check that it can still be activated, for it
  // may have been removed meanwhile.
  int rc = root.setCurrentDirectory(dir);
  bool result = true;
  if (rc != 0) {
    if (showErrors)
      getHost().showError(GStringl("%Txt_FP_Error_CantActivateDir",
                                   GVArgs(dir).add(GSystem::GetApiRetString(static_cast<APIRET>(rc)))));
    // The root of the drive is where a panel falls back to; when even that
    // is gone, the process's current directory is.
    if (root.setCurrentDirectory(root.getRootDir()) != 0)
      (void)queryCurrentDir();
    // fillList activates again, now from the fallback directory and with reRead false, so the two
    // methods do not call each other endlessly.
    if (reRead)
      result = fillList(false);
  } else if (fellBack != nullptr) {
    *fellBack = false;
  }
  getHost().currentDirectoryChanged();
  return result;
}

bool VornFilePanelModel::walkDir(const GString& dir)
{
  if (dir.isEmpty())
    return false;
  // Taken before anything moves: after ".." this text is the only record of the directory or
  // archive that was left.
  GString before = vfsStack.getFullVirtualPath();
  if (vfsStack.isRootVfsOnly()) {
    GVfsLocal& root = vfsStack.getRootVfs();
    previousDir = getCurrentSysDirectory(false);
    getHost().addToDirHistory(previousDir);
    GString noted = root.getCurrentDirectory(false);
    if (!activatePanelDriveAndDir(true, nullptr, true))
      return false;
    // Names are told apart by case here, so only the exact text is the
    // same directory.
    if (root.getCurrentDirectory(false) != noted) {
      fillList(true);
      return false;
    }
    // A directory may carry an archive's extension; it is walked into as
    // a directory.
    if (GFileItem::IsZipFilePath(dir) && !IsDirectoryPath(dir)) {
      try {
        vfsStack.push(new GVfsZip(dir), true);
      } catch (GIOException& e) {
        getHost().showError(GString(e.what()));
        return false;
      }
      // The archive is read with the panel; one that cannot be read is left
      // at once, and the panel shows its directory again.
      if (!fillList(true) || !lastReadComplete) {
        vfsStack.pop();
        fillList(false);
        return false;
      }
      return true;
    } else if (root.setCurrentDirectory(dir) != 0) {
      GString found;
      // Only a plain name is looked up in the cache; "..", ".\x" and "\x" say where they lead and
      // are not guessed at.
      if (dir[0] != '.' && !GFile::IsSlash(dir[0]) && getHost().pickDirFromCache(dir, found))
        return activateDir(found);
      return false;
    }
  } else {
    GVfs& top = vfsStack.top();
    GString walked = top.getCurrentDirectory(false);
    // walkPath changes walked in place. When it returns false, as the step out of the archive, the
    // archive is closed and top must not be used again.
    if (!top.walkPath(walked, dir))
      vfsStack.pop();
    else if (top.setCurrentDirectory(walked) != 0)
      return false;
  }
  if (!fillList(true))
    return false;
  // Going up selects the place just left. For "C:\Work\src" the last slash is at index 7, so the
  // text from 8, "src", is selected; leaving "C:\Work\a.zip" selects "a.zip".
  if (dir == "..") {
    GString last = before;
    while (last.length() > 0 && GFile::IsSlash(last.lastChar()))
      last.removeLastChar();
    int slash = last.length() - 1;
    while (slash >= 0 && !GFile::IsSlash(last[slash]))
      slash--;
    selectItem(GString(last, slash + 1));
  }
  return true;
}

bool VornFilePanelModel::walkUpDir()
{
  if (vfsStack.isRootVfsOnly() && vfsStack.getRootVfs().isCurrentDirectoryTheRoot())
    return false;
  return walkDir("..");
}

bool VornFilePanelModel::walkDownDir()
{
  if (!getOptions().PanelsVisible)
    return false;
  VornFileItem* item = getCurItem();
  if (item == nullptr || (!item->isDirectory() && !item->isZipFile()))
    return false;
  // A copy, because walkDir reads the list anew while it still uses the name.
  GString name = item->getFileName();
  if (name.isEmpty())
    return false;
  return walkDir(name);
}

bool VornFilePanelModel::activateDir(const GString& dirArg)
{
  // Inside an archive the local directory stays as it is; a caller that wants to leave first calls
  // popToRoot, as activatePreviousDir does.
  if (!vfsStack.isRootVfsOnly())
    return true;
  // The copy is also needed because activatePreviousDir passes previousDir itself, which is
  // overwritten below.
  GString dir(dirArg.length());
  for (int i = 0; i < dirArg.length(); i++)
    dir += dirArg[i] == '/' ? '\\' : dirArg[i];
  // Three forms part here: "D:" switches the drive, a relative "src" goes through walkDir, and
  // "D:\src" or "\src" is set directly.
  bool hasDrive = dir.length() >= 2 && GCharacter::IsLetter(dir[0]) && dir[1] == ':';
  if (hasDrive && dir.length() == 2)
    return activateDrive(dir[0], false);
  if (!hasDrive && (dir.isEmpty() || !GFile::IsSlash(dir[0])))
    return walkDir(dir);
  // Held back until the change has succeeded, so a failure leaves previousDir and the history
  // untouched.
  GString prev = getCurrentSysDirectory(false);
  int rc = vfsStack.getRootVfs().setCurrentDirectory(dir);
  if (rc != 0) {
    getHost().showError(
        GStringl("%Txt_FP_Error_CantActivateDir", GVArgs(dir).add(GSystem::GetApiRetString(static_cast<APIRET>(rc)))));
    return false;
  }
  previousDir = prev;
  getHost().addToDirHistory(prev);
  bool fellBack = false;
  bool ok = activatePanelDriveAndDir(false, &fellBack, true);
  if (fellBack)
    return activatePanelDriveAndDir(true, nullptr, false);
  (void)ok;
  return fillList(true);
}

bool VornFilePanelModel::activatePreviousDir()
{
  // Must be asked before popToRoot, which empties the stack down to the root.
  bool wasInArchive = !vfsStack.isRootVfsOnly();
  GVfsLocal& root = vfsStack.popToRoot();
  // activateDir stores the directory being left as the new previousDir, so repeated calls switch
  // between two directories.
  if (previousDir != root.getCurrentDirectory(false))
    return activateDir(previousDir);
  // Leaving an archive changed what the panel shows even when the local
  // directory stays.
  if (wasInArchive)
    return fillList(true);
  return true;
}

bool VornFilePanelModel::activateDrive(char letter, bool quiet)
{
  // 'A' is 65, so 'a' and 'A' both give 1. A character that is no letter falls outside 1 to 26 and
  // is refused by the other overload: '1' gives 49 - 64 = -15.
  return activateDrive(GCharacter::ToUpperCase(letter) - 64, quiet);
}

bool VornFilePanelModel::activateDrive(int drive, bool quiet)
{
  if (drive < 1 || drive > 26)
    return false;
  // A quiet switch leaves previousDir and the history alone and does not read the items.
  if (!quiet) {
    previousDir = getCurrentSysDirectory(false);
    getHost().addToDirHistory(previousDir);
  }
  char letter = static_cast<char>(drive + 64);
  GString path;
  try {
    path = GFile::GetCurrentDir(drive);
  } catch (GIOException&) {
    path = GString("%c:\\", GVArgs(letter));
  }
  GVfsLocal& root = vfsStack.popToRoot();
  int rc = root.setCurrentDirectory(path);
  // A second try at the drive's root, only for a path longer than the root: "D:\Gone" is cut to
  // "D:\", while a failed "D:\" is not repeated.
  if (rc != 0 && path.length() >= 4 && path[1] == ':' && GFile::IsSlash(path[2]))
    rc = root.setCurrentDirectory(GString(path, 0, 3));
  if (rc != 0) {
    getHost().showError(GStringl("%Txt_FP_Error_CantActivateDrive",
                                 GVArgs(letter).add(GSystem::GetApiRetString(static_cast<APIRET>(rc)))));
    return false;
  }
  // This result counts only for a quiet switch; otherwise that of fillList replaces it.
  bool ok = queryCurrentDir();
  if (!quiet)
    ok = fillList(true);
  return ok;
}

bool VornFilePanelModel::enterItem()
{
  // Activation comes before the item is fetched, because a fallback reads a new list and a pointer
  // taken earlier would refer to the old one.
  if (!activatePanelDriveAndDir(true, nullptr, true))
    return false;
  VornFileItem* item = getCurItem();
  if (item == nullptr || !getOptions().PanelsVisible)
    return false;
  if (item->isDirectory() || item->isZipFile()) {
    // With sysLaunch set, an archive is started like other files instead of being entered.
    if (item->isZipFile() && getOptions().vfsZip.sysLaunch)
      return startSelectedProgram();
    return walkDownDir();
  }
  return startSelectedProgram();
}

bool VornFilePanelModel::startSelectedProgram()
{
  VornFileItem* item = getCurItem();
  if (item == nullptr)
    return false;
  const bool opened = item->isDirectory()
                          ? getHost().openFolder(getCurrentSysDirectory(true) + item->getFileName() + "\\")
                          : getHost().startProgram(getCurItemPath());
  if (!opened)
    getHost().showError(GStringl("%Txt_FP_Error_CantOpenWithDesktop", GVArgs(getCurItemPath())));
  return opened;
}
