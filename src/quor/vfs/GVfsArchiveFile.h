#ifndef GVFSARCHIVEFILE_H
#define GVFSARCHIVEFILE_H

#include <string_view>

#include "quor/util/GKeyBag.h"
#include "quor/vfs/GVfs.h"

// The common base of the file systems that show an archive as a directory
// tree. The entries sit in one bag sorted by their full paths inside the
// archive (docs/guide/a.txt), or in a derived class's own table in the same
// order (see entryKey); the listing of a directory turns the entries
// below it into files and directories, including directories that exist
// only as parts of longer paths. A derived class reads the entries
// (loadItems) and extracts one into a real file (preparePhysicalFile).
class GVfsArchiveFile : public GVfs
{
public:
  // One entry: its path is the entry's full path inside the archive.
  class Item : public GFileItem
  {
  public:
    long long localHeaderOffset = 0;

    Item();
    Item(const Item&) = default;
    virtual ~Item() override;
  };

  // One open search.
  class HDir : public GObject
  {
  public:
    int index = 0;
    int counter = 0;
    GString dir;
    // The names returned that no entry key stands for: "..".
    GKeyBag<GString>* names = nullptr;
    // The subdirectory returned last: the entries below one subdirectory
    // are contiguous in key order, so the ones after it are skipped by one
    // comparison.
    GString lastSubdirectory;
    // Reused for the names handed out, so that a listing does not allocate
    // a string for each of them.
    GString scratch;

    HDir(int index, const GString& dir);
    virtual ~HDir() override;
    HDir(const HDir&) = delete;
    HDir& operator=(const HDir&) = delete;
  };

protected:
  GFileItem archiveItem;
  GKeyBag<Item> items;
  GString currentDirectory;
  GKeyBag<HDir> handles;
  bool itemsLoaded = false;

public:
  // Throws GFileNotFoundException when the archive does not exist.
  explicit GVfsArchiveFile(const GString& archivePath);
  virtual ~GVfsArchiveFile() override;

  // The first search of the file system reads the entries, under this
  // object's monitor; an exception of that reading passes through.
  virtual int findFirst(GFileItem& item, const GString& dir = GString::Empty, bool* cancel = nullptr,
                        int* preloadCount = nullptr) override;
  virtual bool findFirstMightTakeLongTime() override { return true; }
  virtual bool findNext(int handle, GFileItem& item) override;
  virtual void findClose(int handle) override;
  virtual GString getCurrentDirectory(bool withSlash) override;
  virtual GString getRootDir() override { return GString::Empty; }
  virtual GString getPhysicalSelfName() override;
  virtual GString getLogicalSelfName() override;
  virtual bool isCurrentDirectoryTheRoot() override { return currentDirectory.isEmpty(); }
  virtual bool needsPhysicalFilePreparation() override { return true; }
  // 3 (ERROR_PATH_NOT_FOUND) for a directory that no entry lies in.
  virtual int setCurrentDirectory(const GString& dir) override;

  // Reads the entries into the bag; both pointers may be null. Does nothing
  // here.
  virtual void loadItems(bool* cancel, int* counter);

  int getItemCount() const { return entryCount(); }
  const GFileItem& getArchiveItem() const { return archiveItem; }

protected:
  // One entry's path split as GFile splits it: the directory with its last
  // slash, the name and the extension.
  struct EntryParts {
    std::string_view directory;
    std::string_view name;
    std::string_view extension;
  };

  // What a listing reads of the entries, in key order. They answer from
  // the bag; a file system that keeps its entries in a table of its own
  // answers all four instead.
  virtual int entryCount() const { return items.getCount(); }
  virtual std::string_view entryKey(int index) const;
  virtual EntryParts entryParts(int index) const;
  // The sizes and time stamps of the entry into a listed file.
  virtual void copyEntryFacts(int index, GFileItem& item) const;

  // The index of the key, or -1.
  int findEntry(std::string_view key) const;

private:
  // The index of the key, or where it would be inserted.
  int findItemPosition(std::string_view key) const;
};

#endif
