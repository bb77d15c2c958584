#ifndef GSECTIONBAG_H
#define GSECTIONBAG_H

#include "quor/gui/GColor.h"
#include "quor/primitives/GString.h"
#include "quor/util/GKeyBag.h"

class GOutputStream;

// An INI file in memory: sections of key=value strings. Section names ignore
// case when the bag is built so; keys never do. The bag is read once when it
// is built and written back whole on request. A bag with an empty file name
// reads nothing and serves as a two-level map of strings.
//
// File format, one entry per line, CR LF on disk:
//   [Section]      a header, "[" in the first column
//   key=value      key and value trimmed; the first of two equal keys wins
// Any other line is ignored; there is no comment syntax.
class GSectionBag : public GObject
{
private:
  GString fileName;
  bool dirty = false;
  // Why the file could not be read, or empty: a bag that refused its file
  // keeps the file beside the new one when it first writes it.
  GString unreadable;
  GKeyBag<GKeyBag<GString>> sections;

public:
  // A file that cannot be opened gives a bag without sections, and so does
  // one that is no settings text (larger than MaxFileSize, a line longer
  // than GInputStream::MaxLineLength, a zero byte): that one is logged, and
  // the first write of the bag to it renames it to "<name>.bad" (or, when
  // that exists, "<name>.bad-<date>-<time>") first.
  GSectionBag(const GString& fileName, bool ignoreCase);

  static constexpr int MaxFileSize = 16 << 20;

  // Why the file was refused; empty when it was read or was not there.
  const GString& getUnreadableReason() const { return unreadable; }
  virtual ~GSectionBag() override;
  GSectionBag(const GSectionBag&) = delete;
  GSectionBag& operator=(const GSectionBag&) = delete;

  // Writes the whole bag to the file. The text goes to a new file in the same
  // directory first, which is flushed and then takes the old file's place in
  // one step, so a write that fails midway or a crash leaves the old file as
  // it was; the dirty flag clears only once the new file is in place. A link
  // at the name is followed; the file's mode and extended attributes stay; a
  // read-only file is refused. A file with other hard links, or in a
  // directory that takes no new file, is written in place. Throws
  // GIOException or GOpenFileException on failure.
  void write(const GString& fileName);
  void writeToStream(GOutputStream& os) const;
  void writeIfDirty();
  bool isDirty() const { return dirty; }
  const GString& getPath() const { return fileName; }

  GString getString(const GString& section, const GString& key, const GString& def = GString::Empty) const;
  int getInt(const GString& section, const GString& key, int def = 0) const;
  // The value, else the default, raised to lower or lowered to upper.
  int getInt(const GString& section, const GString& key, int lower, int upper, int def) const;
  bool getBool(const GString& section, const GString& key, bool def = false) const;
  // Unlike getInt, a value that is no number throws GNumberFormatException.
  char getChar(const GString& section, const GString& key, char def = '\0') const;
  GColor getColor(const GString& section, const GString& key, const GColor& def) const;

  // Each putter does nothing at all when doWrite is false, so that callers can
  // pass a per-category save option straight through. A change marks the bag
  // dirty; storing the value already stored does not.
  void putString(const GString& section, const GString& key, const GString& value, bool doWrite = true);
  void putInt(const GString& section, const GString& key, int value, bool doWrite = true);
  void putBool(const GString& section, const GString& key, bool value, bool doWrite = true);
  void putChar(const GString& section, const GString& key, char value, bool doWrite = true);
  void putObject(const GString& section, const GString& key, const GObject& value, bool doWrite = true);

  bool deleteKey(const GString& section, const GString& key);
  bool deleteSection(const GString& section);

  int getSectionCount() const { return sections.getCount(); }
  // Both throw GArrayIndexOutOfBoundsException for an index outside the sections.
  GString getIndexedSectionName(int index) const;
  GKeyBag<GString>& getIndexedSectionBag(int index) const;
  // Null when the section does not exist.
  GKeyBag<GString>* getSectionBag(const GString& section) const;

private:
  void parse(const GString& text);
  void writeInPlace(const GString& path);
  void keepUnreadableFile(const GString& path);
  const GString* find(const GString& section, const GString& key) const;
};

#endif
