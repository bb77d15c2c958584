/*
 * Keeps the directories of one drive in memory and mirrors them in a text file whose name carries
 * the drive letter. The constructor sets the scan to report directories only and then loads the
 * file. A rescan empties the list, lets the inherited directory processor feed handleFileItem, and
 * writes the result. The pick list works on the loaded entries and offers a rescan when it finds
 * no match. The changed flag links these steps, as the file is written only while it is set.
 */
#include "vorn/panel/VornDirCache.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "vorn/dialogs/VornDlgDirCache.h"

namespace {
// Drive 3 gives 3 + 96 = 99, the letter c. A directory without a closing slash gets one; with no
// directory at all the bare name is returned, relative to the working directory.
GString CacheFilePath(int drive, const GString& cacheDir)
{
  GString dir = cacheDir.isEmpty() ? VornDirCache::DefaultCacheDirectory() : cacheDir;
  if (!dir.isEmpty() && dir.lastChar() != '/')
    dir += '/';
  return dir + GString("vorn_dc.{%c}", GVArgs(static_cast<char>(drive + 96)));
}

char DriveLetter(int drive)
{
  return static_cast<char>(drive + 64);
}
}  // namespace

VornDirCache::VornDirCache(int drive, const GString& cacheDir)
    : VornDirProgressBase(nullptr, false, false, "%TxtDirCache_ScannerNowReading", "", false, true, true, true),
      drive(drive), filePath(CacheFilePath(drive, cacheDir))
{
  includeSubDirs = true;
  ownFilter.operateOnFiles = false;
  ownFilter.operateOnDirectories = true;
  ownFilter.includeFiles = "*";
  dirs.reserve(512);
  readFromProfile();
}

VornDirCache::~VornDirCache() = default;

// Only absolute paths are taken from the environment; with neither variable usable the result is
// empty.
GString VornDirCache::DefaultCacheDirectory()
{
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/')
    return GString(xdg) + "/tarvo";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return GString(home) + "/.cache/tarvo";
  return GString::Empty;
}

void VornDirCache::readFromProfile()
{
  std::ifstream in(filePath.cstring(), std::ios::binary);
  if (!in)
    return;
  clear();
  changed = false;
  std::string line;
  line.reserve(256);
  while (std::getline(in, line)) {
    // getline has already removed the newline, so this strips the carriage return of a file with
    // CRLF line ends.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    dirs.emplace_back(line.c_str());
  }
}

void VornDirCache::writeToProfile()
{
  if (!changed) {
    GTRACE_(GLog::DEBUG, "Hasn't changed, so return without writing.");
    return;
  }
  GTRACE_(GLog::DEBUG, GString("Write directory cache to file: \"%s\"", GVArgs(filePath)));
  // The directory holds what the user's drives contain: the user's alone.
  GString dir = filePath;
  const int slash = dir.lastIndexOf('/');
  if (slash > 0) {
    dir.cutTailFrom(slash);
    // Creates each missing level from the top down, since mkdir makes only one: "/a/b" gives "/a"
    // at i = 2 and "/a/b" at i = 4. Failures are ignored because existing levels fail too; opening
    // the file decides.
    for (int i = 1; i <= dir.length(); i++)
      if (i == dir.length() || dir[i] == '/')
        (void)::mkdir(dir.substring(0, i).cstring(), 0700);
  }
  std::ofstream out(filePath.cstring(), std::ios::binary | std::ios::trunc);
  if (!out)
    return;
  for (const GString& d : dirs)
    out << d.cstring() << '\n';
  // Closing flushes the buffer, so a late write error still leaves the list marked as changed.
  out.close();
  if (out)
    changed = false;
}

bool VornDirCache::reScan()
{
  clear();
  const bool result = startTheDirectoryProcessor(GString::Empty, GStringl("%TxtDirCache_ScannerTitle"), drive);
  // Set whatever the scan returned, or writeToProfile would skip the partial list of a cancelled
  // scan.
  changed = true;
  writeToProfile();
  return result;
}

bool VornDirCache::handleFileItem(GFileItem&, int, bool*, bool* updatePanelItem)
{
  // Stored before the stop check, so the directory in hand is kept.
  dirs.push_back(currentPath);
  // Found below the drive's root: no panel item to update.
  *updatePanelItem = false;
  return !isStopRequested() && !cancelled;
}

bool VornDirCache::pickFromList(const GString& match, GString& dir)
{
  dir = GString::Empty;
  rescanned = false;
  GProgram& program = GProgram::GetProgram();
  GWindow* owner = program.getMainWindow();
  for (;;) {
    VornDlgDirCache dlg(this, match);
    const GString result = dlg.execute(owner);
    // "?" is the dialog's answer for no match; an empty result ends the pick without a directory.
    if (result != "?") {
      if (result.isEmpty())
        return false;
      dir = result;
      return true;
    }
    if (rescanned) {
      (void)program.showOwnedMessageBox(
          owner, GStringl("%TxtDirCache_ScannedOkNotFound", GVArgs(DriveLetter(drive)).add(match)));
      return false;
    }
    const GString question = GStringl("%TxtDirCache_NoMatchAskScanNow", GVArgs(match).add(DriveLetter(drive)));
    if (program.showOwnedMessageBox(owner, question, GProgram::MB_TYPE_QUESTION, "Ync") != GProgram::MB_ANSWER_YES)
      return false;
    (void)reScan();
    // Allows one scan per call: a second "?" ends in the message above instead of another
    // question.
    rescanned = true;
  }
}
