#ifndef GVFS_H
#define GVFS_H

#include <atomic>

#include "quor/vfs/GFile.h"
#include "quor/vfs/GFileItem.h"

// The one interface through which directories are read and navigated,
// whatever holds them: a local drive or an archive opened as a directory
// tree. The panels keep a stack of these, the local file system at the
// bottom.
//
// Index:
//   1. Virtual operations, in slot order
//   2. Shared operations
class GVfs : public GObject
{
public:
  // A real file made for a file of a file system. When it is a temporary
  // copy (deleteOnDestroy), deleting the object removes the file.
  class File : public GObject
  {
  public:
    GString virtualName;
    GString physicalPath;
    bool isDirectory;
    bool deleteOnDestroy;

    File(const GString& virtualName, const GString& physicalPath, bool isDirectory, bool deleteOnDestroy);
    virtual ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
  };

  // The shared state of one long operation: the worker writes the progress
  // and polls the cancel flag, the progress dialog reads the one and sets
  // the other. Both are atomics because two threads touch them.
  class WorkStatus : public GObject
  {
  private:
    std::atomic<bool> cancelRequested{false};
    std::atomic<long long> progress{0};

  public:
    WorkStatus();
    virtual ~WorkStatus() override;
    WorkStatus(const WorkStatus&) = delete;
    WorkStatus& operator=(const WorkStatus&) = delete;

    void requestCancel() { cancelRequested.store(true); }
    bool isCancelRequested() const { return cancelRequested.load(); }
    void setProgress(long long value) { progress.store(value); }
    long long getProgress() const { return progress.load(); }
  };

  // ERROR_CIRCULARITY_REQUESTED: the destination is the source or lies in it.
  static constexpr int CircularityRequested = 250;

  GVfs();
  virtual ~GVfs() override;
  GVfs(const GVfs&) = delete;
  GVfs& operator=(const GVfs&) = delete;

  // --- 1. Virtual operations, in slot order ------------------------------------------

  // Fills the list with the matching items of one directory: the directory
  // part of pathPattern is read, its file-name part is the wildcard pattern.
  virtual void fillList(GFile::List& list, const GString& pathPattern, bool includeFiles, bool includeDirs,
                        bool includeHidden, bool includeSystem);
  // Opens a search over a directory ("" = the current one) and fills the
  // first item; 0 means no search was opened.
  virtual int findFirst(GFileItem& item, const GString& dir = GString::Empty, bool* cancel = nullptr,
                        int* preloadCount = nullptr) = 0;
  virtual bool findFirstMightTakeLongTime() = 0;
  // False at the end of the search.
  virtual bool findNext(int handle, GFileItem& item) = 0;
  virtual void findClose(int handle) = 0;
  virtual GString getCurrentDirectory(bool withSlash) = 0;
  virtual const GString& getFileSystemName() = 0;
  virtual GString getRootDir() = 0;
  // The container file of this file system, "" for a local drive.
  virtual GString getPhysicalSelfName() = 0;
  // The container's name as it is shown in paths, "" for a local drive.
  virtual GString getLogicalSelfName() = 0;
  // Resolves a directory to a full path in dest: 0, or the return code of a
  // failed current-directory query.
  virtual int getWalkedPath(const GString& srcDir, GString& dest) const;
  virtual bool isCurrentDirectoryTheRoot() = 0;
  virtual bool needsPhysicalFilePreparation() = 0;
  virtual bool isSlash(char c) const = 0;
  // A new real file for a file of this file system, owned by the caller; null
  // when the operation was cancelled.
  virtual File* preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix) = 0;
  // 0, or an OS/2 return code with the current directory unchanged.
  virtual int setCurrentDirectory(const GString& dir) = 0;
  // Appends the file system's separator to a non-empty path that lacks one.
  virtual GString& appendSlash(GString& path) const = 0;
  // Applies a walk ("..\x", "\y", "sub") to a directory string lexically;
  // false when a ".." climbed above the start (the path is rewritten anyway).
  virtual bool walkPath(GString& dir, const GString& walk) const;
  virtual bool supportsChangeFileNameCase() = 0;
  virtual bool supportsCreateDirectory() = 0;
  virtual bool supportsDelete() = 0;
  // When false the panels show names in lower case.
  virtual bool isFileNameCasePreserving() = 0;
  virtual bool isFileNameCaseSensitive() = 0;

  // --- 2. Shared operations ----------------------------------------------------------

  // True when the directory holds nothing but "." and "..", and when it
  // cannot be read. The flag, when given, is set to false at entry.
  bool isDirectoryEmpty(const GString& dir, bool* flag = nullptr);
  // 0; CircularityRequested when the destination is the source or lies
  // inside it; or the non-zero result of getWalkedPath.
  int testDirectoryCircularity(const GString& srcDir, const GString& dstDir) const;
  // The match of '*' and '?' that fillList uses; a trailing '?' may match
  // nothing.
  static bool WildcardMatch(GString name, GString pattern, bool caseSensitive);
};

#endif
