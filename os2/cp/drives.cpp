// The drive table: letters, their Linux roots and per-drive current
// directories, and the file system behind each drive.
//
// C: is "/". D: onward are the other mounted file systems that have a real
// device or are network file systems, lettered in mount-point order when the
// table is first used; each is an alias of its mount point, which stays
// reachable under C: too. OS2_DRIVE_<letter>=<directory> in the environment,
// or LxMapDrive, maps a letter to any directory (tests use fresh folders).
//
// Index:
//   1. Mount table
//   2. Drive table
//   3. Queries for the other modules
//   4. Current drive and directories
//   5. File system queries
//
// Asking a mount (stat, statvfs) may hang for as long as a network server
// does not answer; those queries run on a helper thread with a time limit
// (see AskMount).

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "ascii.h"
#include "errors.h"
#include "fd.h"
#include "mountfacts.h"
#include "os2/dosfile.h"
#include "paths.h"
#include "workers.h"

namespace os2 {
namespace {

// --- 1. Mount table ------------------------------------------------------------------

// Mount points in /proc/self/mountinfo escape blanks, tabs, newlines and
// backslashes as three octal digits.
std::string UnescapeMountField(const std::string& s)
{
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<Mount> ParseMounts()
{
  std::vector<Mount> mounts;
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, devno, root, point, options, field;
    if (!(fields >> id >> parent >> devno >> root >> point >> options))
      continue;
    // Optional fields end with a lone "-".
    while (fields >> field && field != "-") {}
    Mount m;
    if (!(fields >> m.fsType >> m.source))
      continue;
    fields >> m.superOptions;
    m.point = UnescapeMountField(point);
    m.source = UnescapeMountField(m.source);
    mounts.push_back(std::move(m));
  }
  return mounts;
}

// The mount table, read again only when it has changed: the kernel marks an
// open mountinfo file for poll() at every change of the namespace's mounts,
// and the drive-free cells and the drive queries ask every second. A forked
// child shares the parent's open file (whose marks either may take) and may
// enter a mount namespace of its own: it opens its own.
std::shared_ptr<const std::vector<Mount>> ReadMounts()
{
  static std::mutex mutex;
  static UniqueFd watch;
  static pid_t watcher = -1;
  static ino_t watchedNamespace = 0;
  static std::shared_ptr<const std::vector<Mount>> cached = std::make_shared<const std::vector<Mount>>();
  static bool known = false;
  static unsigned long generation = 0;
  static std::chrono::steady_clock::time_point spaceChecked;
  std::lock_guard<std::mutex> lock(mutex);
  // Only the process itself can move into another mount namespace: it is
  // looked at once a second, not at every one of the drive cells' calls.
  const auto now = std::chrono::steady_clock::now();
  ino_t space = watchedNamespace;
  if (!watch.valid() || watcher != getpid() || now - spaceChecked >= std::chrono::seconds(1)) {
    struct stat ns {};
    space = stat("/proc/self/ns/mnt", &ns) == 0 ? ns.st_ino : 0;
    spaceChecked = now;
  }
  if (!watch.valid() || watcher != getpid() || space != watchedNamespace) {
    watch = UniqueFd(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    watcher = getpid();
    watchedNamespace = space;
    known = false;
  }
  if (known && space != 0) {
    pollfd p{watch.get(), POLLPRI, 0};
    if (poll(&p, 1, 0) == 0)
      return cached;
  }
  std::vector<Mount> mounts = ParseMounts();
  ++generation;
  for (Mount& m : mounts)
    m.generation = generation;
  cached = std::make_shared<const std::vector<Mount>>(std::move(mounts));
  known = watch.valid();
  return cached;
}

bool IsNetworkFsType(const std::string& t)
{
  static const char* const Types[] = {
      "nfs",   "nfs4",          "cifs",   "smb3",       "smbfs",          "ncpfs",       "afs",
      "ceph",  "glusterfs",     "9p",     "fuse.sshfs", "fuse.glusterfs", "fuse.rclone", "fuse.davfs",
      "davfs", "fuse.smbnetfs", "lustre", "gfs2",       "ocfs2"};
  for (const char* k : Types)
    if (t == k)
      return true;
  return false;
}

bool IsUnder(const std::string& native, const std::string& root)
{
  if (root == "/")
    return !native.empty() && native[0] == '/';
  return native == root ||
         (native.size() > root.size() && native.compare(0, root.size(), root) == 0 && native[root.size()] == '/');
}

bool IsDirectory(const std::string& path)
{
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A mount's answer to stat or statvfs, or none within the limit.
constexpr auto MountQueryLimit = std::chrono::milliseconds(2000);
// Helper threads that may hang at once; past them every mount is "not ready".
constexpr size_t MaxHangingQueries = 32;

enum class MountAnswer { Answered, Failed, NoAnswer };

struct MountQuery {
  std::string root;
  bool vfs = false;
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  bool abandoned = false;
  int error = 0;
  struct stat st {};
  struct statvfs sv {};
};

std::atomic<PFNLXDRIVEQUERY> QueryHook{nullptr};

// Roots whose query outlived its limit, one entry per hanging thread. Never
// destroyed: a hanging thread may come back during exit.
struct Hanging {
  std::mutex mutex;
  std::vector<std::string> roots;
};
Hanging& HangingQueries()
{
  static Hanging* h = new Hanging();
  return *h;
}

void RunMountQuery(MountQuery& q)
{
  if (PFNLXDRIVEQUERY hook = QueryHook.load())
    hook(q.root.c_str());
  const int rc = q.vfs ? statvfs(q.root.c_str(), &q.sv) : stat(q.root.c_str(), &q.st);
  q.error = rc == 0 ? 0 : errno;
}

// Ends a query on the thread that ran it: wakes its caller and, when the
// caller gave up waiting, takes the root off the hanging list.
void FinishMountQuery(MountQuery& q)
{
  bool abandoned;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.done = true;
    abandoned = q.abandoned;
  }
  q.answered.notify_all();
  if (abandoned) {
    Hanging& h = HangingQueries();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = std::find(h.roots.begin(), h.roots.end(), q.root);
    if (it != h.roots.end())
      h.roots.erase(it);
  }
}

// Threads that ask mounts. The drive cells ask every second, so a thread
// made per question cost more than the question; an asker waits for the
// next one and ends after a while without any. A question that finds every
// asker busy (or hung) gets a new one. Never destroyed, like the hanging
// list.
class Askers
{
public:
  // False when no thread could be had for the question.
  bool post(const std::shared_ptr<MountQuery>& q)
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (owner != getpid()) {
      // A forked child has none of its parent's askers.
      owner = getpid();
      idle = 0;
      queue.clear();
    }
    queue.push_back(q);
    if (idle >= queue.size()) {
      wake.notify_one();
      return true;
    }
    if (StartDetached([this] { serve(); }))
      return true;
    queue.pop_back();
    return false;
  }

private:
  static constexpr auto IdleLimit = std::chrono::seconds(30);

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<MountQuery>> queue;
  size_t idle = 0;  // askers waiting for a question
  pid_t owner = getpid();

  void serve()
  {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      ++idle;
      const bool asked = wake.wait_for(lock, IdleLimit, [this] { return !queue.empty(); });
      --idle;
      if (!asked)
        return;
      std::shared_ptr<MountQuery> q = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      RunMountQuery(*q);
      // Counted as free again before the caller hears the answer: its next
      // question then finds this asker rather than starting another.
      lock.lock();
      ++idle;
      lock.unlock();
      FinishMountQuery(*q);
      q.reset();
      lock.lock();
      --idle;
    }
  }
};

Askers& TheAskers()
{
  static Askers* askers = new Askers();
  return *askers;
}

MountAnswer TakeAnswer(const MountQuery& q, struct stat* st, struct statvfs* sv, int* error)
{
  *error = q.error;
  if (q.error != 0)
    return MountAnswer::Failed;
  if (st != nullptr)
    *st = q.st;
  if (sv != nullptr)
    *sv = q.sv;
  return MountAnswer::Answered;
}

// Whether asking the mount that holds root may wait on something other than
// this machine's kernel: a server, a FUSE daemon, an automounter. Other
// mounts are asked on the caller's thread.
bool MayHang(const std::string& root)
{
  Mount m;
  if (!MountOf(root, &m))
    return true;
  return IsNetworkFsType(m.fsType) || m.fsType.compare(0, 4, "fuse") == 0 || m.fsType == "autofs";
}

// Asks the mount at root on an asker thread and waits at most the limit. A
// thread that does not come back in time is left to finish on its own (it
// holds no lock), and its root answers NoAnswer at once while it hangs, so a
// hung server costs one wait, not one per call.
MountAnswer AskMount(const std::string& root, bool vfs, struct stat* st, struct statvfs* sv, int* error)
{
  if (QueryHook.load() == nullptr && !MayHang(root)) {
    MountQuery q;
    q.root = root;
    q.vfs = vfs;
    RunMountQuery(q);
    return TakeAnswer(q, st, sv, error);
  }
  Hanging& hanging = HangingQueries();
  {
    std::lock_guard<std::mutex> lock(hanging.mutex);
    if (hanging.roots.size() >= MaxHangingQueries ||
        std::find(hanging.roots.begin(), hanging.roots.end(), root) != hanging.roots.end())
      return MountAnswer::NoAnswer;
  }
  auto q = std::make_shared<MountQuery>();
  q->root = root;
  q->vfs = vfs;
  if (!TheAskers().post(q)) {
    // No thread to be had: ask here, as before.
    RunMountQuery(*q);
  } else {
    std::unique_lock<std::mutex> lock(q->mutex);
    if (!q->answered.wait_for(lock, MountQueryLimit, [&] { return q->done; })) {
      // Marked under the query's lock, so the asker sees it when it ends.
      q->abandoned = true;
      std::lock_guard<std::mutex> h(hanging.mutex);
      hanging.roots.push_back(root);
      return MountAnswer::NoAnswer;
    }
  }
  return TakeAnswer(*q, st, sv, error);
}

// --- 2. Drive table ------------------------------------------------------------------

struct Drive {
  std::string root;
  std::string cwd;
};

class DriveTable
{
public:
  DriveTable() { init(); }

  std::mutex mutex;
  std::array<std::optional<Drive>, 26> drives;
  char current = 'C';

private:
  void init()
  {
    drives['C' - 'A'] = Drive{"/", "/"};
    const std::shared_ptr<const std::vector<Mount>> all = ReadMounts();
    // A later mount on the same point hides the earlier one.
    std::vector<Mount> real;
    for (const Mount& m : *all) {
      if (m.point == "/")
        continue;
      bool device = m.source.compare(0, 5, "/dev/") == 0 && m.fsType != "squashfs";
      if (!device && !IsNetworkFsType(m.fsType))
        continue;
      real.erase(std::remove_if(real.begin(), real.end(), [&](const Mount& o) { return o.point == m.point; }),
                 real.end());
      real.push_back(m);
    }
    std::sort(real.begin(), real.end(), [](const Mount& a, const Mount& b) { return a.point < b.point; });
    char letter = 'D';
    for (const Mount& m : real) {
      if (letter > 'Z')
        break;
      // Files bound over files (as containers do for /etc/hosts) are no drives.
      if (!IsDirectory(m.point))
        continue;
      drives[letter - 'A'] = Drive{m.point, m.point};
      ++letter;
    }
    for (char l = 'A'; l <= 'Z'; ++l) {
      if (l == 'C')
        continue;
      char name[] = "OS2_DRIVE_X";
      name[sizeof(name) - 2] = l;
      const char* dir = getenv(name);
      if (dir == nullptr || *dir == '\0')
        continue;
      char real[PATH_MAX];
      if (realpath(dir, real) != nullptr && IsDirectory(real))
        drives[l - 'A'] = Drive{real, real};
    }
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)) != nullptr) {
      std::string n = NormaliseNative(cwd);
      char best = 'C';
      size_t bestLen = 0;
      for (int i = 0; i < 26; ++i)
        if (drives[i] && IsUnder(n, drives[i]->root) && drives[i]->root.size() > bestLen) {
          best = static_cast<char>('A' + i);
          bestLen = drives[i]->root.size();
        }
      current = best;
      drives[best - 'A']->cwd = n;
    }
  }
};

// The table lives for the whole process: other static objects may still use
// files while they are destroyed at exit.
DriveTable& Table()
{
  static DriveTable* table = new DriveTable();
  return *table;
}

[[nodiscard]] int DriveIndex(ULONG driveNumber, DriveTable& t)
{
  if (driveNumber == 0)
    return t.current - 'A';
  if (driveNumber > 26)
    return -1;
  return static_cast<int>(driveNumber) - 1;
}

// OS/2 file system driver names and attach types for Linux file systems.
void DescribeFs(const std::string& fsType, USHORT* attachType, std::string* fsdName)
{
  if (fsType == "vfat" || fsType == "msdos" || fsType == "fat") {
    *attachType = FSAT_LOCALDRV;
    *fsdName = "FAT";
  } else if (fsType == "iso9660" || fsType == "udf") {
    *attachType = FSAT_LOCALDRV;
    *fsdName = "CDFS";
  } else if (fsType == "tmpfs" || fsType == "ramfs") {
    // RAM disks were installable file systems attached like remote drives.
    *attachType = FSAT_REMOTEDRV;
    *fsdName = "RAMFS";
  } else if (IsNetworkFsType(fsType)) {
    *attachType = FSAT_REMOTEDRV;
    std::string t = fsType.compare(0, 5, "fuse.") == 0 ? fsType.substr(5) : fsType;
    *fsdName = AsciiUpperCase(t);
  } else {
    *attachType = FSAT_LOCALDRV;
    *fsdName = AsciiUpperCase(fsType);
  }
  if (fsdName->size() > 63)
    fsdName->resize(63);
}

bool IsCaseInsensitiveFs(const Mount& m)
{
  static const char* const Types[] = {"vfat", "msdos", "fat",   "exfat", "ntfs",
                                      "cifs", "smb3",  "smbfs", "hfs",   "hfsplus"};
  for (const char* k : Types)
    if (m.fsType == k)
      return true;
  if (m.fsType == "ntfs3" && m.superOptions.find("nocase") != std::string::npos)
    return true;
  return false;
}

void ReadVolumeOf(const Mount& m, std::string* label, ULONG* serial);

// How long a device's label is kept while its mount stays: a label can be
// changed on a mounted file system, and the drive cells ask every second.
constexpr auto VolumeFactsLifetime = std::chrono::seconds(10);

// The volume label and serial number of a device, from the links that udev
// keeps in /dev/disk; empty and 0 where there are none.
void VolumeOf(const Mount& m, std::string* label, ULONG* serial)
{
  struct Volume {
    std::string label;
    ULONG serial = 0;
  };
  static MountFacts<Volume> known(VolumeFactsLifetime);
  Volume v = known.get(m, [](const Mount& mount) {
    Volume r;
    ReadVolumeOf(mount, &r.label, &r.serial);
    return r;
  });
  *label = std::move(v.label);
  *serial = v.serial;
}

void ReadVolumeOf(const Mount& m, std::string* label, ULONG* serial)
{
  label->clear();
  *serial = 0;
  char dev[PATH_MAX];
  if (m.source.compare(0, 5, "/dev/") != 0 || realpath(m.source.c_str(), dev) == nullptr)
    return;
  auto findLink = [&](const char* dir, std::string* name) {
    std::string d = dir;
    std::vector<std::string> names;
    if (DIR* h = opendir(dir)) {
      while (dirent* e = readdir(h)) {
        if (e->d_name[0] == '.')
          continue;
        char target[PATH_MAX];
        std::string link = d + "/" + e->d_name;
        if (realpath(link.c_str(), target) != nullptr && strcmp(target, dev) == 0) {
          *name = UnescapeMountField(e->d_name);
          break;
        }
      }
      closedir(h);
    }
  };
  std::string uuid;
  findLink("/dev/disk/by-label", label);
  findLink("/dev/disk/by-uuid", &uuid);
  // udev escapes unusual characters in labels as \xNN.
  std::string l;
  for (size_t i = 0; i < label->size(); ++i) {
    if ((*label)[i] == '\\' && i + 3 < label->size() && (*label)[i + 1] == 'x') {
      l += static_cast<char>(strtol(label->substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      l += (*label)[i];
    }
  }
  *label = l;
  std::string hex;
  for (char c : uuid)
    if (isxdigit(static_cast<unsigned char>(c)) && hex.size() < 8)
      hex += c;
  if (!hex.empty())
    *serial = static_cast<ULONG>(strtoul(hex.c_str(), nullptr, 16));
}

}  // namespace

// --- 3. Queries for the other modules ------------------------------------------------

bool DriveDirs(char letter, std::string* root, std::string* cwd)
{
  letter = AsciiUpper(letter);
  if (letter < 'A' || letter > 'Z')
    return false;
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  const std::optional<Drive>& d = t.drives[letter - 'A'];
  if (!d)
    return false;
  if (root != nullptr)
    *root = d->root;
  if (cwd != nullptr)
    *cwd = d->cwd;
  return true;
}

char CurrentDriveLetter()
{
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.current;
}

char DriveOfNative(const std::string& native, std::string* rest)
{
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  char best = 'C';
  std::string bestRoot = "/";
  for (int i = 0; i < 26; ++i) {
    const std::optional<Drive>& d = t.drives[i];
    if (d && IsUnder(native, d->root) && d->root.size() > bestRoot.size()) {
      best = static_cast<char>('A' + i);
      bestRoot = d->root;
    }
  }
  if (rest != nullptr) {
    if (native.size() <= bestRoot.size())
      rest->clear();
    else
      *rest = native.substr(bestRoot == "/" ? 1 : bestRoot.size() + 1);
  }
  return best;
}

bool IsCurrentDirOfSomeDrive(const std::string& native)
{
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (const std::optional<Drive>& d : t.drives)
    if (d && d->cwd == native)
      return true;
  return false;
}

bool MountOf(const std::string& native, Mount* mount)
{
  const std::shared_ptr<const std::vector<Mount>> all = ReadMounts();
  const Mount* best = nullptr;
  for (const Mount& m : *all) {
    // Equal lengths: the later mount hides the earlier one.
    if (IsUnder(native, m.point) && (best == nullptr || m.point.size() >= best->point.size()))
      best = &m;
  }
  if (best != nullptr)
    *mount = *best;
  return best != nullptr;
}

}  // namespace os2

using namespace os2;

// --- 4. Current drive and directories ------------------------------------------------

APIRET DosQueryCurrentDisk(PULONG driveNumber, PULONG logicalDrives)
{
  if (driveNumber == nullptr)
    return ERROR_INVALID_PARAMETER;
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  *driveNumber = static_cast<ULONG>(t.current - 'A' + 1);
  if (logicalDrives != nullptr) {
    ULONG map = 0;
    for (int i = 0; i < 26; ++i)
      if (t.drives[i])
        map |= 1u << i;
    *logicalDrives = map;
  }
  return NO_ERROR;
}

APIRET DosSetDefaultDisk(ULONG driveNumber)
{
  if (driveNumber < 1 || driveNumber > 26)
    return ERROR_INVALID_DRIVE;
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::optional<Drive>& d = t.drives[driveNumber - 1];
  if (!d)
    return ERROR_INVALID_DRIVE;
  // A current directory that has gone away falls back to the root, as a
  // drive whose directory was removed would on OS/2.
  if (chdir(d->cwd.c_str()) != 0) {
    if (chdir(d->root.c_str()) != 0)
      return ApiretFromErrno(errno);
    d->cwd = d->root;
  }
  t.current = static_cast<char>('A' + driveNumber - 1);
  return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG driveNumber, PBYTE buffer, PULONG cbBuffer)
{
  if (cbBuffer == nullptr)
    return ERROR_INVALID_PARAMETER;
  std::string root, cwd;
  {
    DriveTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    int i = DriveIndex(driveNumber, t);
    if (i < 0 || !t.drives[i])
      return ERROR_INVALID_DRIVE;
    root = t.drives[i]->root;
    cwd = t.drives[i]->cwd;
  }
  std::string rel;
  if (cwd.size() > root.size() && IsUnder(cwd, root)) {
    std::string tail = cwd.substr(root == "/" ? 1 : root.size() + 1);
    size_t start = 0;
    while (start <= tail.size()) {
      size_t end = tail.find('/', start);
      if (end == std::string::npos)
        end = tail.size();
      if (!rel.empty())
        rel += '\\';
      rel += NameToOs2(std::string_view(tail).substr(start, end - start));
      start = end + 1;
    }
  }
  ULONG need = static_cast<ULONG>(rel.size() + 1);
  if (buffer == nullptr || *cbBuffer < need) {
    *cbBuffer = need;
    return ERROR_BUFFER_OVERFLOW;
  }
  memcpy(buffer, rel.c_str(), need);
  *cbBuffer = need;
  return NO_ERROR;
}

APIRET DosSetCurrentDir(PCSZ dirName)
{
  if (dirName == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(dirName, &p);
  if (rc != NO_ERROR)
    return rc;
  struct stat st {};
  if (stat(p.native.c_str(), &st) != 0)
    return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
  if (!S_ISDIR(st.st_mode))
    return ERROR_PATH_NOT_FOUND;
  DriveTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::optional<Drive>& d = t.drives[p.drive - 'A'];
  if (!d)
    return ERROR_INVALID_DRIVE;
  if (p.drive == t.current) {
    if (chdir(p.native.c_str()) != 0)
      return ApiretFromErrno(errno);
  } else if (access(p.native.c_str(), X_OK) != 0) {
    return ApiretFromErrno(errno);
  }
  d->cwd = p.native;
  return NO_ERROR;
}

APIRET LxMapDrive(CHAR driveLetter, PCSZ nativeDir)
{
  char letter = AsciiUpper(driveLetter);
  if (letter < 'A' || letter > 'Z' || letter == 'C')
    return ERROR_INVALID_DRIVE;
  DriveTable& t = Table();
  if (nativeDir == nullptr || *nativeDir == '\0') {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.current == letter)
      return ERROR_CURRENT_DIRECTORY;
    t.drives[letter - 'A'].reset();
    return NO_ERROR;
  }
  char real[PATH_MAX];
  if (realpath(nativeDir, real) == nullptr)
    return ERROR_PATH_NOT_FOUND;
  if (!IsDirectory(real))
    return ERROR_PATH_NOT_FOUND;
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.current == letter && chdir(real) != 0)
    return ApiretFromErrno(errno);
  t.drives[letter - 'A'] = Drive{real, real};
  return NO_ERROR;
}

// --- 5. File system queries ----------------------------------------------------------

APIRET DosQueryFSAttach(PCSZ deviceName, ULONG ordinal, ULONG level, PFSQBUFFER2 buffer, PULONG cbBuffer)
{
  (void)ordinal;
  if (level != FSAIL_QUERYNAME)
    return ERROR_INVALID_LEVEL;
  if (deviceName == nullptr || cbBuffer == nullptr)
    return ERROR_INVALID_PARAMETER;
  char letter = AsciiUpper(deviceName[0]);
  if (deviceName[0] == '\0' || deviceName[1] != ':' ||
      !(deviceName[2] == '\0' || (IsSeparator(deviceName[2]) && deviceName[3] == '\0')))
    return ERROR_INVALID_DRIVE;
  std::string root;
  if (!DriveDirs(letter, &root, nullptr))
    return ERROR_INVALID_DRIVE;
  // Only whether the root is there is asked of the mount; its kind comes from
  // the mount table, so a mount that does not answer still shows its kind.
  struct stat st {};
  int error = 0;
  if (AskMount(root, false, &st, nullptr, &error) == MountAnswer::Failed)
    return ERROR_NOT_READY;
  Mount m;
  if (!MountOf(root, &m))
    return ERROR_NOT_READY;
  USHORT type = 0;
  std::string fsd;
  DescribeFs(m.fsType, &type, &fsd);
  const char name[3] = {letter, ':', '\0'};
  ULONG need = static_cast<ULONG>(offsetof(FSQBUFFER2, szName) + 3 + fsd.size() + 1 + 1);
  if (buffer == nullptr || *cbBuffer < need) {
    *cbBuffer = need;
    return ERROR_BUFFER_OVERFLOW;
  }
  buffer->iType = type;
  buffer->cbName = 2;
  buffer->cbFSDName = static_cast<USHORT>(fsd.size());
  buffer->cbFSAData = 0;
  // The names follow each other behind the fixed fields.
  auto* p = reinterpret_cast<UCHAR*>(buffer) + offsetof(FSQBUFFER2, szName);
  memcpy(p, name, 3);
  memcpy(p + 3, fsd.c_str(), fsd.size() + 1);
  p[3 + fsd.size() + 1] = 0;
  *cbBuffer = need;
  return NO_ERROR;
}

namespace {

APIRET AskVfs(const std::string& root, struct statvfs* vfs)
{
  int error = 0;
  switch (AskMount(root, true, nullptr, vfs, &error)) {
  case MountAnswer::Answered:
    return NO_ERROR;
  case MountAnswer::NoAnswer:
    return ERROR_NOT_READY;
  case MountAnswer::Failed:
    break;
  }
  return error == ENOENT ? ERROR_NOT_READY : ApiretFromErrno(error);
}

}  // namespace

APIRET DosQueryFSInfo(ULONG driveNumber, ULONG level, PVOID buffer, ULONG cbBuffer)
{
  std::string root;
  {
    DriveTable& t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    int i = DriveIndex(driveNumber, t);
    if (i < 0 || !t.drives[i])
      return ERROR_INVALID_DRIVE;
    root = t.drives[i]->root;
  }
  if (buffer == nullptr)
    return ERROR_INVALID_PARAMETER;
  if (level == FSIL_ALLOC) {
    if (cbBuffer < sizeof(FSALLOCATE))
      return ERROR_BUFFER_OVERFLOW;
    struct statvfs vfs {};
    if (APIRET rc = AskVfs(root, &vfs); rc != NO_ERROR)
      return rc;
    // Units are grown until their counts fit the 32-bit fields.
    ULONGLONG unitBytes = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    ULONGLONG units = vfs.f_blocks;
    ULONGLONG avail = vfs.f_bavail;
    ULONGLONG sector = unitBytes >= 512 && unitBytes % 512 == 0 ? 512 : unitBytes;
    ULONGLONG sectorsPerUnit = unitBytes / sector;
    while (units > 0xFFFFFFFFull) {
      units /= 2;
      avail /= 2;
      sectorsPerUnit *= 2;
    }
    auto* a = static_cast<PFSALLOCATE>(buffer);
    a->idFileSystem = 0;
    a->cSectorUnit = static_cast<ULONG>(sectorsPerUnit);
    a->cUnit = static_cast<ULONG>(units);
    a->cUnitAvail = static_cast<ULONG>(avail);
    a->cbSector = static_cast<USHORT>(sector);
    return NO_ERROR;
  }
  if (level == FSIL_VOLSER) {
    if (cbBuffer < sizeof(FSINFO))
      return ERROR_BUFFER_OVERFLOW;
    struct statvfs vfs {};
    if (APIRET rc = AskVfs(root, &vfs); rc != NO_ERROR)
      return rc;
    Mount m;
    std::string label;
    ULONG serial = 0;
    if (MountOf(root, &m))
      VolumeOf(m, &label, &serial);
    if (serial == 0)
      serial = static_cast<ULONG>(vfs.f_fsid);
    if (label.size() > 11)
      label.resize(11);
    auto* info = static_cast<PFSINFO>(buffer);
    memset(info, 0, sizeof(FSINFO));
    info->ulVSN = serial;
    info->vol.cch = static_cast<BYTE>(label.size());
    memcpy(info->vol.szVolLabel, label.c_str(), label.size());
    return NO_ERROR;
  }
  return ERROR_INVALID_LEVEL;
}

APIRET LxQueryCaseSensitive(PCSZ path, PBOOL caseSensitive)
{
  if (path == nullptr || caseSensitive == nullptr)
    return ERROR_INVALID_PARAMETER;
  ResolvedPath p;
  APIRET rc = ResolvePath(path, &p);
  if (rc != NO_ERROR)
    return rc;
  Mount m;
  *caseSensitive = MountOf(p.native, &m) && IsCaseInsensitiveFs(m) ? FALSE : TRUE;
  return NO_ERROR;
}

APIRET LxSetDriveQueryHook(PFNLXDRIVEQUERY hook)
{
  QueryHook.store(hook);
  return NO_ERROR;
}

APIRET LxQueryHangingDriveQueries(PULONG count)
{
  if (count == nullptr)
    return ERROR_INVALID_PARAMETER;
  Hanging& h = HangingQueries();
  std::lock_guard<std::mutex> lock(h.mutex);
  *count = static_cast<ULONG>(h.roots.size());
  return NO_ERROR;
}
