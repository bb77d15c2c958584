// A file system for the panel's tests that lists given entries, may fold
// case, may announce a slow search, may pause before each entry, and may
// fail after some entries.
#ifndef TESTS_VORN_SCRIPTEDVFS_H
#define TESTS_VORN_SCRIPTEDVFS_H

#include <string>
#include <utility>
#include <vector>

#include "quor/GThread.h"
#include "quor/vfs/GVfs.h"

// A file system that lists given entries, may fold case, may be slow, and
// may fail after some entries.
class ScriptedVfs : public GVfs
{
public:
  std::vector<std::pair<std::string, int>> entries;
  bool casePreserving = true;
  bool slow = false;
  int failAfter = -1;
  int pauseMillis = 0;
  size_t next = 0;

  // Files named f0, f1 ... .
  void addFiles(int count)
  {
    for (int i = 0; i < count; i++)
      entries.emplace_back("f" + std::to_string(i), 0);
  }

  int findFirst(GFileItem& item, const GString&, bool*, int* preloadCount) override
  {
    if (preloadCount != nullptr)
      *preloadCount = static_cast<int>(entries.size());
    next = 0;
    return findNext(1, item) ? 1 : 0;
  }
  bool findFirstMightTakeLongTime() override { return slow; }
  bool findNext(int, GFileItem& item) override
  {
    if (failAfter >= 0 && static_cast<int>(next) == failAfter)
      gthrow_(GIOException("The archive is damaged."));
    if (next >= entries.size())
      return false;
    if (pauseMillis > 0)
      GThread::Sleep(pauseMillis);
    item.clear();
    item.path = GFile(entries[next].first.c_str());
    item.attributes = entries[next].second;
    next++;
    return true;
  }
  void findClose(int) override {}
  GString getCurrentDirectory(bool) override { return GString::Empty; }
  const GString& getFileSystemName() override
  {
    static const GString name("SCRIPTED");
    return name;
  }
  GString getRootDir() override { return GString::Empty; }
  GString getPhysicalSelfName() override { return "scripted.zip"; }
  GString getLogicalSelfName() override { return "scripted.zip"; }
  bool isCurrentDirectoryTheRoot() override { return true; }
  bool needsPhysicalFilePreparation() override { return false; }
  bool isSlash(char c) const override { return c == '\\'; }
  File* preparePhysicalFile(const GString&, WorkStatus&, const GString&) override { return nullptr; }
  int setCurrentDirectory(const GString&) override { return 0; }
  GString& appendSlash(GString& path) const override { return path; }
  bool supportsChangeFileNameCase() override { return false; }
  bool supportsCreateDirectory() override { return false; }
  bool supportsDelete() override { return false; }
  bool isFileNameCasePreserving() override { return casePreserving; }
  bool isFileNameCaseSensitive() override { return false; }
};

#endif
