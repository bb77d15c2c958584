#ifndef GEXTENDEDATTRIBUTES_H
#define GEXTENDEDATTRIBUTES_H

#include <memory>
#include <vector>

#include "os2.h"
#include "quor/util/GKeyBag.h"
#include "quor/vfs/GFile.h"

// One extended attribute in memory: the flag byte as the system reports it,
// the name, and the value exactly as stored (its type word first).
struct HOLDFEA {
  BYTE fEA = 0;
  BYTE cbName = 0;
  USHORT cbValue = 0;
  GString name;
  std::vector<unsigned char> value;
};

// The extended attributes of one file or directory, read whole at
// construction, changed in memory, and written back on request. Names
// compare ignoring case everywhere. Text values (EAT_ASCII) are read and set;
// values of every other type are carried unchanged.
class GExtendedAttributes : public GObject
{
public:
  static constexpr int MaxNameLength = 255;
  static constexpr int MaxTextLength = 65531;

private:
  // In the order the system enumerated them; attributes set later follow.
  std::vector<std::unique_ptr<HOLDFEA>> eas;
  // Names scheduled for removal (the values are empty strings).
  GKeyBag<GString>* removedEAs;

public:
  explicit GExtendedAttributes(const GString& fileName);
  explicit GExtendedAttributes(const GFile& file);
  explicit GExtendedAttributes(GSysFileHandle handle);
  virtual ~GExtendedAttributes() override;
  GExtendedAttributes(const GExtendedAttributes&) = delete;
  GExtendedAttributes& operator=(const GExtendedAttributes&) = delete;

  int getEACount() const;
  const HOLDFEA* getIndexedEA(int index) const;
  GString getIndexedEAName(int index) const;
  // 1 for a text value, else 0 (also for a bad index).
  int getIndexedEAType(int index) const;
  GString getEAString(const GString& name) const;
  bool isEADefined(const GString& name) const;
  // Throws GIllegalArgumentException for an empty name, a name longer than
  // MaxNameLength or a text longer than MaxTextLength: the system could not
  // hold them, and cutting them would store something else.
  void setEAString(const GString& name, const GString& value);
  void removeEA(const GString& name);

  // 0, or the return code of the first write that failed; removals happen
  // only after every write succeeded.
  APIRET writeEAs(const GString& fileName);
  APIRET writeEAs(GSysFileHandle handle);

  // Deletes one attribute from the file at once; true only when an
  // attribute of exactly that name (ignoring case) was there and is gone.
  static bool DiscardEA(const GString& fileName, const GString& eaName);

  bool hasEqualEAs(const GExtendedAttributes& other) const;

private:
  // A file is named by its path (isPath) or by an open handle.
  struct FileRef {
    bool isPath;
    const char* path;
    GSysFileHandle handle;
  };

  void queryEAs(const FileRef& file);
  HOLDFEA* find(const GString& name) const;
  bool isRemoved(const GString& name) const;
  APIRET writeAll(const FileRef& file);
  void discardRemovedEAs(const FileRef& file);

  static APIRET WriteOne(const FileRef& file, BYTE fEA, const GString& name, const unsigned char* value,
                         USHORT cbValue);
  static bool GenDiscardEA(const FileRef& file, const GString& name);
  static bool ValueOf(const FileRef& file, const GString& name, USHORT expectedLength,
                      std::vector<unsigned char>* value);
};

#endif
