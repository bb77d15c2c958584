// The copy of one file (or one link) and its byte loop, on the worker thread.
//
// An existing destination is never opened for writing: the copy goes into a
// new file beside it and takes its place with one rename only when the
// bytes, the extended attributes, the attributes and the times are written.
// A failure, Skip or Cancel before that leaves the old file as it was.
//
// Contents: 1. copyFile - 2. links - 3. copyFile_ and the byte loop - 4. the
// block size and the monitor.

#include <cstdlib>
#include <mutex>

#include "quor/exceptions/GIOException.h"
#include "quor/gui/GMessageBox.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "quor/vfs/GFileItem.h"
#include "vorn/app/Vorn.h"
#include "vorn/fileops/VornCopy.h"

namespace {

constexpr int ProtectedBits = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM;

bool SameId(const LXPATHID& a, const LXPATHID& b)
{
  return a.device == b.device && a.inode == b.inode;
}

// A name for the new copy beside the file it will replace, hidden and
// unlikely to meet another.
GString TemporaryNameBeside(const GString& dstPath)
{
  static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  GString path = dstPath;
  GFile::CutFileName(path);
  path += ".";
  path += GFile::GetFileName(dstPath);
  path += ".tarvo-";
  for (int i = 0; i < 6; i++)
    path += Alphabet[std::rand() % 36];
  return path;
}

void CloseQuietly(GSysFileHandle& handle)
{
  if (handle != 0)
    (void)GFile::CloseFile(handle);
  handle = 0;
}

}  // namespace

// Whether dst is the very file src is, by any path: the same entry, or the
// same file at the end of their links.
bool VornCopy::IsSameFile(const GString& src, const GString& dst)
{
  LXPATHID s{}, d{};
  if (LxQueryPathId(src.cstring(), FALSE, &s) == NO_ERROR && LxQueryPathId(dst.cstring(), FALSE, &d) == NO_ERROR &&
      SameId(s, d))
    return true;
  return LxQueryPathId(src.cstring(), TRUE, &s) == NO_ERROR && LxQueryPathId(dst.cstring(), TRUE, &d) == NO_ERROR &&
         SameId(s, d);
}

// 1. copyFile -----------------------------------------------------------------

unsigned char VornCopy::copyFile(long long size, const GFile& src, GFile& dst, bool* skipped, bool topLevel)
{
  *skipped = true;
  const GString srcPath = src.getFullPath();
  const GString srcName = src.getFileName();
  curSrcPath = srcPath;
  curDstPath = dst.getFullPath();
  updateMonitorFromLoop();

  // Only a regular file is opened: a FIFO would block the job for ever and
  // a device would never end.
  LXPATHID kind{};
  if (LxQueryPathId(srcPath.cstring(), FALSE, &kind) == NO_ERROR) {
    if (kind.kind == LXPK_LINK)
      return copyLink(size, src, dst, skipped);
    if (kind.kind == LXPK_OTHER) {
      MessageBoxAnswer answer =
          skipSpecialAll ? GMessageBox::ANSWER_SKIPALL
                         : ask("%Txt_Copy_Error_CreateDest", GVArgs(srcPath).add(ErrorText(ERROR_SPECIAL_FILE)),
                               GProgram::MB_TYPE_ERROR, "Ss!a");
      if (answer == GMessageBox::ANSWER_SKIP || answer == GMessageBox::ANSWER_SKIPALL) {
        skipSpecialAll = skipSpecialAll || answer == GMessageBox::ANSWER_SKIPALL;
        countSkipped(size + 1);
        return RESULT_RUNNING;
      }
      return RESULT_ABORTED;
    }
  }

  // A read-only source of a move is asked about before anything is written,
  // so that Skip leaves both sides as they were; it is read-only again
  // unless it went.
  struct RestoreAttributes {
    GString path;
    int attributes = 0;
    ~RestoreAttributes()
    {
      if (!path.isEmpty())
        (void)GFile::SetFileAttributes(path, attributes);
    }
  } restoreSource;
  bool readOnlySource = false;
  if (move) {
    int err = 0;
    const int attributes = GFile::GetFileAttributes(srcPath, &err);
    if (err == NO_ERROR && (attributes & FILE_READONLY) != 0) {
      if (!moveReadOnlyAll && !noConfirmations) {
        MessageBoxAnswer answer =
            ask("%Txt_Copy_Confirm_MoveReadOnlySourceFile", GVArgs(srcPath), GProgram::MB_TYPE_QUESTION, "Yy!sc");
        if (answer == GMessageBox::ANSWER_YESTOALL)
          moveReadOnlyAll = true;
        else if (answer == GMessageBox::ANSWER_CANCEL)
          return RESULT_STOPPED;
        else if (answer != GMessageBox::ANSWER_YES) {
          countSkipped(size + 1);
          return RESULT_RUNNING;
        }
      }
      // Made writable only when it is to go, so that the copy stays
      // read-only as its source is.
      readOnlySource = true;
      restoreSource.attributes = attributes;
    }
  }

  GSysFileHandle hs = 0;
  for (;;) {
    int err = 0;
    hs = GFile::OpenFile(srcPath, &err, false, 0, 2, 0, nullptr);
    if (hs != 0)
      break;
    MessageBoxAnswer answer = askError("%Txt_Copy_Error_OpenSource", GVArgs(srcPath), static_cast<APIRET>(err), "Rsa",
                                       "VornCopy::copyFile()");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    if (answer == GMessageBox::ANSWER_SKIP) {
      countSkipped(size + 1);
      return RESULT_RUNNING;
    }
    return RESULT_ABORTED;
  }

  bool restoredLongName = restoreLongName(srcPath, dst);
  GString shortName;
  GString dstPath;
  GString writePath;
  bool replacing = false;
  GSysFileHandle hd = 0;
  int attempt = 1;
  const bool askOverwrite = Vorn::GetVorn().options.confirm.Overwrite;
  for (;;) {
    dstPath = dst.getFullPath();
    curDstPath = dstPath;
    LXPATHID existing{};
    const bool exists = LxQueryPathId(dstPath.cstring(), FALSE, &existing) == NO_ERROR;
    APIRET rc = NO_ERROR;
    if (exists && IsSameFile(srcPath, dstPath)) {
      MessageBoxAnswer answer = ask("%Txt_Copy_Error_CreateDest", GVArgs(dstPath).add(ErrorText(ERROR_SAME_FILE)),
                                    GProgram::MB_TYPE_ERROR, "Sa");
      CloseQuietly(hs);
      if (answer == GMessageBox::ANSWER_SKIP) {
        countSkipped(size + 1);
        return RESULT_RUNNING;
      }
      return RESULT_ABORTED;
    }
    if (exists && existing.kind != LXPK_FILE) {
      // A directory, link or special file is never replaced by a file.
      rc = ERROR_ACCESS_DENIED;
    } else if (exists) {
      if (!overwriteAll && !noConfirmations && askOverwrite) {
        MessageBoxAnswer answer =
            ask("%Txt_Copy_Confirm_DestAlreadyExist", GVArgs(dstPath), GProgram::MB_TYPE_QUESTION, "Yy!nc");
        if (answer == GMessageBox::ANSWER_YESTOALL) {
          overwriteAll = true;
        } else if (answer == GMessageBox::ANSWER_CANCEL) {
          CloseQuietly(hs);
          return RESULT_STOPPED;
        } else if (answer != GMessageBox::ANSWER_YES) {
          doneCount++;
          bytesDone += size + 1;
          CloseQuietly(hs);
          return RESULT_RUNNING;
        }
      }
      int err = 0;
      const int attributes = GFile::GetFileAttributes(dstPath, &err);
      if (err == NO_ERROR && (attributes & ProtectedBits) != 0 && !overwriteSysHidRdoAll && !noConfirmations) {
        MessageBoxAnswer answer =
            ask("%Txt_Copy_Confirm_OverwriteSysHidRdoFile", GVArgs(dstPath), GProgram::MB_TYPE_QUESTION, "Yy!sc");
        if (answer == GMessageBox::ANSWER_YESTOALL) {
          overwriteSysHidRdoAll = true;
        } else if (answer == GMessageBox::ANSWER_CANCEL) {
          CloseQuietly(hs);
          return RESULT_STOPPED;
        } else if (answer != GMessageBox::ANSWER_YES) {
          CloseQuietly(hs);
          countSkipped(size + 1);
          return RESULT_RUNNING;
        }
      }
      // The old file keeps its attributes until the new one replaces it.
      replacing = true;
      for (int tries = 0; tries < 100 && hd == 0; tries++) {
        int err2 = 0;
        writePath = TemporaryNameBeside(dstPath);
        hd = GFile::OpenFile(writePath, &err2, true, 1, 2, 0, nullptr);
        rc = static_cast<APIRET>(err2);
        if (rc != ERROR_OPEN_FAILED)
          break;
      }
    } else {
      replacing = false;
      writePath = dstPath;
      int err = 0;
      hd = GFile::OpenFile(writePath, &err, true, 1, 2, 0, nullptr);
      rc = static_cast<APIRET>(err);
    }
    if (GLog::Filter(GLog::DEBUG))
      GLog::Log(nullptr, this, __FILE__, __LINE__, "VornCopy::copyFile()",
                GString("renameOnly=%d", GVArgs(renameOnly ? 1 : 0)));
    if (hd != 0)
      break;

    if (attempt == 1 && !renameOnly && drivesDiffer() && IsNameRefused(rc)) {
      if (restoredLongName) {
        dst.setFileName(srcName);
        restoredLongName = false;
        attempt = 0;
      } else {
        const unsigned char shortened = shortenName(dst, shortName);
        if (shortened != RESULT_RUNNING + 1) {
          CloseQuietly(hs);
          if (shortened == RESULT_RUNNING)
            countSkipped(size + 1);
          return shortened;
        }
      }
      attempt++;
      continue;
    }
    MessageBoxAnswer answer =
        askError("%Txt_Copy_Error_CreateDest", GVArgs(dstPath), rc, "Rsa", "VornCopy::copyFile()");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    CloseQuietly(hs);
    if (answer == GMessageBox::ANSWER_SKIP) {
      countSkipped(size + 1);
      return RESULT_RUNNING;
    }
    return RESULT_ABORTED;
  }

  // The copy. A move and a replacement are flushed before the source goes
  // or the old file is replaced.
  bool copyEAs = true;
  const long long savedBytesDone = bytesDone;
  const bool syncAtEnd = move || replacing;
  for (;;) {
    APIRET rc = copyFile_(hs, hd, srcPath, srcName, shortName, writePath, copyEAs, syncAtEnd);
    if (rc == NO_ERROR || result != RESULT_RUNNING)
      break;
    bool retry = false;
    if (rc == ERROR_EAS_NOT_SUPPORTED && copyEAs) {
      MessageBoxAnswer answer = copyWithoutEAsAll ? GMessageBox::ANSWER_YES
                                                  : ask("%Txt_Copy_Confirm_EAsNotSupported",
                                                        GVArgs(srcPath).add(dstPath), GProgram::MB_TYPE_ERROR, "Yy!nc");
      if (answer == GMessageBox::ANSWER_YESTOALL) {
        copyWithoutEAsAll = true;
        answer = GMessageBox::ANSWER_YES;
      }
      if (answer == GMessageBox::ANSWER_YES) {
        copyEAs = false;
        retry = true;
      } else if (answer == GMessageBox::ANSWER_CANCEL) {
        result = RESULT_ABORTED;
        break;
      }
    }
    if (!retry) {
      result = RESULT_ABORTED;
      MessageBoxAnswer answer =
          askError("%Txt_Copy_Error_UnknownCopyErr", GVArgs(srcPath).add(dstPath), rc, "Rsa", "VornCopy::copyFile()");
      if (answer == GMessageBox::ANSWER_SKIP) {
        CloseQuietly(hs);
        CloseQuietly(hd);
        (void)GFile::RemoveFile(writePath);
        result = RESULT_RUNNING;
        bytesDone = savedBytesDone;
        countSkipped(size + 1);
        return RESULT_RUNNING;
      }
      if (answer != GMessageBox::ANSWER_RETRY)
        break;
      result = RESULT_RUNNING;
    }
    bytesDone = savedBytesDone;
    (void)GFile::SeekFromStart(hs, 0);
    (void)GFile::SeekFromStart(hd, 0);
    try {
      GFile::SetFileSize(hd, 0);
    } catch (GIOException&) {
      // The next pass writes over what is there and cuts the rest.
    }
  }
  CloseQuietly(hs);
  if (result != RESULT_RUNNING) {
    CloseQuietly(hd);
    (void)GFile::RemoveFile(writePath);
    return result;
  }

  // A close that fails (a full disk on a network file system) means the
  // copy is not safe, and the source must not go.
  APIRET rc = GFile::CloseFile(hd);
  hd = 0;
  if (rc == NO_ERROR && replacing)
    rc = LxRenameOver(writePath.cstring(), dstPath.cstring());
  if (rc != NO_ERROR) {
    MessageBoxAnswer answer =
        askError("%Txt_Copy_Error_UnknownCopyErr", GVArgs(srcPath).add(dstPath), rc, "Sa", "VornCopy::copyFile()");
    (void)GFile::RemoveFile(writePath);
    if (answer != GMessageBox::ANSWER_SKIP)
      return RESULT_ABORTED;
    bytesDone = savedBytesDone;
    countSkipped(size + 1);
    return RESULT_RUNNING;
  }

  if (move) {
    if (readOnlySource && GFile::SetFileAttributes(srcPath, restoreSource.attributes & ~FILE_READONLY) == NO_ERROR)
      restoreSource.path = srcPath;
    const unsigned char removed = removeMovedSource(srcPath, dstPath);
    if (removed != RESULT_RUNNING + 1) {
      if (removed == RESULT_RUNNING) {
        bytesDone = savedBytesDone;
        countSkipped(size + 1);
      }
      return removed;
    }
  }
  restoreSource.path = GString::Empty;
  *skipped = false;
  doneCount++;
  bytesDone++;
  if (topLevel && removeNameEAs)
    RemoveNameEAs(dstPath);
  return result;
}

// 2. Links --------------------------------------------------------------------

unsigned char VornCopy::copyLink(long long size, const GFile& src, GFile& dst, bool* skipped)
{
  const GString srcPath = src.getFullPath();
  const GString dstPath = dst.getFullPath();
  for (;;) {
    LXPATHID existing{};
    APIRET rc = NO_ERROR;
    if (LxQueryPathId(dstPath.cstring(), FALSE, &existing) == NO_ERROR) {
      LXPATHID self{};
      if (LxQueryPathId(srcPath.cstring(), FALSE, &self) == NO_ERROR && SameId(self, existing))
        rc = ERROR_SAME_FILE;
      else if (existing.kind == LXPK_DIRECTORY)
        rc = ERROR_ACCESS_DENIED;
      if (rc == NO_ERROR && !overwriteAll && !noConfirmations && Vorn::GetVorn().options.confirm.Overwrite) {
        MessageBoxAnswer answer =
            ask("%Txt_Copy_Confirm_DestAlreadyExist", GVArgs(dstPath), GProgram::MB_TYPE_QUESTION, "Yy!nc");
        if (answer == GMessageBox::ANSWER_YESTOALL) {
          overwriteAll = true;
        } else if (answer == GMessageBox::ANSWER_CANCEL) {
          return RESULT_STOPPED;
        } else if (answer != GMessageBox::ANSWER_YES) {
          doneCount++;
          bytesDone += size + 1;
          return RESULT_RUNNING;
        }
      }
      // A link holds no data: the old entry goes first.
      if (rc == NO_ERROR)
        rc = GFile::RemoveFile(dstPath);
    }
    if (rc == NO_ERROR)
      rc = LxCopyLink(srcPath.cstring(), dstPath.cstring());
    if (rc == NO_ERROR) {
      (void)LxCopyPathInfo(srcPath.cstring(), dstPath.cstring());
      break;
    }
    MessageBoxAnswer answer = askError("%Txt_Copy_Error_CreateDest", GVArgs(dstPath), rc,
                                       rc == ERROR_SAME_FILE ? "Sa" : "Rsa", "VornCopy::copyLink()");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    if (answer == GMessageBox::ANSWER_SKIP) {
      countSkipped(size + 1);
      return RESULT_RUNNING;
    }
    return RESULT_ABORTED;
  }
  if (move) {
    const unsigned char removed = removeMovedSource(srcPath, dstPath);
    if (removed != RESULT_RUNNING + 1) {
      if (removed == RESULT_RUNNING)
        countSkipped(size + 1);
      return removed;
    }
  }
  *skipped = false;
  doneCount++;
  bytesDone += size + 1;
  return RESULT_RUNNING;
}

// The source of a moved file goes once its copy is safe. RESULT_RUNNING + 1
// when it went; else the copy is gone too and the job's result (Skip is
// RESULT_RUNNING, for the caller to count).
unsigned char VornCopy::removeMovedSource(const GString& srcPath, const GString& dstPath)
{
  for (;;) {
    APIRET rc = GFile::RemoveFile(srcPath);
    if (rc == NO_ERROR)
      return RESULT_RUNNING + 1;
    MessageBoxAnswer answer =
        askError("%Txt_Copy_Error_DeleteSourceFile", GVArgs(srcPath), rc, "Rsa", "VornCopy::removeMovedSource()");
    if (answer == GMessageBox::ANSWER_RETRY)
      continue;
    // A move ends with the source or the copy, never both.
    (void)GFile::RemoveFile(dstPath);
    return answer == GMessageBox::ANSWER_SKIP ? RESULT_RUNNING : RESULT_ABORTED;
  }
}

// 3. copyFile_ and the byte loop ----------------------------------------------

APIRET VornCopy::copyFile_(GSysFileHandle src, GSysFileHandle dst, const GString& srcPath, const GString& originalFName,
                           const GString& shortenedFName, const GString& dstPath, bool yesCopyEAsIfAny, bool syncAtEnd)
{
  const long long startMillis = static_cast<long long>(GSystem::CurrentTimeMillis());
  GFileItem info;
  APIRET rc = info.queryFileInfo(src);
  if (rc != NO_ERROR) {
    logError("VornCopy::copyFile_()", "Error loading attributes of the source file");
    return rc;
  }
  if (sourceIsCdRom)
    info.attributes &= ~FILE_READONLY;
  if (yesCopyEAsIfAny) {
    GExtendedAttributes eas(src);
    if (!shortenedFName.isEmpty()) {
      eas.setEAString("VORN_SHORTNAME", shortenedFName);
      eas.setEAString(".LONGNAME", originalFName);
    }
    if (eas.getEACount() > 0) {
      rc = eas.writeEAs(dst);
      if (rc != NO_ERROR)
        return rc;
    }
  }
  const long long size = static_cast<long long>(info.size);
  // A file of one block gains nothing from reserving its space first.
  bool reserved = false;
  if (Vorn::GetVorn().options.fileCopy.preallocSpace && size > maxBuffSize && size <= 2147483647LL) {
    rc = LxAllocateFile(dst, size);
    if (rc != NO_ERROR && rc != ERROR_NOT_SUPPORTED)
      return rc;
    reserved = rc == NO_ERROR;
  }
  if (GLog::Filter(GLog::DEBUG))
    GLog::Log(nullptr, this, __FILE__, __LINE__, "VornCopy::copyFile_()",
              GString("Begin copy. fileSize=%s, yesCopyEAsIfAny=%s, maximumBuffSize=%d, originalFName=\"%s\", "
                      "shortenedFName=\"%s\"",
                      GVArgs(GString() += size)
                          .add(yesCopyEAsIfAny ? "true" : "false")
                          .add(maxBuffSize)
                          .add(originalFName)
                          .add(shortenedFName)));

  long long copied = 0;
  rc = copyBytes(src, dst, srcPath, &copied);
  if (rc != NO_ERROR || result != RESULT_RUNNING)
    return rc;
  // The copy ends where the bytes did: a source that shrank leaves no tail
  // of reserved zeros.
  if (reserved) {
    try {
      GFile::SetFileSize(dst, copied);
    } catch (GIOException& e) {
      return static_cast<APIRET>(e.getErrorCode());
    }
  }
  // Nothing holds other programs back from writing the source meanwhile;
  // a copy of a file that changed on the way is no copy of it.
  GFileItem after;
  if (after.queryFileInfo(src) == NO_ERROR &&
      (copied != size || static_cast<long long>(after.size) != size || after.timeWrite != info.timeWrite))
    return ERROR_SOURCE_CHANGED;

  // The permission bits carry read-only; only hidden, system and a cleared
  // archive bit need the attributes written as well.
  rc = NO_ERROR;
  if ((info.attributes & (FILE_HIDDEN | FILE_SYSTEM)) != 0 || (info.attributes & FILE_ARCHIVED) == 0)
    rc = info.setFileInfo(dst);
  if (rc == NO_ERROR)
    rc = LxCopyPathInfo(srcPath.cstring(), dstPath.cstring());
  if (rc == NO_ERROR && sourceIsCdRom)
    rc = GFile::SetFileAttributes(dstPath, info.attributes);
  if (rc == NO_ERROR && syncAtEnd)
    rc = DosResetBuffer(dst);
  if (rc != NO_ERROR)
    return rc;
  if (GLog::Filter(GLog::DEBUG))
    GLog::Log(nullptr, this, __FILE__, __LINE__, "VornCopy::copyFile_()",
              GString("Finished copying file \"%s\", without any error. It took %d ms.",
                      GVArgs(srcPath).add(static_cast<int>(GSystem::CurrentTimeMillis() - startMillis))));
  return NO_ERROR;
}

APIRET VornCopy::copyBytes(GSysFileHandle src, GSysFileHandle dst, const GString& srcPath, long long* copied)
{
  *copied = 0;
  bool kernel = true;
  long long blockStart = static_cast<long long>(GSystem::CurrentTimeMillis());
  const std::function<void(const GString&)> hook = CurrentBlockHook();
  for (;;) {
    if (result != RESULT_RUNNING)
      return NO_ERROR;
    long long moved = 0;
    if (kernel) {
      ULONG got = 0;
      APIRET rc = LxCopyFileRange(src, dst, static_cast<ULONG>(activeBufferSize), &got);
      if (rc == ERROR_NOT_SUPPORTED) {
        kernel = false;
        continue;
      }
      if (rc != NO_ERROR)
        return rc;
      moved = got;
    } else {
      if (!growBuffer(activeBufferSize))
        return ERROR_NOT_ENOUGH_MEMORY;
      int got = 0;
      APIRET rc = GFile::ReadFromFile(src, buffer, activeBufferSize, &got);
      if (rc != NO_ERROR)
        return rc;
      if (got == 0)
        break;
      if (result != RESULT_RUNNING)
        return NO_ERROR;
      int written = 0;
      rc = GFile::WriteToFile(dst, buffer, got, &written);
      if (rc != NO_ERROR)
        return rc;
      if (written < got)
        return ERROR_DISK_FULL;
      moved = written;
    }
    if (moved == 0)
      break;
    bytesDone += moved;
    *copied += moved;
    const long long now = static_cast<long long>(GSystem::CurrentTimeMillis());
    activeBufferSize = NextBlockSize(moved, now - blockStart, maxBuffSize);
    if (hook)
      hook(srcPath);
    updateMonitorFromLoop();
    // The monitor's time counts into the next block, as the loop's own.
    blockStart = now;
  }
  return NO_ERROR;
}

// 4. The block size and the monitor -------------------------------------------

int VornCopy::NextBlockSize(long long bytes, long long millis, int maximum)
{
  const long long ms = static_cast<int>(millis) < 1 ? 1 : static_cast<int>(millis);
  const long long ideal = bytes * 4000 / ms;
  long long size = ideal > maximum ? maximum : (ideal < 16 ? 16 : ideal);
  if (size > 4096)
    size -= size % 4096;
  return static_cast<int>(size);
}

bool VornCopy::growBuffer(int size)
{
  if (size <= bufferCapacity)
    return true;
  auto* bigger = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
  if (bigger == nullptr)
    return false;
  delete[] buffer;
  buffer = bigger;
  bufferCapacity = size;
  return true;
}

void VornCopy::updateMonitorFromLoop()
{
  const long long now = static_cast<long long>(GSystem::CurrentTimeMillis());
  if (now - lastMonitorMillis < MonitorIntervalMillis)
    return;
  lastMonitorMillis = now;
  sendUserMessageToMonitor("UpdtMon");
}
