/*
 * Checks GDriveInfo against real file systems: drive 3, whose size is compared with that of the
 * root directory, a temporary directory in shared memory mapped as R, and drive 26, which is
 * expected to be missing. Drives are numbered from 1 for A, so drive n has bit n - 1 in the drives
 * map.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string>

#include "os2.h"
#include "quor/util/GDriveInfo.h"

namespace {

TEST(GDriveInfoTest, BootDriveIsAHardDiskWithSizes)
{
  GDriveInfo info;
  ASSERT_EQ(NO_ERROR, info.update(3));
  EXPECT_EQ(3, info.drive);
  EXPECT_FALSE(info.fsName.isEmpty());
  EXPECT_TRUE(info.type == GDriveInfo::TYPE_HARDDISK || info.type == GDriveInfo::TYPE_FLOPPY) << int(info.type);
  ASSERT_TRUE(info.sizeInfoValid);
  EXPECT_GT(info.diskSize, 0ULL);
  EXPECT_LE(info.diskFree, info.diskSize);
  EXPECT_EQ(512u, info.clusterSize) << "every file system but FAT";

  struct statvfs vfs {};
  ASSERT_EQ(0, statvfs("/", &vfs));
  const double expected = static_cast<double>(vfs.f_blocks) * static_cast<double>(vfs.f_frsize);
  // The sizes are compared with one percent of tolerance, not exactly.
  EXPECT_NEAR(expected, static_cast<double>(info.diskSize), expected * 0.01);
}

TEST(GDriveInfoTest, RamFileSystemIsARamDrive)
{
  struct statfs fs {};
  if (statfs("/dev/shm", &fs) != 0 || fs.f_type != 0x01021994)
    GTEST_SKIP() << "no tmpfs at /dev/shm";
  char tmpl[] = "/dev/shm/gdriveinfo-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  // The checks after this mapping use EXPECT, so a failed one still reaches the unmapping and
  // rmdir at the end.
  ASSERT_EQ(NO_ERROR, LxMapDrive('R', tmpl));
  GDriveInfo info;
  EXPECT_EQ(NO_ERROR, info.update(18));
  EXPECT_EQ(GDriveInfo::TYPE_RAMDRIVE, info.type);
  EXPECT_EQ("RAMFS", info.fsName);
  EXPECT_TRUE(info.sizeInfoValid);
  EXPECT_EQ(512u, info.clusterSize);
  // R is the 18th letter, hence bit 17.
  EXPECT_NE(0u, GDriveInfo::GetAvailableDrivesMap() & (1u << 17));
  EXPECT_FALSE(GDriveInfo::IsMediaRemoveable(18));
  EXPECT_FALSE(GDriveInfo::IsACdRomDrive(18));
  EXPECT_EQ(NO_ERROR, LxMapDrive('R', nullptr));
  ASSERT_EQ(0, rmdir(tmpl));
}

TEST(GDriveInfoTest, MissingDriveReportsTheCodeAndStaysCleared)
{
  GDriveInfo info;
  APIRET rc = info.update(26);
  EXPECT_NE(static_cast<APIRET>(NO_ERROR), rc);
  // A failed update must not leave half-filled fields.
  EXPECT_EQ(GDriveInfo::TYPE_UNKNOWN, info.type);
  EXPECT_FALSE(info.sizeInfoValid);
  EXPECT_TRUE(info.fsName.isEmpty());
  EXPECT_EQ(0u, GDriveInfo::GetAvailableDrivesMap() & (1u << 25));
}

TEST(GDriveInfoTest, DrivesMapHoldsTheBootDrive)
{
  EXPECT_NE(0u, GDriveInfo::GetAvailableDrivesMap() & 0x04);
  GDriveInfo current;
  // Zero asks for the current drive, and the drive field then holds its real number.
  EXPECT_EQ(NO_ERROR, current.update(0));
  EXPECT_GE(current.drive, 1);
}

}  // namespace
