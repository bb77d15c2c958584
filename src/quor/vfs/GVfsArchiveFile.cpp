#include "quor/vfs/GVfsArchiveFile.h"

#include <charconv>
#include <memory>

namespace {

// Asked for on every findNext, so it is made without a string between.
GString HandleKey(int handle)
{
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits - 1, handle);
  *written.ptr = '\0';
  return GString(digits);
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

std::string_view GVfsArchiveFile::entryKey(int index) const
{
  const GString& key = items.getKey(index);
  return {key.cstring(), static_cast<size_t>(key.length())};
}

GVfsArchiveFile::EntryParts GVfsArchiveFile::entryParts(int index) const
{
  const GFile& path = items.getIndexedItem(index).path;
  auto view = [](const GString& s) { return std::string_view(s.cstring(), static_cast<size_t>(s.length())); };
  return {view(path.getDirectory()), view(path.getName()), view(path.getExtension())};
}

void GVfsArchiveFile::copyEntryFacts(int index, GFileItem& item) const
{
  const Item& entry = items.getIndexedItem(index);
  item.size = entry.size;
  item.allocatedSize = entry.allocatedSize;
  item.timeCreate = entry.timeCreate;
  item.timeWrite = entry.timeWrite;
  item.timeAccess = entry.timeAccess;
}

// The keys compare as unsigned bytes with case respected, as the bag orders
// them.
int GVfsArchiveFile::findItemPosition(std::string_view key) const
{
  int lo = 0;
  int hi = entryCount();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (entryKey(mid) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int GVfsArchiveFile::findEntry(std::string_view key) const
{
  const int position = findItemPosition(key);
  return position < entryCount() && entryKey(position) == key ? position : -1;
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
  std::unique_ptr<HDir> hdir(
      new HDir(findItemPosition({listed.cstring(), static_cast<size_t>(listed.length())}), listed));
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
  const int count = entryCount();
  if (hdir->index < 0 || hdir->index >= count)
    return false;

  const std::string_view listed(hdir->dir.cstring(), static_cast<size_t>(hdir->dir.length()));
  GString& scratch = hdir->scratch;
  auto setScratch = [&scratch](std::string_view text) -> const GString& {
    scratch.clear();
    scratch.append(text.data(), static_cast<int>(text.size()));
    return scratch;
  };
  for (; hdir->index < count; hdir->index++) {
    const EntryParts parts = entryParts(hdir->index);
    const std::string_view entryDir = parts.directory;
    // The entries of a directory and of everything below it are contiguous
    // in key order, so the first one outside ends the listing.
    if (entryDir.substr(0, listed.size()) != listed)
      break;
    // The first path part below the listed directory, found in place.
    const size_t dirLength = entryDir.size();
    size_t start = listed.size();
    if (start < dirLength && isSlash(entryDir[start]))
      start++;
    size_t end = start;
    while (end < dirLength && !isSlash(entryDir[end]))
      end++;

    if (end == start) {
      // The entry of the listed directory itself (docs/) has no name.
      if (parts.name.empty() && parts.extension.empty())
        continue;
      item.setName(setScratch(parts.name));
      item.setExtension(setScratch(parts.extension));
      item.attributes = FILE_ARCHIVED;
    } else {
      const std::string_view subdirectory = entryDir.substr(start, end - start);
      const GString& last = hdir->lastSubdirectory;
      if (std::string_view(last.cstring(), static_cast<size_t>(last.length())) == subdirectory)
        continue;
      // A file of the same name sorts before the entries below the
      // directory, so it was returned already.
      const bool taken = findEntry(entryDir.substr(0, end)) >= 0;
      hdir->lastSubdirectory = setScratch(subdirectory);
      if (taken)
        continue;
      GString name;
      GString extension;
      GFile::SplitPath(hdir->lastSubdirectory, nullptr, nullptr, &name, &extension);
      item.setName(name);
      item.setExtension(extension);
      item.attributes = FILE_DIRECTORY | FILE_ARCHIVED;
    }
    copyEntryFacts(hdir->index, item);
    if (item.isDirectory()) {
      item.size = 0;
      item.allocatedSize = 0;
    }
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
    const std::string_view prefix(copy.cstring(), static_cast<size_t>(copy.length()));
    const int position = findItemPosition(prefix);
    if (position >= entryCount() || entryKey(position).substr(0, prefix.size()) != prefix)
      return ERROR_PATH_NOT_FOUND;
  }
  currentDirectory = copy;
  return NO_ERROR;
}
