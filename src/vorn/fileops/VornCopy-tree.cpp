// The copy of a directory tree, on the worker thread.
//
// A linked directory inside the tree is copied as the link it is and never
// entered. The directory's attributes, permission bits and times are given
// after its entries: a read-only source directory would otherwise refuse its
// own entries in the copy, and writing the entries would move its time.

#include <memory>

#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GStringl.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "vorn/fileops/VornCopy.h"

unsigned char VornCopy::copyDirectory(const GFile& src, GFile& dst, bool* skipped, bool topLevel)
{
  // Only this and copyEntries lie on the chain of calls down the tree; the
  // rest of a level's work is done in calls that have returned.
  *skipped = true;
  if (treeDepth >= MaxTreeDepth)
    return refuseDeeperLevel(dst);
  struct Level {
    int& depth;
    explicit Level(int& depth) : depth(depth) { depth++; }
    ~Level() { depth--; }
  } level(treeDepth);
  DirectoryCopy d;
  unsigned char r = enterDirectory(src, dst, topLevel, d);
  if (r != RESULT_RUNNING + 1)
    return r;
  r = copyEntries(d);
  if (r != RESULT_RUNNING)
    return r;
  r = leaveDirectory(d);
  if (r != RESULT_RUNNING + 1)
    return r;
  *skipped = false;
  return RESULT_RUNNING;
}

unsigned char VornCopy::refuseDeeperLevel(const GFile& dst)
{
  MessageBoxAnswer answer =
      ask("%Txt_Copy_Error_CreateDir", GVArgs(dst.getFullPath()).add(ErrorText(ERROR_FILENAME_EXCED_RANGE)),
          GProgram::MB_TYPE_ERROR, "Sa");
  if (answer != GMessageBox::ANSWER_SKIP)
    return RESULT_ABORTED;
  countSkipped(1);
  return RESULT_RUNNING;
}

unsigned char VornCopy::enterDirectory(const GFile& src, GFile& dst, bool topLevel, DirectoryCopy& d)
{
  d.srcPath = src.getFullPath();
  const GString& srcPath = d.srcPath;
  const GString srcName = src.getFileName();
  curSrcPath = srcPath;
  GFile::AppendSlash(curSrcPath);
  curDstPath = dst.getFullPath();
  GFile::AppendSlash(curDstPath);
  updateMonitorFromLoop();

  int attrError = 0;
  d.sourceAttributes = GFile::GetFileAttributes(srcPath, &attrError);
  const int sourceAttributes = d.sourceAttributes;
  if (attrError != NO_ERROR) {
    MessageBoxAnswer answer =
        ask("%Txt_Copy_Error_UnknownCopyErr", GVArgs(srcPath).add(dst.getFullPath()).add(ErrorText(attrError)),
            GProgram::MB_TYPE_ERROR, "Sa");
    if (answer != GMessageBox::ANSWER_SKIP)
      return RESULT_ABORTED;
    countSkipped(1);
    return RESULT_RUNNING;
  }
  // A read-only directory keeps its entries on Linux: a move must make it
  // writable before they can go, so it asks before anything is done.
  if (move && (sourceAttributes & FILE_READONLY) != 0) {
    if (!moveReadOnlyAll && !noConfirmations) {
      MessageBoxAnswer answer =
          ask("%Txt_Copy_Confirm_MoveReadOnlySourceDir", GVArgs(srcPath), GProgram::MB_TYPE_QUESTION, "Yy!sc");
      if (answer == GMessageBox::ANSWER_YESTOALL)
        moveReadOnlyAll = true;
      else if (answer == GMessageBox::ANSWER_CANCEL)
        return RESULT_STOPPED;
      else if (answer != GMessageBox::ANSWER_YES)
        return RESULT_RUNNING;
    }
    d.sourceMadeWritable = GFile::SetFileAttributes(srcPath, sourceAttributes & ~FILE_READONLY) == NO_ERROR;
  }

  // The large parts of a level live on the heap: the stack holds only the
  // chain of calls.
  auto eas = std::make_unique<GExtendedAttributes>(srcPath);
  bool restoredLongName = restoreLongName(srcPath, dst);
  GString shortName;
  GString& dstPath = d.dstPath;
  int attempt = 1;
  for (;;) {
    dstPath = dst.getFullPath();
    LXPATHID existing{};
    APIRET rc;
    // Inside the tree a link in the destination is not followed: the copy
    // stays in the directory the user chose.
    if (LxQueryPathId(dstPath.cstring(), topLevel, &existing) == NO_ERROR) {
      // An existing directory is merged into; anything else is in the way.
      if (existing.kind == LXPK_DIRECTORY)
        break;
      rc = ERROR_ACCESS_DENIED;
    } else {
      rc = GFile::CreateDirectory(dstPath);
      if (rc == NO_ERROR)
        break;
      if (attempt == 1 && !renameOnly && drivesDiffer() &&
          (IsNameRefused(rc) || (rc == ERROR_PATH_NOT_FOUND && restoredLongName))) {
        if (restoredLongName) {
          dst.setFileName(srcName);
          restoredLongName = false;
          attempt = 0;
        } else {
          const unsigned char shortened = shortenName(dst, shortName);
          if (shortened != RESULT_RUNNING + 1) {
            if (shortened == RESULT_RUNNING)
              countSkipped(1);
            return shortened;
          }
        }
        attempt++;
        continue;
      }
    }
    MessageBoxAnswer answer =
        askError("%Txt_Copy_Error_CreateDir", GVArgs(dstPath), rc, "Rsa", "VornCopy::enterDirectory()");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    if (d.sourceMadeWritable)
      (void)GFile::SetFileAttributes(srcPath, sourceAttributes);
    if (answer == GMessageBox::ANSWER_SKIP) {
      countSkipped(1);
      return RESULT_RUNNING;
    }
    return RESULT_ABORTED;
  }

  if (!shortName.isEmpty()) {
    eas->setEAString("VORN_SHORTNAME", shortName);
    eas->setEAString(".LONGNAME", srcName);
  }
  if (eas->getEACount() > 0 && !copyWithoutEAsAll) {
    APIRET rc = eas->writeEAs(dstPath);
    // A drive without extended attributes gets the question a file gets,
    // rather than an end of the job without a word.
    if (rc == ERROR_EAS_NOT_SUPPORTED) {
      MessageBoxAnswer answer =
          ask("%Txt_Copy_Confirm_EAsNotSupported", GVArgs(srcPath).add(dstPath), GProgram::MB_TYPE_ERROR, "Yy!nc");
      if (answer == GMessageBox::ANSWER_YESTOALL)
        copyWithoutEAsAll = true;
      else if (answer != GMessageBox::ANSWER_YES)
        return RESULT_ABORTED;
    } else if (rc != NO_ERROR) {
      MessageBoxAnswer answer =
          ask("%Txt_Copy_Error_CreateDir", GVArgs(dstPath).add(ErrorText(rc)), GProgram::MB_TYPE_ERROR, "Sa");
      if (answer != GMessageBox::ANSWER_SKIP)
        return RESULT_ABORTED;
    }
  }
  if (topLevel && removeNameEAs)
    RemoveNameEAs(dstPath);
  doneCount++;
  bytesDone++;

  return RESULT_RUNNING + 1;
}

unsigned char VornCopy::copyEntries(const DirectoryCopy& d)
{
  const GString& srcPath = d.srcPath;
  const GString& dstPath = d.dstPath;
  // The new directory must never be copied into itself, should it appear in
  // the listing of its own source.
  LXPATHID made{};
  const bool madeKnown = LxQueryPathId(dstPath.cstring(), TRUE, &made) == NO_ERROR;

  GString srcPrefix = srcPath;
  GFile::AppendSlash(srcPrefix);
  GString dstPrefix = dstPath;
  GFile::AppendSlash(dstPrefix);
  auto list = std::make_unique<GFile::List>();
  for (;;) {
    GString pattern = srcPrefix;
    pattern += "*";
    APIRET rc = list->fill(pattern, true, true, true, true);
    if (rc == NO_ERROR || rc == ERROR_NO_MORE_FILES)
      break;
    // A directory that cannot be read is not passed off as copied.
    GString text = ErrorText(rc);
    MessageBoxAnswer answer =
        ask("%Txt_Copy_Error_UnknownCopyErr", GVArgs(srcPath).add(dstPath).add(text), GProgram::MB_TYPE_ERROR, "Rsa");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    if (answer != GMessageBox::ANSWER_SKIP)
      return RESULT_ABORTED;
    list->clear();
    skippedCount++;
    break;
  }
  for (int i = 0; i < list->getCount(); i++) {
    if (result != RESULT_RUNNING)
      return result;
    const GFile::List::Item& entry = list->getItem(i);
    GString childSrc = srcPrefix;
    childSrc += entry.getName();
    GString childDst = dstPrefix;
    childDst += entry.getName();
    GFile s(childSrc);
    GFile d(childDst);
    bool childSkipped = false;
    LXPATHID child{};
    if (madeKnown && entry.isDirectory() && LxQueryPathId(childSrc.cstring(), FALSE, &child) == NO_ERROR &&
        child.device == made.device && child.inode == made.inode)
      continue;
    unsigned char r = entry.isDirectory() && !entry.isLink()
                          ? copyDirectory(s, d, &childSkipped, false)
                          : copyFile(static_cast<long long>(entry.getSize()), s, d, &childSkipped, false);
    if (r != RESULT_RUNNING)
      return r;
  }
  if (result != RESULT_RUNNING)
    return result;

  return RESULT_RUNNING;
}

unsigned char VornCopy::leaveDirectory(const DirectoryCopy& d)
{
  const GString& srcPath = d.srcPath;
  const GString& dstPath = d.dstPath;
  int attributes = d.sourceAttributes;
  if (sourceIsCdRom)
    attributes &= ~FILE_READONLY;
  for (;;) {
    APIRET rc = GFile::SetFileAttributes(dstPath, attributes & ~(FILE_DIRECTORY | FILE_LINK));
    if (rc == NO_ERROR)
      rc = LxCopyPathInfo(srcPath.cstring(), dstPath.cstring());
    if (rc == NO_ERROR && sourceIsCdRom)
      rc = GFile::SetFileAttributes(dstPath, attributes & ~(FILE_DIRECTORY | FILE_LINK));
    if (rc == NO_ERROR)
      break;
    MessageBoxAnswer answer =
        ask("%Txt_Copy_Error_CreateDir", GVArgs(dstPath).add(ErrorText(rc)), GProgram::MB_TYPE_ERROR, "Rsa");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    if (answer != GMessageBox::ANSWER_SKIP)
      return RESULT_ABORTED;
    break;
  }

  if (move) {
    for (;;) {
      APIRET rc = GFile::RemoveDirectory(srcPath);
      if (rc == NO_ERROR)
        break;
      MessageBoxAnswer answer =
          askError("%Txt_Copy_Error_DeleteSourceDir", GVArgs(srcPath), rc, "Rsa", "VornCopy::leaveDirectory()");
      if (answer == GMessageBox::ANSWER_RETRY)
        continue;
      if (d.sourceMadeWritable)
        (void)GFile::SetFileAttributes(srcPath, d.sourceAttributes);
      if (answer == GMessageBox::ANSWER_SKIP)
        return RESULT_RUNNING;
      return RESULT_ABORTED;
    }
  }
  return RESULT_RUNNING + 1;
}
