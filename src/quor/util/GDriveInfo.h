#ifndef GDRIVEINFO_H
#define GDRIVEINFO_H

#include "os2.h"
#include "quor/primitives/GString.h"

// Everything about one drive: the file system it is attached to, its label
// and serial number, its kind and its size. Reused: every update clears it.
class GDriveInfo : public GObject
{
public:
  // Drive kinds; the application shows an icon for each.
  enum : unsigned char {
    TYPE_UNKNOWN = 0,
    TYPE_FLOPPY = 1,
    TYPE_CDROM = 2,
    TYPE_HARDDISK = 3,
    TYPE_NETWORK = 4,
    TYPE_REMOVABLE = 5,
    TYPE_RAMDRIVE = 6
  };

  int drive;  // 1 = A:
  bool sizeInfoValid;
  unsigned char type;
  GString volumeName;
  GString fsName;  // such as "FAT", "HPFS", "CDFS", "RAMFS"
  unsigned int serialNo;
  unsigned int clusterSize;  // what the application uses to estimate space
  unsigned int bytesPerSector;
  unsigned int sectorsPerUnit;
  unsigned int numUnits;
  unsigned int numAvailUnits;
  unsigned long long diskSize;
  unsigned long long diskFree;

  GDriveInfo();
  virtual ~GDriveInfo() override;

  void clear();
  // Refills the object for a drive (0 = the current one). Returns 0, or the
  // code of the file-system query for a drive that could not be read and is
  // neither a CD-ROM drive nor a drive without media.
  APIRET update(int drive);

  static bool IsMediaRemoveable(int drive);
  static bool IsACdRomDrive(int drive);
  // The bit mask of the existing drives, bit 0 = A:.
  static unsigned int GetAvailableDrivesMap();
};

#endif
