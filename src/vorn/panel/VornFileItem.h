#ifndef VORNFILEITEM_H
#define VORNFILEITEM_H

#include <memory>

#include "quor/vfs/GFileItem.h"
#include "quor/vfs/GVfs.h"

class GIcon;

// One entry of a file panel. A panel may list a hundred thousand entries, so
// the record is compact: its name lives in the name pool of the container
// that read it (one block per read, no allocation per entry), the time
// stamps are packed, and icon and prepared file are made only when needed.
class VornFileItem
{
public:
  // A date and a time of day in two packed words, ordered as numbers.
  struct Stamp {
    unsigned int date = 0;  // year << 16 | month << 8 | day
    unsigned int time = 0;  // hours << 24 | minutes << 16 | seconds << 8 | hundredths

    static Stamp From(const GTimeStamp& stamp);
    GTimeStamp toTimeStamp() const;
  };

  // Bit 0 tells that a directory's size was calculated (the panel, its info
  // bar and the details dialog show the size instead of the directory
  // label); bit 1 marks the drop-target emphasis; bit 2 is cleared by the
  // copy operation for each item it handled. The flags are never stored, so
  // the copy's mark has a bit of its own and cannot make a size look known.
  enum : int { FLAG_SIZE_KNOWN = 1, FLAG_EMPHASIS = 2, FLAG_COPY_PENDING = 4 };

private:
  const char* fileName;
  unsigned int fileNameLength;
  unsigned int nameLength;  // bytes before the extension's dot
  GIcon* icon = nullptr;
  std::unique_ptr<GVfs::File> preparedFile;

public:
  int ordinal = 0;
  int attributes = 0;
  int itemWidth = 0;
  // The FLAG_ bits; a byte, so that the record keeps 88 bytes.
  unsigned char flags = 0;
  bool tagged = false;
  bool iconOwned = false;
  unsigned long long size = 0;
  unsigned long long allocatedSize = 0;
  Stamp timeCreate;
  Stamp timeWrite;
  Stamp timeAccess;

  // The name must outlive the item (it is the container's pool); the
  // extension is the tail from byte nameLength on, with its dot.
  VornFileItem(const char* fileName, int fileNameLength, int nameLength);
  VornFileItem(VornFileItem&& src) noexcept;
  VornFileItem& operator=(VornFileItem&& src) noexcept;
  VornFileItem(const VornFileItem&) = delete;
  VornFileItem& operator=(const VornFileItem&) = delete;
  ~VornFileItem();

  // Attributes, sizes and times of an entry; the name is the caller's.
  void setEntry(const GFileItem& entry);
  // A new name, from the same pool rules as the constructor's; a file
  // prepared under the old name is dropped.
  void setFileName(const char* fileName, int fileNameLength, int nameLength);
  // The entry as the library's file item, with the given directory.
  GFileItem toFileItem(const GString& directory) const;

  const char* getFileNamePtr() const { return fileName; }
  int getFileNameLength() const { return static_cast<int>(fileNameLength); }
  int getNameLength() const { return static_cast<int>(nameLength); }
  GString getFileName() const;
  GString getName() const;
  GString getExtension() const;
  bool isFileName(const char* name, int length) const;

  bool isUpDir() const;
  bool isDirectory() const { return (attributes & FILE_DIRECTORY) != 0; }
  bool isReadOnly() const { return (attributes & FILE_READONLY) != 0; }
  bool isHidden() const { return (attributes & FILE_HIDDEN) != 0; }
  bool isSystem() const { return (attributes & FILE_SYSTEM) != 0; }
  bool isArchive() const { return (attributes & FILE_ARCHIVED) != 0; }
  bool isLink() const { return (attributes & FILE_LINK) != 0; }
  // A program is a file with an execute permission; the name says nothing
  // on this platform.
  bool isProgramFile() const { return !isDirectory() && (attributes & FILE_EXEC) != 0; }
  // A file whose extension is ".zip" in any case.
  bool isZipFile() const;

  bool isTagged() const { return tagged; }
  void setTagged(bool flag) { tagged = flag; }
  int getFlags() const { return flags; }
  void setFlags(int value) { flags = static_cast<unsigned char>(value); }

  GIcon* getIcon() const { return icon; }
  void setIcon(GIcon* newIcon, bool owned);
  GVfs::File* getPreparedFile() const { return preparedFile.get(); }
  // Deletes the previous prepared file, which may remove its temporary copy.
  void setPreparedFile(GVfs::File* file) { preparedFile.reset(file); }

  // "%TxtFileAttrDir" ... "%TxtFileAttrReadOnly" for the attributes the item
  // has, in that order, separated by blanks.
  GString getAttributesText() const;

private:
  void releaseIcon();
};

#endif
