#ifndef GFILE_H
#define GFILE_H

#include "os2.h"
#include "quor/exceptions/GIOException.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

// The system's file handle; 0 means that there is none.
typedef HFILE GSysFileHandle;

// A file-system path kept in four parts (drive, directory, name, extension)
// that join back into exactly the text they were split from, together with
// the static file-system services of the library. Paths follow OS/2 rules:
// an optional drive letter and colon, '\' or '/' as separators.
//
// Index:
//   1. Path parts
//   2. Path strings
//   3. File operations
//   4. Current drive and directories
class GFile : public GObject
{
public:
  // A failed query of the current drive or directory, with its return code.
  class DriveQueryException : public GIOException
  {
  public:
    DriveQueryException(const char* message, APIRET rc);
    virtual ~DriveQueryException() override;
  };

  // The entries of a directory (or of any wildcard pattern), read in one pass.
  class List : public GObject
  {
  public:
    class Item : public GObject
    {
    private:
      GString fileName;
      int attributes;
      unsigned long long size;
      unsigned long long allocatedSize;

    public:
      Item(const GString& fileName, int attributes, ULONG sizeLow, ULONG sizeHigh, ULONG allocatedLow,
           ULONG allocatedHigh);
      virtual ~Item() override;

      const GString& getName() const { return fileName; }
      int getAttributes() const { return attributes; }
      bool isDirectory() const { return (attributes & FILE_DIRECTORY) != 0; }
      // A symbolic link: the other bits describe its target. A walk that
      // changes a tree treats a linked directory as a leaf.
      bool isLink() const { return (attributes & FILE_LINK) != 0; }
      unsigned long long getSize() const { return size; }
      unsigned long long getAllocatedSize() const { return allocatedSize; }
    };

  private:
    GArray<Item> items;

  public:
    List();
    virtual ~List() override;

    // Replaces the content with the entries matching the pattern and answers
    // the return code of the search (0 = success). The level follows the
    // platform: 64-bit sizes from platform 1060 on.
    APIRET fill(const GString& pattern, bool includeFiles, bool includeDirs, bool includeHidden, bool includeSystem);
    // The same at a given level, FIL_STANDARD or FIL_STANDARDL.
    APIRET fill(const GString& pattern, bool includeFiles, bool includeDirs, bool includeHidden, bool includeSystem,
                ULONG level);

    // For file systems that list their own entries (archives): the list owns
    // what it is given.
    void clear() { items.removeAll(); }
    void add(Item* item) { items.add(item); }

    int getCount() const { return items.getCount(); }
    // Throws GArrayIndexOutOfBoundsException for an index outside the list.
    const Item& getItem(int index) const { return items.get(index); }
  };

  // The separator the library inserts wherever it adds one.
  static const GString SlashStr;

private:
  GString drive;
  GString directory;
  GString name;
  GString extension;

public:
  GFile();
  GFile(const GString& path);
  GFile(const GString& dir, const GString& fileName);
  GFile(const GFile& src);
  virtual ~GFile() override;

  GFile& operator=(const GFile& src);
  GFile& operator=(const GString& path);
  virtual GObject& operator=(const GObject& src) override;

  // --- 1. Path parts -----------------------------------------------------------------
  const GString& getDrive() const { return drive; }
  const GString& getDirectory() const { return directory; }
  const GString& getName() const { return name; }
  const GString& getExtension() const { return extension; }
  GString getFileName() const;
  GString getFullPath() const;
  // 1 for A: to 26 for Z:, 0 without a drive letter.
  int getDriveNum() const;
  bool containsDrive() const { return !drive.isEmpty(); }
  bool containsDirectory() const { return !directory.isEmpty(); }
  bool containsExtension() const { return !extension.isEmpty(); }
  bool isThisDir() const;
  bool isUpDir() const;
  void setName(const GString& name);
  void setExtension(const GString& extension);
  void setFileName(const GString& fileName);
  void setFullPath(const GString& path);
  virtual GString toString() const override;

  // --- 2. Path strings ---------------------------------------------------------------
  // Fills whichever of the four outputs are given (each may be null).
  static void SplitPath(const GString& path, GString* drive, GString* dir, GString* name, GString* ext);
  static bool ContainsDrive(const GString& path);
  // A path given by a Linux user: one that begins with "/" is a Linux path
  // and becomes its OS/2 form on the drive the layer maps it to, so it does
  // not depend on the drive current later; any other path is returned as it
  // is.
  static GString FromUserPath(const GString& path);
  static bool ContainsExtension(const GString& path);
  static GString GetFileName(const GString& path);
  static GString GetName(const GString& path);
  static GString GetDrive(const GString& path);
  static bool IsSlash(char c) { return c == '\\' || c == '/'; }
  static bool IsThisDir(const GString& str) { return str == "."; }
  static bool IsUpDir(const GString& str) { return str == ".."; }
  static GString& AppendSlash(GString& path);
  static GString& CutFileName(GString& path);
  static bool IsFileNameInFilter(const GString& fileName, const GString& filter);
  static bool IsFileNameInFilterList(const GString& fileName, const GString& filterList, char separator);
  // A full path that does not exist yet; throws GIOException when no free
  // name turns up within a bounded number of tries.
  static GString GetUniqueFileName(const GString& dir, const GString& prefix, const GString& extension);
  static GString GetShortenedDirOrPath(const GString& path);
  static bool LocateExecutableFileInDir(const GString& dir, const GString& fileName, GFile& result);

  // --- 3. File operations ------------------------------------------------------------
  // createMode: 0 open an existing file, 1 create a new one, 2 or 3 create
  // or replace. shareMode: bit 0 denies others reading, bit 1 writing.
  // flags: 0x01 random access, 0x02 append, 0x04 fail if the file exists.
  // action: 0 nothing opened, 1 opened, 2 created, 3 replaced.
  static GSysFileHandle OpenFile(const GString& path, int* errorCode, bool writable, char createMode, char shareMode,
                                 char flags, char* action);
  static APIRET CloseFile(GSysFileHandle handle);
  static APIRET ReadFromFile(GSysFileHandle handle, void* buffer, int count, int* bytesRead);
  static APIRET WriteToFile(GSysFileHandle handle, const void* buffer, int count, int* bytesWritten);
  static APIRET SeekFromStart(GSysFileHandle handle, long long offset);
  static APIRET SeekFromCurrent(GSysFileHandle handle, long long offset);
  static APIRET SeekFromEnd(GSysFileHandle handle, long long offset);
  static long long GetFileSize(GSysFileHandle handle);
  static void SetFileSize(GSysFileHandle handle, long long size);
  // Never replaces an existing target; 17 for paths on different drives.
  static APIRET MoveFile(const GString& sourcePath, const GString& targetPath, bool skipDriveCheck = false);
  static APIRET CreateDirectory(const GString& path);
  static APIRET SetFileAttributes(const GString& path, int attributes);
  static int GetFileAttributes(const GString& path, int* errorCode = nullptr);
  static bool Exist(const GString& path);
  static bool ExistFile(const GString& path);
  static bool ExistDirectory(const GString& path);
  bool exist() const;
  // With trashCan the entry goes into the trash can, or stays where it is
  // with an error code where no trash can serves its file system.
  static APIRET RemoveFile(const GString& path, bool trashCan = false);
  APIRET removeFile(bool trashCan = false) const;
  // The owner window is not used.
  static APIRET RemoveDirectory(const GString& path, bool trashCan = false, ULONG ownerWindow = 0);
  bool removeEA(const GString& eaName) const;
  // A new empty file, private to the user, in dir or else in the directory
  // that TMP (then TEMP) names in the program's environment; the layer sets
  // both from the Linux temporary directory when they are unset.
  static GString CreateTemporaryFile(const GString& prefix, const GString& dir = GString::Empty);
  // The directory that TMP (then TEMP) names in the program's environment;
  // empty when neither does.
  static GString GetTemporaryDirectory();
  static bool IsSameContent(const GString& path1, const GString& path2);
  static bool IsSameContent(const GFile& file1, const GFile& file2);

  // --- 4. Current drive and directories ----------------------------------------------
  // Throws DriveQueryException.
  static int GetCurrentDriveNum();
  // drive: 0 the current drive, 1 = A: to 26 = Z:. Answers from a cache that
  // only SetCurrentDir updates.
  static GString GetCurrentDir(int drive = 0);
  static APIRET SetCurrentDir(const GString& path);
  // Whether names on the file system holding the path (the current
  // directory when empty) differ by case; Linux file systems mostly do.
  static bool IsCaseSensitiveFileSystem(const GString& path = GString::Empty);

private:
  static GString QueryCurrentDir(int driveIndex);
  static GString GetStoredCasePath(const GString& path);
  static bool FindOne(const GString& path, ULONG* attributes, GString* foundName);
};

#endif
