/*
 * Gathers what the system knows about one drive: first how it is attached, then its label and
 * serial number, then its sizes. An update clears the object and fills it in that order, so a
 * later step that fails leaves the earlier results in place. Where the attachment alone does not
 * settle the kind of drive, the device's own parameters are consulted through the static tests,
 * which also work without an object.
 */
#include "quor/util/GDriveInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "os2.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GFile.h"

namespace {

constexpr ULONG AttachBufferSize = 2048;

// The disk's device parameters; false when the device cannot be asked.
[[nodiscard]] bool QueryDeviceParams(int drive, BIOSPARAMETERBLOCK* bpb)
{
  if (drive == 0) {
    try {
      drive = GFile::GetCurrentDriveNum();
    } catch (GFile::DriveQueryException&) {
      return false;
    }
  }
  if (drive < 1 || drive > 26)
    return false;
  // The device counts drives from 0, so C:, which is drive 3 here, is sent as 2.
  BYTE params[2] = {0, static_cast<BYTE>(drive - 1)};
  ULONG cbParams = sizeof params;
  ULONG cbData = sizeof *bpb;
  (void)DosError(FERR_DISABLEHARDERR);
  return DosDevIOCtl(static_cast<HFILE>(-1), IOCTL_DISK, DSK_GETDEVICEPARAMS, params, sizeof params, &cbParams, bpb,
                     sizeof *bpb, &cbData) == NO_ERROR;
}

}  // namespace

GDriveInfo::GDriveInfo()
{
  GTRACE_(GLog::DEBUG, nullptr);
  clear();
}

GDriveInfo::~GDriveInfo() {}

void GDriveInfo::clear()
{
  drive = 0;
  sizeInfoValid = false;
  type = TYPE_UNKNOWN;
  volumeName.clear();
  fsName.clear();
  serialNo = 0;
  clusterSize = 0;
  bytesPerSector = 0;
  sectorsPerUnit = 0;
  numUnits = 0;
  numAvailUnits = 0;
  diskSize = 0;
  diskFree = 0;
}

APIRET GDriveInfo::update(int drv)
{
  GTRACE_(GLog::DEBUG, GString("drive=%d", GVArgs(drv)));
  clear();
  if (drv == 0) {
    try {
      drv = GFile::GetCurrentDriveNum();
    } catch (GFile::DriveQueryException& e) {
      return static_cast<APIRET>(e.getErrorCode());
    }
  }
  if (drv < 1 || drv > 26)
    return ERROR_INVALID_DRIVE;
  // Set only after the range check, so a rejected number leaves the object cleared.
  drive = drv;

  (void)DosError(FERR_DISABLEHARDERR);
  const char device[3] = {static_cast<char>('A' + drv - 1), ':', '\0'};
  auto attach = std::make_unique<BYTE[]>(AttachBufferSize);
  auto* fsq = reinterpret_cast<PFSQBUFFER2>(attach.get());
  ULONG cb = AttachBufferSize;
  APIRET rc = DosQueryFSAttach(device, 0, FSAIL_QUERYNAME, fsq, &cb);
  if (rc != NO_ERROR) {
    // This test asks the device, not the file system, so it can still recognise a CD-ROM drive
    // when the attachment query has failed.
    if (IsACdRomDrive(drv)) {
      type = TYPE_CDROM;
      return NO_ERROR;
    }
    // Any other drive that is not ready is taken for a floppy drive.
    if (rc == ERROR_NOT_READY) {
      type = TYPE_FLOPPY;
      return NO_ERROR;
    }
    return rc;
  }

  // The file system's name follows the device name and its zero byte.
  const size_t offset = offsetof(FSQBUFFER2, szName) + fsq->cbName + 1;
  if (offset < AttachBufferSize) {
    const char* fsd = reinterpret_cast<const char*>(attach.get()) + offset;
    // The name ends at 63 characters, at the end of the buffer or at a zero byte, whichever comes
    // first.
    size_t length = std::min<size_t>({fsq->cbFSDName, 63, AttachBufferSize - offset});
    fsName.append(fsd, static_cast<int>(strnlen(fsd, length)));
  }
  switch (fsq->iType) {
  case FSAT_CHARDEV:
    type = TYPE_FLOPPY;
    break;
  case FSAT_PSEUDODEV:
    type = IsMediaRemoveable(drv) ? TYPE_REMOVABLE : TYPE_RAMDRIVE;
    break;
  case FSAT_LOCALDRV:
    if (fsName == "CDFS")
      type = TYPE_CDROM;
    else
      type = IsMediaRemoveable(drv) ? TYPE_FLOPPY : TYPE_HARDDISK;
    break;
  case FSAT_REMOTEDRV:
    type = fsName == "RAMFS" ? TYPE_RAMDRIVE : TYPE_NETWORK;
    break;
  default:
    break;
  }

  (void)DosError(FERR_DISABLEHARDERR);
  FSINFO info;
  std::memset(&info, 0, sizeof info);
  // A drive whose label cannot be read still counts as success: type and fsName stay, and
  // sizeInfoValid remains false.
  if (DosQueryFSInfo(static_cast<ULONG>(drv), FSIL_VOLSER, &info, sizeof info) != NO_ERROR)
    return NO_ERROR;
  serialNo = info.ulVSN;
  volumeName.append(info.vol.szVolLabel, static_cast<int>(strnlen(info.vol.szVolLabel, sizeof info.vol.szVolLabel)));
  // This label overrides the type chosen in the switch.
  if (volumeName == "OS2VDISK")
    type = TYPE_RAMDRIVE;

  (void)DosError(FERR_DISABLEHARDERR);
  FSALLOCATE alloc;
  std::memset(&alloc, 0, sizeof alloc);
  if (DosQueryFSInfo(static_cast<ULONG>(drv), FSIL_ALLOC, &alloc, sizeof alloc) != NO_ERROR)
    return NO_ERROR;
  sizeInfoValid = true;
  bytesPerSector = alloc.cbSector;
  sectorsPerUnit = alloc.cSectorUnit;
  numUnits = alloc.cUnit;
  numAvailUnits = alloc.cUnitAvail;
  // Multiplying as double avoids 32-bit overflow: 512 * 8 * 2000000 is 8192000000, more than an
  // unsigned int holds.
  diskSize = static_cast<unsigned long long>(static_cast<double>(bytesPerSector) * sectorsPerUnit * numUnits);
  diskFree = static_cast<unsigned long long>(static_cast<double>(bytesPerSector) * sectorsPerUnit * numAvailUnits);
  // For FAT the cluster size is estimated from the disk size: 536870912 / 65535 gives 8192. Other
  // file systems get a flat 512.
  clusterSize = fsName == "FAT" ? static_cast<unsigned int>(diskSize / 65535) : 512;
  return NO_ERROR;
}

bool GDriveInfo::IsMediaRemoveable(int drv)
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  BIOSPARAMETERBLOCK bpb;
  std::memset(&bpb, 0, sizeof bpb);
  // A device that cannot be asked counts as not removable, which steers update towards a hard disk
  // or RAM drive.
  if (!QueryDeviceParams(drv, &bpb))
    return false;
  return (bpb.fsDeviceAttr & DEVATTR_NONREMOVABLE) == 0;
}

bool GDriveInfo::IsACdRomDrive(int drv)
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  BIOSPARAMETERBLOCK bpb;
  std::memset(&bpb, 0, sizeof bpb);
  if (!QueryDeviceParams(drv, &bpb))
    return false;
  return bpb.bDeviceType == DEVTYPE_UNKNOWN && bpb.usBytesPerSector == 2048 && bpb.usSectorsPerTrack == 0xFFFF;
}

unsigned int GDriveInfo::GetAvailableDrivesMap()
{
  GSTATIC_TRACE_(GLog::DEBUG, nullptr);
  (void)DosError(FERR_DISABLEHARDERR);
  ULONG current = 0;
  ULONG map = 0;
  // A failed query gives 0, the same as no drives; a map of 12 means C: and D:.
  if (DosQueryCurrentDisk(&current, &map) != NO_ERROR)
    return 0;
  return map;
}
