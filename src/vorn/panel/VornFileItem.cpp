/*
 * Holds a panel's entry as a compact record and converts it from and to the larger GFileItem.
 * setEntry packs the attributes, sizes and times, and toFileItem unpacks them again and joins the
 * name to a directory. The name is a borrowed pointer with two lengths, one for the whole name and
 * one for the part before the extension, so its buffer must outlive the record's use of it. The
 * icon may be owned or borrowed, and moving a record hands that ownership over.
 */
#include "vorn/panel/VornFileItem.h"

#include <cstring>

#include "quor/primitives/GCharacter.h"
#include "quor/gui/GIcon.h"
#include "quor/primitives/GStringl.h"

// A panel holds one record per entry: 100,000 entries take 8.8 MB.
static_assert(sizeof(VornFileItem) <= 88, "the record of a panel's entry has grown");

// Packs the largest unit into the highest bits, so comparing the numbers compares the times.
// 2024-03-15 becomes 0x07E8030F, and 13:45:30.250 becomes 0x0D2D1E19.
VornFileItem::Stamp VornFileItem::Stamp::From(const GTimeStamp& stamp)
{
  const GDate& d = stamp.getDate();
  const GTime& t = stamp.getTime();
  Stamp s;
  s.date = (static_cast<unsigned int>(d.getYear()) << 16) | (static_cast<unsigned int>(d.getMonth()) << 8) |
           static_cast<unsigned int>(d.getDay());
  // Hundredths fit into one byte where milliseconds would not: 257 ms is stored as 25 and comes
  // back as 250.
  s.time = (static_cast<unsigned int>(t.getHours()) << 24) | (static_cast<unsigned int>(t.getMinutes()) << 16) |
           (static_cast<unsigned int>(t.getSeconds()) << 8) | static_cast<unsigned int>(t.getMillis() / 10);
  return s;
}

GTimeStamp VornFileItem::Stamp::toTimeStamp() const
{
  GDate d(static_cast<int>(date >> 16), static_cast<int>((date >> 8) & 0xFF), static_cast<int>(date & 0xFF));
  GTime t(static_cast<int>(time >> 24), static_cast<int>((time >> 16) & 0xFF), static_cast<int>((time >> 8) & 0xFF),
          static_cast<int>(time & 0xFF) * 10);
  return GTimeStamp(d, t);
}

VornFileItem::VornFileItem(const char* fileName, int fileNameLength, int nameLength)
    : fileName(fileName), fileNameLength(static_cast<unsigned int>(fileNameLength)),
      nameLength(static_cast<unsigned int>(nameLength))
{}

// The name pointer is copied and stays shared with the source, while the icon changes hands.
VornFileItem::VornFileItem(VornFileItem&& src) noexcept
    : fileName(src.fileName), fileNameLength(src.fileNameLength), nameLength(src.nameLength), icon(src.icon),
      preparedFile(std::move(src.preparedFile)), ordinal(src.ordinal), attributes(src.attributes),
      itemWidth(src.itemWidth), flags(src.flags), tagged(src.tagged), iconOwned(src.iconOwned), size(src.size),
      allocatedSize(src.allocatedSize), timeCreate(src.timeCreate), timeWrite(src.timeWrite), timeAccess(src.timeAccess)
{
  // Without this both destructors would delete the same owned icon.
  src.icon = nullptr;
  src.iconOwned = false;
}

VornFileItem& VornFileItem::operator=(VornFileItem&& src) noexcept
{
  if (this == &src)
    return *this;
  // The old icon must go before its pointer is overwritten, or an owned one would leak. The
  // self-assignment test above keeps this from deleting the icon about to be taken.
  releaseIcon();
  fileName = src.fileName;
  fileNameLength = src.fileNameLength;
  nameLength = src.nameLength;
  icon = src.icon;
  iconOwned = src.iconOwned;
  src.icon = nullptr;
  src.iconOwned = false;
  preparedFile = std::move(src.preparedFile);
  ordinal = src.ordinal;
  attributes = src.attributes;
  itemWidth = src.itemWidth;
  flags = src.flags;
  tagged = src.tagged;
  size = src.size;
  allocatedSize = src.allocatedSize;
  timeCreate = src.timeCreate;
  timeWrite = src.timeWrite;
  timeAccess = src.timeAccess;
  return *this;
}

VornFileItem::~VornFileItem()
{
  releaseIcon();
}

// Deletes an owned icon only; a borrowed one is just forgotten. Clearing both fields makes a
// repeated call harmless.
void VornFileItem::releaseIcon()
{
  if (iconOwned)
    delete icon;
  icon = nullptr;
  iconOwned = false;
}

void VornFileItem::setIcon(GIcon* newIcon, bool owned)
{
  // Setting the same icon again changes only who owns it; going through releaseIcon could delete
  // the icon being set.
  if (newIcon == icon) {
    iconOwned = owned;
    return;
  }
  releaseIcon();
  icon = newIcon;
  iconOwned = owned;
}

// Leaves the name, ordinal, icon and tag as they are; the name comes separately through
// setFileName.
void VornFileItem::setEntry(const GFileItem& entry)
{
  attributes = entry.attributes;
  size = entry.size;
  allocatedSize = entry.allocatedSize;
  timeCreate = Stamp::From(entry.timeCreate);
  timeWrite = Stamp::From(entry.timeWrite);
  timeAccess = Stamp::From(entry.timeAccess);
}

void VornFileItem::setFileName(const char* name, int length, int nameLen)
{
  fileName = name;
  fileNameLength = static_cast<unsigned int>(length);
  nameLength = static_cast<unsigned int>(nameLen);
  // What was prepared under the previous name must not survive the change.
  preparedFile.reset();
}

GFileItem VornFileItem::toFileItem(const GString& directory) const
{
  GFileItem item;
  item.ordinal = ordinal;
  item.attributes = attributes;
  item.size = size;
  item.allocatedSize = allocatedSize;
  item.timeCreate = timeCreate.toTimeStamp();
  item.timeWrite = timeWrite.toTimeStamp();
  item.timeAccess = timeAccess.toTimeStamp();
  GString path = directory;
  // No separator is inserted, so the directory must already end with one. The name is appended by
  // length and needs no terminating zero.
  path.append(fileName, getFileNameLength());
  item.path = GFile(path);
  return item;
}

GString VornFileItem::getFileName() const
{
  GString s(getFileNameLength());
  s.append(fileName, getFileNameLength());
  return s;
}

GString VornFileItem::getName() const
{
  GString s(getNameLength());
  s.append(fileName, getNameLength());
  return s;
}

// The extension includes its dot: "report.txt" with lengths 10 and 6 yields the 4 characters
// ".txt".
GString VornFileItem::getExtension() const
{
  int n = getFileNameLength() - getNameLength();
  GString s(n);
  s.append(fileName + nameLength, n);
  return s;
}

bool VornFileItem::isFileName(const char* name, int length) const
{
  // Compares bytes, so case matters. Testing the length first keeps memcmp within both names.
  return length == getFileNameLength() && std::memcmp(name, fileName, fileNameLength) == 0;
}

bool VornFileItem::isUpDir() const
{
  // Requires both lengths to be 2, so ".." must be stored as a name without an extension.
  return fileNameLength == 2 && nameLength == 2 && fileName[0] == '.' && fileName[1] == '.';
}

bool VornFileItem::isZipFile() const
{
  // Four characters are the dot and three letters, which also guarantees that the reads below stay
  // inside the name.
  if (fileNameLength - nameLength != 4)
    return false;
  const char* ext = fileName + nameLength;
  return ext[0] == '.' && GCharacter::ToLowerCase(ext[1]) == 'z' && GCharacter::ToLowerCase(ext[2]) == 'i' &&
         GCharacter::ToLowerCase(ext[3]) == 'p';
}

GString VornFileItem::getAttributesText() const
{
  struct Word {
    bool has;
    const char* key;
  };
  // The order here is the order of the words in the text. A directory that is also hidden gives
  // two words with one space between, and an entry with none of these attributes gives an empty
  // text.
  const Word words[] = {{isDirectory(), "%TxtFileAttrDir"},
                        {isArchive(), "%TxtFileAttrArchive"},
                        {isHidden(), "%TxtFileAttrHidden"},
                        {isSystem(), "%TxtFileAttrSystem"},
                        {isReadOnly(), "%TxtFileAttrReadOnly"}};
  GString text;
  for (const Word& w : words) {
    if (!w.has)
      continue;
    if (!text.isEmpty())
      text.append(' ');
    text += GStringl(w.key);
  }
  return text;
}
