// File handles: DosOpen, DosRead, DosWrite, positioning, sizes, duplicates.
//
// Index:
//   1. Share records
//   2. Handle table
//   3. OpenImpl: what DosOpen does
//   4. Writing without SIGPIPE
//   5. Positions
//   6. Handles for the other modules
//   7. DosOpen, DosClose, DosRead, DosWrite
//   8. Positions and sizes
//   9. Duplicates and the remaining handle calls

#include "ascii.h"
#include "handles.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "attributes.h"
#include "eas.h"
#include "errors.h"
#include "os2/dosfile.h"
#include "paths.h"
#include "process.h"

namespace os2 {

// --- 1. Share records ----------------------------------------------------------------

// One open of a file by inode, with what it does and what it lets others do.
struct ShareRecord {
  // The device and inode together form the key in the registry. They must not change once the
  // record is registered, because the destructor searches by them.
  dev_t dev = 0;
  ino_t ino = 0;
  // One of the OPEN_ACCESS_ values and one of the OPEN_SHARE_ values, already masked out of the
  // open mode, so the helpers below can compare them with ==.
  ULONG access = 0;
  ULONG share = 0;
  ~ShareRecord();
};

namespace {

// Holds plain pointers and owns nothing: a record lives as long as the OpenFile entries that share
// it, and its destructor takes it out of the map. A multimap is needed because several compatible
// opens of one inode may exist at once.
class ShareRegistry
{
public:
  std::mutex mutex;
  std::multimap<std::pair<dev_t, ino_t>, ShareRecord*> opens;
};

ShareRegistry& Registry()
{
  // Allocated once and never freed, so a record destroyed late, while the process ends, still
  // finds the mutex and the map.
  static ShareRegistry* registry = new ShareRegistry();
  return *registry;
}

bool Reads(ULONG access)
{
  return access == OPEN_ACCESS_READONLY || access == OPEN_ACCESS_READWRITE;
}

bool Writes(ULONG access)
{
  return access == OPEN_ACCESS_WRITEONLY || access == OPEN_ACCESS_READWRITE;
}

bool DeniesRead(ULONG share)
{
  return share == OPEN_SHARE_DENYREAD || share == OPEN_SHARE_DENYREADWRITE;
}

bool DeniesWrite(ULONG share)
{
  return share == OPEN_SHARE_DENYWRITE || share == OPEN_SHARE_DENYREADWRITE;
}

// Each side must allow what the other does.
bool Conflicts(ULONG access, ULONG share, const ShareRecord& other)
{
  // Example: a file is open READONLY with DENYWRITE. A new READWRITE open with DENYNONE conflicts
  // through the second term, as the old open denies the writing. A new READONLY open with DENYNONE
  // passes all four terms.
  return (DeniesRead(other.share) && Reads(access)) || (DeniesWrite(other.share) && Writes(access)) ||
         (DeniesRead(share) && Reads(other.access)) || (DeniesWrite(share) && Writes(other.access));
}

// Records the open unless it conflicts with one already recorded.
[[nodiscard]] std::shared_ptr<ShareRecord> RegisterOpen(dev_t dev, ino_t ino, ULONG access, ULONG share)
{
  ShareRegistry& r = Registry();
  // The lock spans both the search and the insertion; otherwise two conflicting opens on different
  // threads could each find the map free of the other and both succeed.
  std::lock_guard<std::mutex> lock(r.mutex);
  auto range = r.opens.equal_range({dev, ino});
  for (auto it = range.first; it != range.second; ++it)
    if (Conflicts(access, share, *it->second))
      return nullptr;
  auto rec = std::make_shared<ShareRecord>();
  rec->dev = dev;
  rec->ino = ino;
  rec->access = access;
  rec->share = share;
  r.opens.emplace(std::make_pair(dev, ino), rec.get());
  return rec;
}

}  // namespace

// Runs when the last OpenFile holding the record goes, be it the original handle or a duplicate.
// It takes the registry's mutex, and replacing a table entry can trigger it under the table's
// mutex, so code holding the registry's mutex must not wait for the table's.
ShareRecord::~ShareRecord()
{
  ShareRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto range = r.opens.equal_range({dev, ino});
  // Other opens of the same inode have the same key, so the entry is found by its pointer; erasing
  // by key would drop their records too.
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == this) {
      r.opens.erase(it);
      break;
    }
}

namespace {

// --- 2. Handle table -----------------------------------------------------------------

constexpr HFILE FirstHandle = 3;
// An exclusive bound: the highest handle given out is 0xFFFF.
constexpr HFILE MaxHandles = 0x10000;

// Maps a handle, used as an index, to its open file; an empty slot is a free handle. Only handles
// 0 to 2 are tied to the descriptor of the same number. Callers of the methods must hold the mutex
// themselves, as neither method locks.
class HandleTable
{
public:
  HandleTable()
  {
    for (int fd = 0; fd <= 2; ++fd) {
      // F_GETFL fails for a standard descriptor the process was started without; its slot then
      // stays empty and calls on that handle answer ERROR_INVALID_HANDLE.
      int fl = fcntl(fd, F_GETFL);
      if (fl < 0)
        continue;
      auto f = std::make_shared<OpenFile>();
      f->fd.reset(fd);
      int mode = fl & O_ACCMODE;
      f->access = mode == O_RDONLY   ? OPEN_ACCESS_READONLY
                  : mode == O_WRONLY ? OPEN_ACCESS_WRITEONLY
                                     : OPEN_ACCESS_READWRITE;
      struct stat st {};
      // These entries get no share record, so a standard handle redirected to a file takes no part
      // in sharing conflicts.
      f->regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
      set(static_cast<HFILE>(fd), std::move(f));
    }
  }

  std::mutex mutex;
  std::vector<std::shared_ptr<OpenFile>> files;

  void set(HFILE hf, std::shared_ptr<OpenFile> f)
  {
    if (files.size() <= hf)
      files.resize(hf + 1);
    files[hf] = std::move(f);
  }
  // Finds the lowest free handle from 3 up, so a closed standard handle is not given to an
  // ordinary open. With 0 to 3 and 5 in use it returns 4; with no gap it returns a number past the
  // end, for which set() grows the vector.
  [[nodiscard]] HFILE freeHandle() const
  {
    HFILE hf = FirstHandle;
    while (hf < files.size() && files[hf])
      ++hf;
    return hf;
  }
};

// Never destroyed: its entries 0 to 2 own the standard descriptors, which
// must stay open while the process ends.
HandleTable& Handles()
{
  static HandleTable* table = new HandleTable();
  return *table;
}

// Finding the free handle and filling it happen under one lock, so two threads cannot get the same
// number. On failure *phf is left as it was.
[[nodiscard]] APIRET Insert(std::shared_ptr<OpenFile> f, PHFILE phf)
{
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> lock(t.mutex);
  HFILE hf = t.freeHandle();
  if (hf >= MaxHandles)
    return ERROR_TOO_MANY_OPEN_FILES;
  t.set(hf, std::move(f));
  *phf = hf;
  return NO_ERROR;
}

// A write past the file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, which
// ends the process; ignored, the write answers EFBIG, which the caller gets
// as an error code. A handler the program set stays.
void IgnoreFileSizeSignal()
{
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction old {};
    // SA_SIGINFO is tested as well because sa_handler and sa_sigaction may share storage, so
    // sa_handler alone does not tell whether the default action is set. The check runs once per
    // process; a handler installed later is not touched.
    if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL && (old.sa_flags & SA_SIGINFO) == 0) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      (void)sigaction(SIGXFSZ, &ignore, nullptr);
    }
  });
}

// --- 3. OpenImpl: what DosOpen does --------------------------------------------------

// The devices OS/2 programs open by name.
const char* DeviceFor(const char* name)
{
  // The device prefix is optional, so \DEV\NUL and nul both give /dev/null. A null result sends
  // the name through ResolvePath like any other.
  if (strncmp(name, "\\DEV\\", 5) == 0 || strncmp(name, "\\dev\\", 5) == 0)
    name += 5;
  if (EqualsIgnoringAsciiCase(name, "CON"))
    return "/dev/tty";
  if (EqualsIgnoringAsciiCase(name, "NUL"))
    return "/dev/null";
  return nullptr;
}

// ERROR_PATH_NOT_FOUND when the directory of a missing file is missing too.
APIRET MissingFileCode(const std::string& native)
{
  size_t slash = native.rfind('/');
  // For a file directly under the root, such as /a, the part before the slash is empty, so the
  // root is named explicitly.
  std::string dir = slash == 0 ? std::string("/") : native.substr(0, slash);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

// Example: FILE_EXEC with FILE_READONLY gives 0666 | 0111 = 0777, less 0222 = 0555; with isPrivate
// it is 0600 | 0100 = 0700, then 0500. The process's umask is still applied by open. The mode does
// not limit the descriptor that creates the file, so a new read-only file can be filled through
// it.
mode_t CreationMode(ULONG attribute, bool isPrivate)
{
  mode_t mode = isPrivate ? 0600 : 0666;
  if (attribute & FILE_EXEC)
    mode |= isPrivate ? 0100 : 0111;
  if (attribute & FILE_READONLY)
    mode &= ~static_cast<mode_t>(0222);
  return mode;
}

// Works in stages: check the flags, get a descriptor, check what was opened, register the sharing,
// and only then change contents and publish the handle. The order matters, since each failure must
// leave an existing file as it was for as long as possible and must remove a file made here.
APIRET OpenImpl(PCSZ fileName, PHFILE phf, PULONG action, LONGLONG cbFile, ULONG attribute, ULONG openFlags,
                ULONG openMode, PEAOP2 eaop2)
{
  if (fileName == nullptr || phf == nullptr || cbFile < 0)
    return ERROR_INVALID_PARAMETER;
  // Pipe names go to their own opener before the flags are checked, with the caller's action
  // pointer passed on as it is, possibly null.
  if (IsPipeName(fileName))
    return OpenPipeClient(fileName, openMode, phf, action);
  ULONG ignoredAction = 0;
  if (action == nullptr)
    action = &ignoredAction;
  *action = 0;
  const ULONG access = openMode & 0x7;
  const ULONG share = openMode & 0x70;
  const ULONG ifExists = openFlags & 0x0F;
  const ULONG ifNew = openFlags & 0xF0;
  const bool isPrivate = (openMode & OPEN_FLAGS_LX_PRIVATE) != 0;
  // A share mode must be given: zero lies below the lowest OPEN_SHARE_ value and is refused. An
  // openMode of 0x42, for example, splits into access 2 and share 0x40. Failing both for an
  // existing and for a new file is refused too, as such a call could never open anything.
  if (access > OPEN_ACCESS_READWRITE || share < OPEN_SHARE_DENYREADWRITE || share > OPEN_SHARE_DENYNONE ||
      ifExists > OPEN_ACTION_REPLACE_IF_EXISTS || (ifNew != 0 && ifNew != OPEN_ACTION_CREATE_IF_NEW) ||
      (ifExists == OPEN_ACTION_FAIL_IF_EXISTS && ifNew == OPEN_ACTION_FAIL_IF_NEW) ||
      (openMode & OPEN_FLAGS_DASD) != 0 || (openMode & ~static_cast<ULONG>(0xFFFF | OPEN_FLAGS_LX_PRIVATE)) != 0)
    return ERROR_INVALID_PARAMETER;

  // Needed before the ftruncate calls below as well as for later writes, since setting a size past
  // the limit raises the same signal.
  if (access != OPEN_ACCESS_READONLY)
    IgnoreFileSizeSignal();
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= access == OPEN_ACCESS_READONLY ? O_RDONLY : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY : O_RDWR;
  if (isPrivate)
    flags |= O_NOFOLLOW;
  if (openMode & OPEN_FLAGS_WRITE_THROUGH)
    flags |= O_DSYNC;

  std::string native;
  // A device name skips path resolution and then runs through the same open, so the open flags
  // apply to it too.
  if (const char* dev = DeviceFor(fileName)) {
    native = dev;
  } else {
    ResolvedPath p;
    APIRET rc = ResolvePath(fileName, &p);
    if (rc != NO_ERROR)
      return rc;
    native = std::move(p.native);
  }

  UniqueFd fd;
  bool created = false;
  // A name that appears or disappears between the two opens is tried again.
  for (int attempt = 0; attempt < 8 && !fd.valid(); ++attempt) {
    if (ifExists != OPEN_ACTION_FAIL_IF_EXISTS) {
      // Opened without O_CREAT first, so that success here proves the file existed; the exclusive
      // create below proves the opposite. That is how FILE_EXISTED and FILE_CREATED are told apart
      // without a race.
      fd.reset(open(native.c_str(), flags));
      if (fd.valid())
        break;
      // O_NOFOLLOW makes open fail with ELOOP when the last component is a symbolic link, which a
      // private open refuses.
      if (errno == ELOOP && isPrivate)
        return ERROR_ACCESS_DENIED;
      if (errno != ENOENT)
        return ApiretFromErrno(errno);
      if (ifNew != OPEN_ACTION_CREATE_IF_NEW)
        return MissingFileCode(native);
    }
    fd.reset(open(native.c_str(), flags | O_CREAT | O_EXCL, CreationMode(attribute, isPrivate)));
    if (fd.valid()) {
      created = true;
      break;
    }
    if (errno == EEXIST) {
      if (ifExists == OPEN_ACTION_FAIL_IF_EXISTS)
        return ERROR_OPEN_FAILED;
      // The name was missing a moment ago and exists now, so the plain open gets another turn. A
      // dangling symbolic link looks like this on each pass (ENOENT, then EEXIST) and ends after
      // eight passes in ERROR_OPEN_FAILED.
      continue;
    }
    // With O_CREAT a missing last component is no error, so ENOENT here means that a directory on
    // the way is missing.
    if (errno == ENOENT)
      return ERROR_PATH_NOT_FOUND;
    if (errno == ELOOP && isPrivate)
      return ERROR_ACCESS_DENIED;
    return ApiretFromErrno(errno);
  }
  if (!fd.valid())
    return ERROR_OPEN_FAILED;

  // From here a failure removes a file this call created.
  struct Undo {
    const std::string& path;
    bool active;
    ~Undo()
    {
      if (active)
        (void)unlink(path.c_str());
    }
  } undo{native, created};

  struct stat st {};
  // Asks the descriptor, not the path, so the type, the permissions and the inode belong to the
  // file really opened, even if the name has been moved since.
  if (fstat(fd.get(), &st) != 0)
    return ApiretFromErrno(errno);
  // Linux lets a directory be opened for reading, so it has to be turned away here.
  if (S_ISDIR(st.st_mode))
    return ERROR_ACCESS_DENIED;
  // A read-only file opens for reading only, as on OS/2, also for root,
  // whom Linux would let write it.
  if (!created && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0 && access != OPEN_ACCESS_READONLY)
    return ERROR_ACCESS_DENIED;
  // O_NONBLOCK only kept a FIFO without a writer from blocking the open.
  int fl = fcntl(fd.get(), F_GETFL);
  if (fl < 0 || fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) != 0)
    return ApiretFromErrno(errno);

  auto file = std::make_shared<OpenFile>();
  file->access = access;
  file->regular = S_ISREG(st.st_mode);
  // Copied, not moved: undo refers to native and needs the path until the end of this function.
  file->nativePath = native;
  // The share check comes before any truncation, so a file being read is
  // never emptied by a conflicting open.
  if (file->regular) {
    // The record hangs on file, so each later failure return also withdraws it from the registry.
    file->share = RegisterOpen(st.st_dev, st.st_ino, access, share);
    if (!file->share)
      return ERROR_SHARING_VIOLATION;
  }

  bool replaced = false;
  if (!created && ifExists == OPEN_ACTION_REPLACE_IF_EXISTS && file->regular) {
    if (access == OPEN_ACCESS_READONLY)
      return ERROR_ACCESS_DENIED;
    // Cut to zero first and extended afterwards, so that a replaced file of size cbFile holds
    // zeros and none of its old bytes.
    if (ftruncate(fd.get(), 0) != 0)
      return ApiretFromErrno(errno);
    replaced = true;
  }
  if ((created || replaced) && file->regular) {
    if (cbFile > 0 && ftruncate(fd.get(), static_cast<off_t>(cbFile)) != 0)
      return ApiretFromErrno(errno);
    // Only hidden and system differ from what a new file reports anyway.
    if (created && (attribute & (FILE_HIDDEN | FILE_SYSTEM)) != 0) {
      APIRET rc = ApplyAttributes(fd.get(), nullptr, attribute);
      if (rc != NO_ERROR)
        return rc;
    }
    // Extended attributes are written only to a new or replaced file; an existing file that is
    // merely opened keeps its own, and eaop2 is ignored.
    if (eaop2 != nullptr && eaop2->fpFEA2List != nullptr) {
      APIRET rc = SetEas(EaTarget{fd.get(), nullptr}, eaop2->fpFEA2List, &eaop2->oError);
      if (rc != NO_ERROR)
        return rc;
    }
  }
  file->fd = std::move(fd);
  APIRET rc = Insert(file, phf);
  if (rc != NO_ERROR)
    return rc;
  // Only a handle in the table makes the open final. Until here, a full table for example still
  // unlinks the new file.
  undo.active = false;
  *action = created ? FILE_CREATED : replaced ? FILE_TRUNCATED : FILE_EXISTED;
  return NO_ERROR;
}

// --- 4. Writing without SIGPIPE ------------------------------------------------------

// Writing to a pipe whose reader is gone must answer ERROR_BROKEN_PIPE, not
// end the process with SIGPIPE.
ssize_t WriteWithoutSigpipe(int fd, const void* buf, size_t n)
{
  sigset_t pipeSet, old, pending;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigemptyset(&pending);
  (void)sigpending(&pending);
  // A SIGPIPE that was pending before this call belongs to someone else and must survive, so it is
  // remembered and not consumed below.
  bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  (void)pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t r = write(fd, buf, n);
  int err = errno;
  if (r < 0 && err == EPIPE && !alreadyPending) {
    // The failed write left a SIGPIPE pending for this thread. It must be taken before the old
    // mask returns, or it would be delivered then; the zero timeout keeps the call from blocking
    // if no signal came.
    timespec zero{};
    (void)sigtimedwait(&pipeSet, nullptr, &zero);
  }
  (void)pthread_sigmask(SIG_SETMASK, &old, nullptr);
  // The signal calls may change errno, and the callers read it for the result of the write.
  errno = err;
  return r;
}

// --- 5. Positions --------------------------------------------------------------------

APIRET SeekImpl(HFILE hf, LONGLONG distance, ULONG method, LONGLONG* target)
{
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  LONGLONG base = 0;
  if (method == FILE_CURRENT) {
    off_t cur = lseek(f->fd.get(), 0, SEEK_CUR);
    if (cur < 0)
      return ApiretFromErrno(errno);
    base = cur;
  } else if (method == FILE_END) {
    struct stat st {};
    if (fstat(f->fd.get(), &st) != 0)
      return ApiretFromErrno(errno);
    if (!S_ISREG(st.st_mode))
      return ERROR_SEEK_ON_DEVICE;
    base = st.st_size;
  } else if (method != FILE_BEGIN) {
    return ERROR_INVALID_FUNCTION;
  }
  // The first test keeps the sum from overflowing: with base 10 and distance INT64_MAX, 10 > 0
  // holds and the call fails. A negative distance cannot overflow, since base is never negative;
  // base 10 with distance -11 gives -1 and fails the second test.
  if ((distance > 0 && base > INT64_MAX - distance) || base + distance < 0)
    return ERROR_NEGATIVE_SEEK;
  *target = base + distance;
  return NO_ERROR;
}

APIRET MoveTo(HFILE hf, LONGLONG target)
{
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  if (lseek(f->fd.get(), static_cast<off_t>(target), SEEK_SET) < 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

}  // namespace

// --- 6. Handles for the other modules ------------------------------------------------

std::shared_ptr<OpenFile> LookupHandle(HFILE hf)
{
  // Takes the table's mutex, which is not recursive, so it must not be called with that mutex
  // held.
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (hf >= t.files.size())
    return nullptr;
  return t.files[hf];
}

// Owns the descriptor from the call on, also when it fails. The entry gets no share record and no
// path.
APIRET AdoptDescriptor(UniqueFd fd, ULONG access, PHFILE phf)
{
  if (!fd.valid() || phf == nullptr)
    return ERROR_INVALID_PARAMETER;
  auto f = std::make_shared<OpenFile>();
  struct stat st {};
  f->regular = fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
  f->access = access;
  f->fd = std::move(fd);
  return Insert(std::move(f), phf);
}

}  // namespace os2

// --- 7. DosOpen, DosClose, DosRead, DosWrite -----------------------------------------

using namespace os2;

APIRET DosOpen(PCSZ fileName, PHFILE phf, PULONG action, ULONG cbFile, ULONG attribute, ULONG openFlags, ULONG openMode,
               PEAOP2 eaop2)
{
  return OpenImpl(fileName, phf, action, cbFile, attribute, openFlags, openMode, eaop2);
}

APIRET DosOpenL(PCSZ fileName, PHFILE phf, PULONG action, LONGLONG cbFile, ULONG attribute, ULONG openFlags,
                ULONG openMode, PEAOP2 eaop2)
{
  return OpenImpl(fileName, phf, action, cbFile, attribute, openFlags, openMode, eaop2);
}

APIRET DosQueryHType(HFILE hf, PULONG type, PULONG attribute)
{
  if (type == nullptr || attribute == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  struct stat st {};
  if (fstat(f->fd.get(), &st) != 0)
    return ApiretFromErrno(errno);
  *attribute = 0;
  if (S_ISREG(st.st_mode))
    *type = HANDTYPE_FILE;
  else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    *type = HANDTYPE_DEVICE;
  else
    *type = HANDTYPE_PIPE;
  return NO_ERROR;
}

APIRET DosClose(HFILE hf)
{
  std::shared_ptr<OpenFile> f;
  {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (hf >= t.files.size() || !t.files[hf])
      return ERROR_INVALID_HANDLE;
    // Emptying the slot under the lock makes the handle invalid at once, while the close itself,
    // which can take long, runs without the lock.
    f = std::move(t.files[hf]);
  }
  // A call still running on another thread closes it when it returns.
  if (f.use_count() == 1) {
    int err = f->fd.close();
    // On Linux the descriptor is gone even when close reports EINTR, so that counts as closed.
    if (err != 0 && err != EINTR)
      return ApiretFromErrno(err);
  }
  return NO_ERROR;
}

APIRET DosRead(HFILE hf, PVOID buffer, ULONG cbRead, PULONG cbActual)
{
  if (cbActual == nullptr || (buffer == nullptr && cbRead > 0))
    return ERROR_INVALID_PARAMETER;
  *cbActual = 0;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  // Checked against the access recorded at the open, so a zero-byte read on a write-only handle is
  // refused as well.
  if (!Reads(f->access))
    return ERROR_ACCESS_DENIED;
  auto* p = static_cast<char*>(buffer);
  ULONG done = 0;
  // A regular file gives the whole count up to its end; a pipe or a terminal
  // gives what is there.
  while (done < cbRead) {
    ssize_t n = read(f->fd.get(), p + done, cbRead - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      *cbActual = done;
      // Bytes already read are not lost to a later error: they are reported as a success, and the
      // error is left for the next call to meet.
      return done > 0 ? NO_ERROR : ApiretFromErrno(errno);
    }
    done += static_cast<ULONG>(n);
    // Zero bytes mean the end of the file, which is a success with a short or zero count.
    if (n == 0 || !f->regular)
      break;
  }
  *cbActual = done;
  return NO_ERROR;
}

APIRET DosWrite(HFILE hf, const VOID* buffer, ULONG cbWrite, PULONG cbActual)
{
  if (cbActual == nullptr || (buffer == nullptr && cbWrite > 0))
    return ERROR_INVALID_PARAMETER;
  *cbActual = 0;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  if (!Writes(f->access))
    return ERROR_ACCESS_DENIED;
  IgnoreFileSizeSignal();
  const auto* p = static_cast<const char*>(buffer);
  ULONG done = 0;
  while (done < cbWrite) {
    // A regular file raises no SIGPIPE and is spared the signal-mask calls.
    ssize_t n = f->regular ? write(f->fd.get(), p + done, cbWrite - done)
                           : WriteWithoutSigpipe(f->fd.get(), p + done, cbWrite - done);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // The bytes written so far are reported with the failure.
      *cbActual = done;
      return ApiretFromErrno(errno);
    }
    done += static_cast<ULONG>(n);
  }
  *cbActual = done;
  return NO_ERROR;
}

// --- 8. Positions and sizes ----------------------------------------------------------

APIRET DosSetFilePtr(HFILE hf, LONG distance, ULONG method, PULONG newPosition)
{
  LONGLONG target = 0;
  // Example: FILE_END with distance 0 on a file of 5 GiB gives 5368709120, which is above
  // 0xFFFFFFFF, so the call fails and the pointer has not moved.
  APIRET rc = SeekImpl(hf, distance, method, &target);
  if (rc != NO_ERROR)
    return rc;
  // The 32-bit call cannot report a position beyond 4 GiB; it refuses to go
  // there rather than report a wrong one.
  if (target > 0xFFFFFFFFll)
    return ERROR_SEEK;
  rc = MoveTo(hf, target);
  if (rc == NO_ERROR && newPosition != nullptr)
    *newPosition = static_cast<ULONG>(target);
  return rc;
}

APIRET DosSetFilePtrL(HFILE hf, LONGLONG distance, ULONG method, PLONGLONG newPosition)
{
  LONGLONG target = 0;
  APIRET rc = SeekImpl(hf, distance, method, &target);
  if (rc != NO_ERROR)
    return rc;
  rc = MoveTo(hf, target);
  if (rc == NO_ERROR && newPosition != nullptr)
    *newPosition = target;
  return rc;
}

APIRET DosSetFileSizeL(HFILE hf, LONGLONG size)
{
  if (size < 0)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> f = LookupHandle(hf);
  if (!f)
    return ERROR_INVALID_HANDLE;
  if (!Writes(f->access))
    return ERROR_ACCESS_DENIED;
  IgnoreFileSizeSignal();
  // Cuts or extends the file without moving the file pointer; an added part reads as zeros.
  if (ftruncate(f->fd.get(), static_cast<off_t>(size)) != 0)
    return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET DosSetFileSize(HFILE hf, ULONG size)
{
  return DosSetFileSizeL(hf, size);
}

// --- 9. Duplicates and the remaining handle calls ------------------------------------

APIRET DosDupHandle(HFILE hf, PHFILE newHandle)
{
  if (newHandle == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> src = LookupHandle(hf);
  if (!src)
    return ERROR_INVALID_HANDLE;
  // newHandle works both ways: it brings the wanted handle, or 0xFFFFFFFF for the lowest free one,
  // and receives the handle used.
  HFILE target = *newHandle;
  if (target == hf)
    return NO_ERROR;
  auto copy = std::make_shared<OpenFile>();
  // Sharing the record instead of registering a new open keeps a duplicate of a file opened with
  // DENYREADWRITE from conflicting with its own original.
  copy->share = src->share;
  copy->access = src->access;
  copy->regular = src->regular;
  copy->nativePath = src->nativePath;
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (target == 0xFFFFFFFF) {
    target = t.freeHandle();
    if (target >= MaxHandles)
      return ERROR_TOO_MANY_OPEN_FILES;
  } else if (target >= MaxHandles) {
    return ERROR_INVALID_HANDLE;
  }
  if (target <= 2) {
    // The standard handles are the standard descriptors themselves, so that
    // the C library and children see the change.
    std::shared_ptr<OpenFile> old = target < t.files.size() ? t.files[target] : nullptr;
    // dup2 closes the old descriptor and reuses its number. The old entry must give the number up
    // first, or its destructor would later close the new descriptor. If dup2 fails, the entry
    // takes the number back.
    if (old)
      (void)old->fd.release();
    if (dup2(src->fd.get(), static_cast<int>(target)) < 0) {
      if (old)
        old->fd.reset(static_cast<int>(target));
      return ApiretFromErrno(errno);
    }
    copy->fd.reset(static_cast<int>(target));
  } else {
    // The lower bound 3 keeps the copy off 0 to 2 even when a standard descriptor is closed, as
    // those numbers belong to the standard handles.
    copy->fd.reset(fcntl(src->fd.get(), F_DUPFD_CLOEXEC, 3));
    if (!copy->fd.valid())
      return ApiretFromErrno(errno);
  }
  // Drops the table's hold on an entry that was already at target, so an open file there is closed
  // once no running call uses it.
  t.set(target, std::move(copy));
  *newHandle = target;
  return NO_ERROR;
}

APIRET DosResetBuffer(HFILE hf)
{
  std::vector<std::shared_ptr<OpenFile>> files;
  if (hf == 0xFFFF || hf == 0xFFFFFFFF) {
    HandleTable& t = Handles();
    std::lock_guard<std::mutex> lock(t.mutex);
    // The files are collected under the lock but flushed after it, so a slow fsync does not hold
    // up other handle calls. The shared pointers keep them open meanwhile.
    for (const auto& f : t.files)
      if (f && f->regular && Writes(f->access))
        files.push_back(f);
  } else {
    std::shared_ptr<OpenFile> f = LookupHandle(hf);
    if (!f)
      return ERROR_INVALID_HANDLE;
    files.push_back(f);
  }
  for (const auto& f : files)
    if (fsync(f->fd.get()) != 0 && errno != EINVAL && errno != EROFS)
      return ApiretFromErrno(errno);
  return NO_ERROR;
}

APIRET DosSetMaxFH(ULONG count)
{
  struct rlimit lim {};
  if (getrlimit(RLIMIT_NOFILE, &lim) != 0)
    return ApiretFromErrno(errno);
  // The limit is only ever raised.
  if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < count) {
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < count)
      return ERROR_NOT_ENOUGH_MEMORY;
    lim.rlim_cur = count;
    if (setrlimit(RLIMIT_NOFILE, &lim) != 0)
      return ApiretFromErrno(errno);
  }
  return NO_ERROR;
}

APIRET DosError(ULONG flags)
{
  // There are no hard-error pop-ups here to turn off.
  (void)flags;
  return NO_ERROR;
}
