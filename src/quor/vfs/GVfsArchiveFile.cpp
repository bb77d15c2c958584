#include "quor/vfs/GVfsArchiveFile.h"

#include <cstring>
#include <memory>

namespace {

GString HandleKey(int handle)
{
  GString key;
  key += handle;
  return key;
}

}  // namespace

GVfsArchiveFile::Item::Item() {}

GVfsArchiveFile::Item::~Item() {}

GVfsArchiveFile::HDir::HDir(int index, const GString& dir) : index(index), dir(dir) {}

GVfsArchiveFile::HDir::~HDir()
{
  delete names;
}

GVfsArchiveFile::GVfsArchiveFile(const GString& archivePath)
    : archiveItem(archivePath), items(512, -3, false), handles(100, -3, false)
{
  // The item names the archive as the file system stores it, without a
  // directory; the container file must stay findable from anywhere, so the
  // directory of the given path goes back in front.
  const GFile given(archivePath);
  archiveItem.path = GFile(given.getDrive() + given.getDirectory() + archiveItem.getFileName());
}

GVfsArchiveFile::~GVfsArchiveFile() {}

void GVfsArchiveFile::loadItems(bool* cancel, int* counter)
{
  (void)cancel;
  (void)counter;
}

int GVfsArchiveFile::findItemPosition(const GString& key) const
{
  int insertIndex = 0;
  const int index = items.findEntryIndex(key, &insertIndex);
  return index >= 0 ? index : insertIndex;
}

int GVfsArchiveFile::findFirst(GFileItem& item, const GString& dir, bool* cancel, int* preloadCount)
{
  GSynchronizer lock(this);
  item.clear();
  if (!itemsLoaded) {
    // Set first: a reading that was cancelled or failed is not repeated.
    itemsLoaded = true;
    loadItems(cancel, preloadCount);
  }

  int handle = 1;
  while (handles.containsKey(HandleKey(handle)))
    handle++;

  const GString& listed = dir.isEmpty() ? currentDirectory : dir;
  std::unique_ptr<HDir> hdir(new HDir(findItemPosition(listed), listed));
  hdir->names = new GKeyBag<GString>(256, -3, false);
  hdir->names->put("..", new GString(".."));

  item.attributes = FILE_DIRECTORY;
  item.timeCreate = archiveItem.timeCreate;
  item.timeWrite = archiveItem.timeWrite;
  item.timeAccess = archiveItem.timeAccess;
  item.size = 0;
  item.allocatedSize = 0;
  item.ordinal = hdir->counter++;
  item.path = GFile("..");

  handles.put(HandleKey(handle), hdir.release());
  return handle;
}

bool GVfsArchiveFile::findNext(int handle, GFileItem& item)
{
  item.clear();
  HDir* hdir = handles.get(HandleKey(handle));
  if (hdir == nullptr)
    return false;
  const int count = items.getCount();
  if (hdir->index < 0 || hdir->index >= count)
    return false;

  for (; hdir->index < count; hdir->index++) {
    const Item& entry = items.getIndexedItem(hdir->index);
    const GString& entryDir = entry.path.getDirectory();
    // The entries of a directory and of everything below it are contiguous
    // in the sorted bag, so the first one outside ends the listing.
    if (!entryDir.beginsWith(hdir->dir))
      break;
    // The first path part below the listed directory, found in place.
    const int dirLength = entryDir.length();
    int start = hdir->dir.length();
    if (start < dirLength && isSlash(entryDir.charAt(start)))
      start++;
    int end = start;
    while (end < dirLength && !isSlash(entryDir.charAt(end)))
      end++;

    if (end == start) {
      // The entry of the listed directory itself (docs/) has no name.
      if (entry.getName().isEmpty() && entry.getExtension().isEmpty())
        continue;
      item.setName(entry.getName());
      item.setExtension(entry.getExtension());
      item.attributes = FILE_ARCHIVED;
      item.size = entry.size;
      item.allocatedSize = entry.allocatedSize;
    } else {
      const GString& last = hdir->lastSubdirectory;
      if (last.length() == end - start && std::memcmp(last.cstring(), entryDir.cstring() + start, last.length()) == 0)
        continue;
      // A file of the same name sorts before the entries below the
      // directory, so it was returned already.
      const bool taken = items.findEntryIndex(GString(entryDir, 0, end)) >= 0;
      hdir->lastSubdirectory = GString(entryDir, start, end - start);
      if (taken)
        continue;
      GString name;
      GString extension;
      GFile::SplitPath(hdir->lastSubdirectory, nullptr, nullptr, &name, &extension);
      item.setName(name);
      item.setExtension(extension);
      item.attributes = FILE_DIRECTORY | FILE_ARCHIVED;
      item.size = 0;
      item.allocatedSize = 0;
    }
    item.timeCreate = entry.timeCreate;
    item.timeWrite = entry.timeWrite;
    item.timeAccess = entry.timeAccess;
    item.ordinal = hdir->counter++;
    hdir->index++;
    return true;
  }
  hdir->index = count;
  return false;
}

void GVfsArchiveFile::findClose(int handle)
{
  if (handle == 0)
    return;
  handles.remove(HandleKey(handle));
}

GString GVfsArchiveFile::getCurrentDirectory(bool withSlash)
{
  GString dir = currentDirectory;
  if (withSlash && !dir.isEmpty())
    appendSlash(dir);
  return dir;
}

GString GVfsArchiveFile::getPhysicalSelfName()
{
  return archiveItem.getFullPath();
}

GString GVfsArchiveFile::getLogicalSelfName()
{
  return archiveItem.getFileName();
}

int GVfsArchiveFile::setCurrentDirectory(const GString& dir)
{
  GString copy = dir;
  if (!copy.isEmpty() && isSlash(copy.lastChar()))
    copy.removeLastChar();
  if (!copy.isEmpty()) {
    copy += '/';
    const int position = findItemPosition(copy);
    if (position >= items.getCount() || !items.getKey(position).beginsWith(copy))
      return ERROR_PATH_NOT_FOUND;
  }
  currentDirectory = copy;
  return NO_ERROR;
}
