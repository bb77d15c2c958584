#ifndef GFILEITEM_H
#define GFILEITEM_H

#include "os2.h"
#include "quor/util/GTimeStamp.h"
#include "quor/vfs/GFile.h"

// One directory entry as the system shows it: a path (usually just a name),
// the attribute bits, three time stamps and two 64-bit sizes.
class GFileItem : public GObject
{
public:
  int ordinal;
  int attributes;
  GTimeStamp timeCreate;
  GTimeStamp timeWrite;
  GTimeStamp timeAccess;
  unsigned long long size;
  unsigned long long allocatedSize;
  GFile path;

  // Ordinal, attributes and sizes 0, every time stamp the current time.
  GFileItem();
  // The entry the file system reports for the path, named as it is stored;
  // throws GFileNotFoundException with the path when there is none.
  explicit GFileItem(const GString& path);
  GFileItem(const GFileItem& src);
  virtual ~GFileItem() override;

  GFileItem& operator=(const GFileItem& src);
  virtual GObject& operator=(const GObject& src) override;

  virtual GString getFullPath() const;
  // Drive and directory of the path when it has a directory part, else "".
  virtual GString getDirectoryPath() const;

  void clear();
  void setFromFindBuffer(const FILEFINDBUF3& buffer);
  void setFromFindBuffer(const FILEFINDBUF3L& buffer);

  GString getFileName() const { return path.getFileName(); }
  const GString& getName() const { return path.getName(); }
  const GString& getExtension() const { return path.getExtension(); }
  void setName(const GString& name) { path.setName(name); }
  void setExtension(const GString& extension) { path.setExtension(extension); }

  bool isThisDir() const { return path.isThisDir(); }
  bool isUpDir() const { return path.isUpDir(); }
  // An OS/2 program extension, or on this platform a file with an execute
  // permission.
  bool isProgramFile() const;
  bool isZipFile() const { return IsZipFilePath(getFullPath()); }
  static bool IsZipFilePath(const GString& path);

  bool isReadOnly() const { return (attributes & FILE_READONLY) != 0; }
  bool isHidden() const { return (attributes & FILE_HIDDEN) != 0; }
  bool isSystem() const { return (attributes & FILE_SYSTEM) != 0; }
  bool isDirectory() const { return (attributes & FILE_DIRECTORY) != 0; }
  bool isArchive() const { return (attributes & FILE_ARCHIVED) != 0; }
  // A symbolic link; the other bits describe what it points to.
  bool isLink() const { return (attributes & FILE_LINK) != 0; }
  bool isExecutable() const { return (attributes & FILE_EXEC) != 0; }
  void setReadOnly(bool flag) { setBit(FILE_READONLY, flag); }
  void setHidden(bool flag) { setBit(FILE_HIDDEN, flag); }
  void setSystem(bool flag) { setBit(FILE_SYSTEM, flag); }
  void setDirectory(bool flag) { setBit(FILE_DIRECTORY, flag); }
  void setArchive(bool flag) { setBit(FILE_ARCHIVED, flag); }

  // The item's attributes and time stamps applied to a file; the sizes are
  // not applied. Each answers the system's return code.
  APIRET setPathInfo(const GString& path) const;
  APIRET setFileInfo(GSysFileHandle handle) const;
  // Attributes, time stamps and sizes read from an open file; the item stays
  // unchanged when the call fails.
  APIRET queryFileInfo(GSysFileHandle handle);

private:
  void setBit(int bit, bool flag) { attributes = flag ? (attributes | bit) : (attributes & ~bit); }
  FILESTATUS3 toFileStatus() const;
};

#endif
