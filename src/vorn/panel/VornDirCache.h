#ifndef VORNDIRCACHE_H
#define VORNDIRCACHE_H

#include <vector>

#include "quor/primitives/GString.h"
#include "vorn/fileops/VornDirProgressBase.h"

// Every directory of one drive, kept in a plain text file (one path a
// line), so that a typed part of a name can take the user there. The list
// is rebuilt only by a scan of the whole drive, which stays on the drive's
// file system.
class VornDirCache : public VornDirProgressBase
{
public:
  const int drive;
  // Native path of the cache file.
  const GString filePath;

private:
  bool rescanned = false;
  bool changed = false;
  std::vector<GString> dirs;

public:
  // drive 1 is A:. cacheDir (native) holds the file; empty: the user's
  // cache directory. Reads the file.
  explicit VornDirCache(int drive, const GString& cacheDir = GString::Empty);
  virtual ~VornDirCache() override;

  // $XDG_CACHE_HOME/tarvo, else ~/.cache/tarvo.
  static GString DefaultCacheDirectory();

  const std::vector<GString>& getDirs() const { return dirs; }
  bool isChanged() const { return changed; }

  // A file that cannot be read leaves the list as it was.
  void readFromProfile();
  // Only a changed list is written; a file that cannot be written is
  // skipped and the list stays changed.
  void writeToProfile();
  // Scans the whole drive behind the progress dialog, then writes the file.
  // A cancelled scan keeps what it found.
  bool reScan();
  // The pick list for match; offers a scan when nothing matches. True with
  // dir set when the user has a directory.
  bool pickFromList(const GString& match, GString& dir);
  void clear() { dirs.clear(); }
  void add(const GString& dir) { dirs.push_back(dir); }

  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) override;
};

#endif
