#ifndef GVFSZIP_H
#define GVFSZIP_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quor/io/GRandomAccessFile.h"
#include "quor/vfs/GVfsArchiveFile.h"

// The archive file system of ZIP files: the items come from the central
// directory, and preparePhysicalFile extracts one entry into a temporary
// file, copying stored data and expanding deflated data. Archives are only
// read.
//
// The entries sit in one table in key order, their names in one block of
// text, so that an archive of many entries is read, listed and freed
// without an allocation for each of them.
//
// Contents: the entry table - construction - reading the directory -
// extraction - capability answers.
class GVfsZip : public GVfsArchiveFile
{
public:
  // Names of this length or more are refused, as the directory's readers
  // have always done.
  static constexpr int MaxNameLength = 1024;
  // The end record sits at most this far before the end: its 22 bytes and
  // a comment of up to 65534 bytes.
  static constexpr int MaxEndRecordDistance = 22 + 65534;

private:
  // One entry with what the central directory says about its data, against
  // which an extraction is checked. Its name is a slice of names.
  struct Member {
    size_t nameOffset = 0;
    unsigned int nameLength = 0;
    // Where the last part of the name and its extension begin in the name.
    unsigned int nameStart = 0;
    unsigned int extensionStart = 0;
    int ordinal = 0;
    USHORT date = 0;
    USHORT time = 0;
    USHORT flags = 0;
    USHORT method = 0;
    ULONG crc32 = 0;
    ULONG compressedSize = 0;
    ULONG uncompressedSize = 0;
    // Another entry of the directory starts at the same record.
    bool sharesRecord = false;
    long long localHeaderOffset = 0;
    // Where the next entry's record or the central directory begins: the
    // entry's data must end there, so that no two entries share bytes.
    long long dataLimit = 0;
  };

  std::unique_ptr<GRandomAccessFile> archiveFile;
  // The entries in key order, no two with the same name.
  std::vector<Member> members;
  // The names of the entries, one after the other, in key order.
  std::string names;
  // The archive's length, asked once for each reading of the directory.
  long long knownLength = -1;

public:
  // Throws GFileNotFoundException or GOpenFileException when the archive
  // cannot be opened.
  explicit GVfsZip(const GString& archivePath);
  virtual ~GVfsZip() override;

  virtual void loadItems(bool* cancel, int* counter) override;
  // Extracts one entry into a new temporary file and checks its CRC-32 and
  // size; null when cancelled. A failed or cancelled extraction leaves no
  // temporary file behind.
  virtual File* preparePhysicalFile(const GString& fileName, WorkStatus& status, const GString& tempPrefix) override;

  virtual const GString& getFileSystemName() override;
  virtual bool isSlash(char c) const override { return c == '/' || c == '\\'; }
  virtual GString& appendSlash(GString& path) const override;
  virtual bool supportsChangeFileNameCase() override { return false; }
  virtual bool supportsCreateDirectory() override { return false; }
  virtual bool supportsDelete() override { return false; }
  virtual bool isFileNameCasePreserving() override { return true; }
  virtual bool isFileNameCaseSensitive() override { return true; }

  // The name under which an entry is kept: separators become '/', empty,
  // "." and ".." parts and a leading drive go, and a ':' inside a part
  // becomes '_', so that no name can climb out of the directory it is
  // copied into. The other characters that names may not hold are mapped
  // as the names of local files are. Empty when nothing is left.
  static GString MakeSafeEntryName(const GString& storedName);

protected:
  virtual int entryCount() const override { return static_cast<int>(members.size()); }
  virtual std::string_view entryKey(int index) const override;
  virtual EntryParts entryParts(int index) const override;
  virtual void copyEntryFacts(int index, GFileItem& item) const override;

private:
  // Reads up to count bytes at an absolute offset; the whole seek and read
  // run under this object's monitor, so that a listing and an extraction
  // on two threads never move the position under each other.
  int readAt(long long offset, void* buffer, int count);
  long long archiveLength();
  GString notFoundMessage(const char* text) const;

  // The steps of loadItems, in the order it takes them.
  struct EndRecord;
  struct DirectoryPlace;
  void findEndRecord(bool* cancel, EndRecord& end);
  DirectoryPlace locateDirectory(const EndRecord& end);
  // Appends the entries in directory order to pending, their names to
  // pendingNames, and the record offsets of every entry read to records.
  void readDirectory(const DirectoryPlace& place, bool* cancel, int* counter, std::vector<Member>& pending,
                     std::string& pendingNames, std::vector<long long>& records);
  void storeItems(std::vector<Member>& pending, const std::string& pendingNames, std::vector<long long>& records,
                  long long directoryOffset);
  std::string_view nameOf(const Member& member) const { return {names.data() + member.nameOffset, member.nameLength}; }
};

#endif
