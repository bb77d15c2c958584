#ifndef GVFSLOCAL_H
#define GVFSLOCAL_H

#include "quor/util/GDriveInfo.h"
#include "quor/vfs/GVfs.h"

// The local file system. It keeps its own current directory, but changing
// it changes the process's current drive and directory too, so every local
// file system of the process shares the system's view.
class GVfsLocal : public GVfs
{
private:
  GString currentDirectory;
  GDriveInfo driveInfo;
  unsigned long long lastDriveInfoRefresh = 0;
  bool driveInfoRefreshed = false;

  // The first entry of a search of every entry at that level.
  int startSearch(GFileItem& item, const GString& dir, ULONG level);

public:
  // Starts in the current directory of the current drive.
  GVfsLocal();
  virtual ~GVfsLocal() override;

  virtual void fillList(GFile::List& list, const GString& pathPattern, bool includeFiles, bool includeDirs,
                        bool includeHidden, bool includeSystem) override;
  // Find errors are not reported: a directory that cannot be read lists as
  // empty. The cancel flag and the counter play no part.
  virtual int findFirst(GFileItem& item, const GString& dir = GString::Empty, bool* cancel = nullptr,
                        int* preloadCount = nullptr) override;
  // As findFirst, but the items found (here and by findNext) carry only
  // their names and kinds: directory, link, and hidden for a dot name; no
  // sizes, times or other attributes. Far cheaper for a walk that needs no
  // more.
  int findFirstNamesAndKinds(GFileItem& item, const GString& dir);
  virtual bool findFirstMightTakeLongTime() override { return false; }
  virtual bool findNext(int handle, GFileItem& item) override;
  virtual void findClose(int handle) override;
  virtual GString getCurrentDirectory(bool withSlash) override;
  virtual const GString& getFileSystemName() override;
  virtual GString getRootDir() override;
  virtual GString getPhysicalSelfName() override { return GString::Empty; }
  virtual GString getLogicalSelfName() override { return GString::Empty; }
  virtual bool isCurrentDirectoryTheRoot() override;
  virtual bool needsPhysicalFilePreparation() override { return false; }
  virtual bool isSlash(char c) const override { return GFile::IsSlash(c); }
  // The file where it is; it is not tested that it exists.
  virtual File* preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix) override;
  virtual int setCurrentDirectory(const GString& dir) override;
  virtual GString& appendSlash(GString& path) const override { return GFile::AppendSlash(path); }
  virtual bool supportsChangeFileNameCase() override { return !isFAT(); }
  virtual bool supportsCreateDirectory() override { return true; }
  virtual bool supportsDelete() override { return true; }
  virtual bool isFileNameCasePreserving() override { return !isFAT(); }
  // Linux file systems mostly tell names apart by case; the answer is that
  // of the file system holding the current directory.
  virtual bool isFileNameCaseSensitive() override;

  // Refreshes the drive information at most once a second unless forced.
  void updateDriveInfo(bool force);
  GDriveInfo& getDriveInfo();
  char getCurrentDriveLetter();
  GString getCurrentDriveStr();
  bool isFAT();
};

#endif
