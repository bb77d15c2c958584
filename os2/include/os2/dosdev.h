// Control Program: device control. Only the disk category's device
// parameters are served, from the block device that holds a drive.
#ifndef OS2_DOSDEV_H
#define OS2_DOSDEV_H

#include "os2/base.h"

#define IOCTL_DISK 8
#define DSK_GETDEVICEPARAMS 0x63

// Device types of BIOSPARAMETERBLOCK.bDeviceType.
#define DEVTYPE_FIXED 5
#define DEVTYPE_UNKNOWN 7  // also what a CD-ROM drive reports

// fsDeviceAttr bits.
#define DEVATTR_NONREMOVABLE 0x0001
#define DEVATTR_CHANGELINE 0x0002

#pragma pack(push, 1)
typedef struct _BIOSPARAMETERBLOCK {
  USHORT usBytesPerSector;
  BYTE bSectorsPerCluster;
  USHORT usReservedSectors;
  BYTE cFATs;
  USHORT cRootEntries;
  USHORT cSectors;
  BYTE bMedia;
  USHORT usSectorsPerFAT;
  USHORT usSectorsPerTrack;  // 0xFFFF for a CD-ROM drive
  USHORT cHeads;
  ULONG cHiddenSectors;
  ULONG cLargeSectors;
  BYTE abReserved[6];
  USHORT cCylinders;
  BYTE bDeviceType;
  USHORT fsDeviceAttr;
} BIOSPARAMETERBLOCK, *PBIOSPARAMETERBLOCK;
#pragma pack(pop)

static_assert(sizeof(BIOSPARAMETERBLOCK) == 36, "BIOSPARAMETERBLOCK is 36 bytes");

// With handle (HFILE)-1, IOCTL_DISK and DSK_GETDEVICEPARAMS the parameters
// are two bytes {command 0, drive - 1 (0 = A:)} and the data a
// BIOSPARAMETERBLOCK. A drive without a block device of its own (a RAM,
// network or virtual file system) answers ERROR_NOT_SUPPORTED.
APIRET DosDevIOCtl(HFILE device, ULONG category, ULONG function, PVOID params, ULONG cbParamsMax, PULONG cbParams,
                   PVOID data, ULONG cbDataMax, PULONG cbData);

#endif
