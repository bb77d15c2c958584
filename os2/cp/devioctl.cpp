// DosDevIOCtl: the device parameters of the disk that holds a drive, from
// sysfs. A partition answers for its whole disk, which is where the kernel
// keeps the "removable" flag.

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "mountfacts.h"
#include "os2/dosdev.h"
#include "paths.h"

namespace os2 {
namespace {

[[nodiscard]] std::string ReadSysfs(const std::string& path)
{
  char buffer[64];
  FILE* f = std::fopen(path.c_str(), "re");
  if (f == nullptr)
    return std::string();
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  (void)std::fclose(f);
  std::string s(buffer, n);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

[[nodiscard]] bool Exists(const std::string& path)
{
  return access(path.c_str(), F_OK) == 0;
}

struct DiskFacts {
  bool removable = false;
  bool cdrom = false;
  unsigned sectorSize = 512;
};

[[nodiscard]] bool ReadFactsOfDevice(const std::string& source, DiskFacts* facts);

// The whole disk behind a drive's mount, or false when the drive has no
// block device of its own.
[[nodiscard]] bool FactsOfDrive(char letter, DiskFacts* facts)
{
  std::string root;
  if (!DriveDirs(letter, &root, nullptr))
    return false;
  Mount m;
  if (!MountOf(root, &m) || m.source.compare(0, 5, "/dev/") != 0)
    return false;
  struct Found {
    bool found = false;
    DiskFacts facts;
  };
  // A device's facts stay while its mount does.
  static MountFacts<Found> known;
  const Found f = known.get(m, [](const Mount& mount) {
    Found r;
    r.found = ReadFactsOfDevice(mount.source, &r.facts);
    return r;
  });
  *facts = f.facts;
  return f.found;
}

[[nodiscard]] bool ReadFactsOfDevice(const std::string& source, DiskFacts* facts)
{
  char dev[PATH_MAX];
  if (realpath(source.c_str(), dev) == nullptr)
    return false;
  const char* name = std::strrchr(dev, '/');
  name = name == nullptr ? dev : name + 1;
  std::string block = std::string("/sys/class/block/") + name;
  if (!Exists(block))
    return false;
  std::string disk = name;
  if (Exists(block + "/partition")) {
    char real[PATH_MAX];
    if (realpath(block.c_str(), real) == nullptr)
      return false;
    std::string parent = real;
    parent.erase(parent.rfind('/'));
    disk = parent.substr(parent.rfind('/') + 1);
  }
  std::string sys = "/sys/block/" + disk;
  facts->removable = ReadSysfs(sys + "/removable") == "1";
  facts->cdrom = disk.compare(0, 2, "sr") == 0 || ReadSysfs(sys + "/device/type") == "5";
  unsigned size = static_cast<unsigned>(std::atoi(ReadSysfs(sys + "/queue/logical_block_size").c_str()));
  if (size >= 512 && size <= 0xFFFF)
    facts->sectorSize = size;
  return true;
}

}  // namespace
}  // namespace os2

APIRET DosDevIOCtl(HFILE device, ULONG category, ULONG function, PVOID params, ULONG cbParamsMax, PULONG cbParams,
                   PVOID data, ULONG cbDataMax, PULONG cbData)
{
  if (device != static_cast<HFILE>(-1) || category != IOCTL_DISK || function != DSK_GETDEVICEPARAMS)
    return ERROR_NOT_SUPPORTED;
  if (params == nullptr || cbParamsMax < 2 || data == nullptr || cbDataMax < sizeof(BIOSPARAMETERBLOCK))
    return ERROR_INVALID_PARAMETER;
  const auto* p = static_cast<const BYTE*>(params);
  if (p[1] > 25)
    return ERROR_INVALID_DRIVE;
  const char letter = static_cast<char>('A' + p[1]);
  std::string root;
  if (!os2::DriveDirs(letter, &root, nullptr))
    return ERROR_INVALID_DRIVE;
  os2::DiskFacts facts;
  if (!os2::FactsOfDrive(letter, &facts))
    return ERROR_NOT_SUPPORTED;

  BIOSPARAMETERBLOCK bpb;
  std::memset(&bpb, 0, sizeof bpb);
  if (facts.cdrom) {
    bpb.usBytesPerSector = 2048;
    bpb.usSectorsPerTrack = 0xFFFF;
    bpb.bDeviceType = DEVTYPE_UNKNOWN;
  } else {
    bpb.usBytesPerSector = static_cast<USHORT>(facts.sectorSize);
    bpb.usSectorsPerTrack = 63;
    bpb.cHeads = 255;
    bpb.bDeviceType = DEVTYPE_FIXED;
  }
  bpb.bSectorsPerCluster = 1;
  bpb.fsDeviceAttr = facts.removable || facts.cdrom ? DEVATTR_CHANGELINE : DEVATTR_NONREMOVABLE;
  std::memcpy(data, &bpb, sizeof bpb);
  if (cbParams != nullptr)
    *cbParams = 2;
  if (cbData != nullptr)
    *cbData = sizeof bpb;
  return NO_ERROR;
}
