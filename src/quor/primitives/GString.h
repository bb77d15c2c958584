#ifndef GSTRING_H
#define GSTRING_H

#include "quor/primitives/GObject.h"

class GVArgs;

// The library's one string class: 8-bit characters in a heap buffer that always
// ends with a zero byte. Case and character classes are those of the "C" locale.
class GString : public GObject
{
public:
  // The shared constants are references to objects that the first translation
  // unit to start up constructs (see GStringConstantsInit below), so static
  // objects of any other unit may use them in their own initialisers.
  static const GString& Empty;        // ""
  static const GString& Blank;        // " "
  static const GString& EOL;          // "\r\n"
  static const GString& WhiteSpaces;  // " \t\r\n", the set that trimming removes
  static const GString& ThreeDots;    // "..."

  // Trim modes.
  enum : char {
    TrimEnds = 0,         // both ends
    TrimEndsSqueeze = 1,  // both ends, inner runs shrink to one character
    TrimAll = 2           // every character of the set
  };

private:
  char* buffer = nullptr;
  int len = 0;
  int capacity = 0;
  mutable int hashCache = 0;

  void grow(int n);
  void assign(const char* data, int count);
  // Takes src's buffer and state; src is left without buffer. Frees nothing.
  void takeBuffer(GString& src) noexcept;

public:
  GString();
  GString(const char* text);
  explicit GString(int capacity);
  explicit GString(char c);
  GString(const GString& src);
  // Takes the buffer; the source is left empty and without a buffer.
  GString(GString&& src) noexcept;
  GString(const GString& src, int start, int count = -1);
  GString(const char* format, const GVArgs& args);
  GString(const GString& format, const GVArgs& args);
  virtual ~GString();

  // Access and state.
  int length() const { return len; }
  bool isEmpty() const { return len <= 0; }
  const char* cstring() const { return buffer ? buffer : ""; }
  operator const char*() const { return cstring(); }
  char charAt(int index) const { return buffer ? buffer[index] : '\0'; }
  char operator[](int index) const;
  char firstChar() const;
  char lastChar() const;
  int getCapacity() const { return capacity; }
  bool hasBuffer() const { return buffer != nullptr; }
  void ensureCapacity(int n);
  void clear();

  // Comparison.
  int compare(const GString& str) const;
  int compareIgnoreCase(const GString& str) const;
  int compare(const GString& str, bool ignoreCase) const;
  virtual int compareObj(const GObject& obj) const override;
  bool equals(const GString& str) const;
  bool equalsIgnoreCase(const GString& str) const;
  bool equals(const GString& str, bool ignoreCase) const;
  virtual bool equals(const GObject& obj) const override;
  bool equals(const char* str) const;
  bool equalsIgnoreCase(const char* str) const;
  bool operator==(const GString& str) const { return equals(str); }
  bool operator==(const char* str) const { return equals(str); }
  bool operator!=(const GString& str) const { return !equals(str); }
  bool operator!=(const char* str) const { return !equals(str); }
  bool equalsIgnoreCaseNum(const char* str, int num) const;
  bool equalsIgnoreCaseNum(const GString& str, int num) const;
  bool beginsWith(const char* prefix, bool ignoreCase = false) const;
  bool beginsWith(const GString& prefix, bool ignoreCase = false) const;
  bool endsWith(const char* suffix, bool ignoreCase = false) const;
  bool endsWith(const GString& suffix, bool ignoreCase = false) const;
  bool endsWith(char c, bool ignoreCase = false) const;
  bool endsWithLinefeed() const;

  // Search; -1 when not found.
  int indexOf(char c, int start = 0) const;
  int indexOfEither(char a, char b, int start = 0) const;
  int indexOf(const char* str, int start = 0) const;
  int indexOf(const GString& str, int start = 0) const;
  int lastIndexOf(char c) const;
  bool contains(char c) const;
  bool containsWhiteSpace() const;
  bool isMixedCase() const;

  // Substrings and tokens.
  GString substring(int start, int end) const;
  GString substring(int start) const;
  GString getIndexedToken(int index, const char* separators) const;

  // Modification; each returns the string itself unless said otherwise.
  GString& operator=(const GString& str);
  GString& operator=(GString&& str) noexcept;
  virtual GObject& operator=(const GObject& obj) override;
  GString& operator=(const char* str);
  GString& operator=(char c);
  GString& operator=(int value);
  GString& operator+=(const GString& str);
  GString& operator+=(const char* str);
  GString& operator+=(char c);
  GString& operator+=(int value);
  GString& operator+=(long long value);
  GString& append(char c);
  GString& append(char c, int count);
  GString& append(const char* data, int len);
  GString& insert(char c, int index);
  GString& insert(const GString& str, int index);
  GString& setCharAt(int index, char c);
  GString& removeAt(int index);
  GString& remove(int index, int count);
  GString& removeFirstChar();
  GString& removeLastChar();
  GString& cutTailFrom(int index);
  GString& replaceAll(char from, char to);
  GString& replaceAll(const char* chars, char to);
  GString& toUpperCase();
  GString& toLowerCase();
  GString& reverse();
  GString& trim(char mode = TrimEnds, const GString& set = WhiteSpaces);
  int stripTrailingLinefeeds();
  int normalizeTrailingLinefeeds();

  // Concatenation: new strings, the operands unchanged.
  GString operator+(const GString& str) const;
  GString operator+(const char* str) const;
  GString operator+(char c) const;
  GString operator+(int value) const;
  GString operator+(long long value) const;

  // Conversions.
  virtual GString toString() const override;
  virtual int hashCode() const override;
  static GString ValueOf(bool b);
  static GString MakeEscapedString(const GString& str, char quote = '"');
  static GString MakeUnescapedString(const GString& str, bool isQuoted = true);
};

GString operator+(const char* str1, const GString& str2);

// Every unit that includes this header holds one of these ahead of its own
// statics; the first to be initialised builds the shared constants and the last
// to be destroyed frees them.
class GStringConstantsInit
{
public:
  GStringConstantsInit();
  ~GStringConstantsInit();
  GStringConstantsInit(const GStringConstantsInit&) = delete;
  GStringConstantsInit& operator=(const GStringConstantsInit&) = delete;
};

static GStringConstantsInit gstringConstantsInit;

#endif
