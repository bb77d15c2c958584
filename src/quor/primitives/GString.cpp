// GString: the library's byte string.
//
// Index:
//   1. ASCII character classes and case
//   2. Shared constants
//   3. Construction and storage
//   4. Comparison
//   5. Search, substrings and tokens
//   6. Modification
//   7. Concatenation and conversions

#include "quor/primitives/GString.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GUInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GTokenizer.h"

// Index
//   1. ASCII character classes and case
//   2. Shared constants
//   3. Construction and storage
//   4. Comparison
//   5. Search, substrings and tokens
//   6. Modification
//   7. Concatenation and conversions

// --- 1. ASCII character classes and case ---------------------------------------------

// The process locale is never consulted: only the ASCII letters have a case and
// bytes from 128 up belong to no class, whatever locale the process runs in.
namespace {

inline unsigned char Byte(char c)
{
  // Bytes are widened as 0 to 255. Where char is signed, byte 233 would otherwise become -23 and
  // sort before the ASCII letters.
  return static_cast<unsigned char>(c);
}

inline bool IsAsciiSpace(char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');  // TAB, LF, VT, FF, CR
}

inline unsigned char AsciiLower(char c)
{
  // The result is an unsigned byte, so the callers can subtract two of them and get the order of
  // the byte values.
  return Byte(GCharacter::ToLowerCase(c));
}

inline unsigned char AsciiUpper(char c)
{
  return Byte(GCharacter::ToUpperCase(c));
}

// strcmp: the difference of the first differing bytes, taken as unsigned.
int CompareText(const char* a, const char* b)
{
  for (;; a++, b++) {
    // The zero byte of the shorter text takes part in the comparison, so a prefix sorts first:
    // "ab" against "abc" gives 0 - 99 = -99. The test for zero ends the loop when both texts stop
    // together.
    if (*a != *b || *a == '\0')
      return int(Byte(*a)) - int(Byte(*b));
  }
}

// stricmp: compares the lower-case forms, so '_' sorts before the letters.
int CompareTextIgnoreCase(const char* a, const char* b)
{
  for (;; a++, b++) {
    int ca = AsciiLower(*a);
    int cb = AsciiLower(*b);
    if (ca != cb || ca == 0)
      return ca - cb;
  }
}

// strnicmp over at most num characters.
int CompareTextIgnoreCase(const char* a, const char* b, int num)
{
  // Running out of num characters counts as equality, and so does a common end before that: "AB"
  // and "ab" with num 5 give 0. Neither text is read beyond its zero byte.
  for (int i = 0; i < num; i++, a++, b++) {
    int ca = AsciiLower(*a);
    int cb = AsciiLower(*b);
    if (ca != cb || ca == 0)
      return ca - cb;
  }
  return 0;
}

inline bool IsInSet(char c, const char* set, int setLength)
{
  // The set is searched by length, not as a zero-terminated text. A search with strchr would also
  // match the terminator and so report a zero byte in the text as a member of the set.
  return setLength > 0 && std::memchr(set, c, static_cast<size_t>(setLength)) != nullptr;
}

int TextLength(const char* text)
{
  // A null pointer counts as the empty text, which lets the callers take null without a test of
  // their own.
  if (text == nullptr)
    return 0;
  size_t n = std::strlen(text);
  // The limit is INT_MAX - 1 because buffers are allocated with length + 1 bytes, and that sum
  // must still fit an int.
  if (n > static_cast<size_t>(INT_MAX - 1))
    throw std::bad_alloc();
  return static_cast<int>(n);
}

// Sum of two non-negative lengths; a text that no int can count cannot be stored.
int AddLengths(int a, int b)
{
  // The limit is tested by subtraction, since a + b itself could overflow before it was compared.
  // The sum that is returned still leaves room for the terminator.
  if (b > INT_MAX - 1 - a)
    throw std::bad_alloc();
  return a + b;
}

// Since this never returns, the callers can use their index directly after the range test.
[[noreturn]] void ThrowIndexOutOfBounds()
{
  gthrow_(GArrayIndexOutOfBoundsException(""));
}

// --- 2. Shared constants -------------------------------------------------------------

// Storage for a constant that is built by GStringConstantsInit rather than by the
// ordinary dynamic initialisation, whose order between units is unspecified.
template <class T>
union ConstantStorage {
  // The trivial member is the active one at first, so the storage is initialised at compile time
  // and no constructor of T runs until GStringConstantsInit calls it.
  constexpr ConstantStorage() : none(0) {}
  // The union can't know whether value was built, so it destroys nothing; ~GStringConstantsInit
  // ends the lifetime of value explicitly.
  ~ConstantStorage() {}
  char none;
  T value;
};

constinit ConstantStorage<GString> emptyStorage;
constinit ConstantStorage<GString> blankStorage;
constinit ConstantStorage<GString> eolStorage;
constinit ConstantStorage<GString> whiteSpacesStorage;
constinit ConstantStorage<GString> threeDotsStorage;
// Counts the live GStringConstantsInit objects. Its constant initialisation matters: a dynamic one
// could run after the first increments and set the count back to 0.
constinit int constantsUsers = 0;

}  // namespace

// These references hold just the address of static storage, which is known at compile time. They
// can be bound before the strings exist, but the text may be read only between the first
// GStringConstantsInit constructor and the last destructor.
constinit const GString& GString::Empty = emptyStorage.value;
constinit const GString& GString::Blank = blankStorage.value;
constinit const GString& GString::EOL = eolStorage.value;
constinit const GString& GString::WhiteSpaces = whiteSpacesStorage.value;
constinit const GString& GString::ThreeDots = threeDotsStorage.value;

GStringConstantsInit::GStringConstantsInit()
{
  // The first instance builds the constants and later ones merely count. The plain int has no
  // lock, so instances must not be created or destroyed by several threads at once.
  if (constantsUsers++ == 0) {
    std::construct_at(&emptyStorage.value);
    std::construct_at(&blankStorage.value, " ");
    std::construct_at(&eolStorage.value, "\r\n");
    // This set is narrower than IsAsciiSpace, which also accepts VT and FF.
    std::construct_at(&whiteSpacesStorage.value, " \t\r\n");
    std::construct_at(&threeDotsStorage.value, "...");
  }
}

GStringConstantsInit::~GStringConstantsInit()
{
  // The last instance to go destroys the constants, in the reverse order of their construction.
  if (--constantsUsers == 0) {
    std::destroy_at(&threeDotsStorage.value);
    std::destroy_at(&whiteSpacesStorage.value);
    std::destroy_at(&eolStorage.value);
    std::destroy_at(&blankStorage.value);
    std::destroy_at(&emptyStorage.value);
  }
}

// --- 3. Construction and storage -----------------------------------------------------

GString::GString() {}

GString::GString(const char* text)
{
  int n = TextLength(text);
  // Null and "" allocate nothing, so an empty string may have a null buffer. Methods that touch
  // the buffer must either test it or rely on len > 0.
  if (n > 0) {
    buffer = new char[n + 1];
    // The extra byte copies the terminator. A non-null buffer holds capacity + 1 bytes with a zero
    // at buffer[len].
    std::memcpy(buffer, text, static_cast<size_t>(n) + 1);
    len = capacity = n;
  }
}

// Reserves room for capacity characters but leaves the text empty. Zero and negative values
// allocate nothing and the first append then grows the string.
GString::GString(int capacity)
{
  if (capacity > 0) {
    if (capacity > INT_MAX - 1)
      throw std::bad_alloc();
    buffer = new char[capacity + 1];
    buffer[0] = '\0';
    this->capacity = capacity;
  }
}

GString::GString(char c)
{
  buffer = new char[2];
  // A zero character is stored like another one and gives a string of length 1, whereas assigning
  // '\0' with operator= empties the string.
  buffer[0] = c;
  buffer[1] = '\0';
  len = capacity = 1;
}

GString::GString(const GString& src) : GObject(src)
{
  // The copy is sized to the text, so spare capacity of the source is not carried over and a
  // source that is empty but has a buffer yields none.
  if (src.len > 0) {
    buffer = new char[src.len + 1];
    std::memcpy(buffer, src.buffer, static_cast<size_t>(src.len) + 1);
    len = capacity = src.len;
  }
}

GString::GString(GString&& src) noexcept : GObject(src)
{
  // As a copy, an empty source gives a string without buffer.
  if (src.len > 0)
    takeBuffer(src);
}

// Moves the buffer, both sizes and the cached hash, and leaves the source as a valid empty string.
// The old buffer of this string is not freed here: the caller must have deleted it or never have
// had one.
void GString::takeBuffer(GString& src) noexcept
{
  buffer = src.buffer;
  len = src.len;
  capacity = src.capacity;
  hashCache = src.hashCache;
  src.buffer = nullptr;
  src.len = src.capacity = src.hashCache = 0;
}

GString::GString(const GString& src, int start, int count)
{
  if (src.len <= 0)
    return;
  // Out-of-range arguments are clamped rather than refused. A negative start becomes 0, a start at
  // or after the end gives an empty string, and a negative count means up to the end: "hello" with
  // start 1 and count -1 gives "ello".
  if (start < 0)
    start = 0;
  if (start >= src.len)
    return;
  int rest = src.len - start;
  if (count < 0 || count > rest)
    count = rest;
  if (count > 0) {
    buffer = new char[count + 1];
    std::memcpy(buffer, src.buffer + start, static_cast<size_t>(count));
    buffer[count] = '\0';
    len = capacity = count;
  }
}

GString::GString(const char* format, const GVArgs& args)
{
  int formatLength = TextLength(format);
  int argCount = args.num();
  // The first guess allows 16 characters for each argument: a format of 4 characters with one
  // argument reserves 20. The sum is taken in 64 bits so that it can be capped before it is
  // narrowed to int.
  long long wanted = formatLength + 16LL * argCount;
  capacity = wanted > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(wanted);
  buffer = new char[capacity + 1];
  buffer[0] = '\0';
  // Without arguments the format is copied literally, so a percent sign in it is ordinary text and
  // the format engine is not called.
  if (argCount == 0)
    append(format, formatLength);
  else if (formatLength > 0)
    GVArgs::FormatArgs(*this, format, formatLength, args);
}

GString::GString(const GString& format, const GVArgs& args)
{
  int argCount = args.num();
  // The same estimate as for a char format, but the stored length is used, so the format need not
  // be measured again.
  long long wanted = format.len + 16LL * argCount;
  capacity = wanted > INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(wanted);
  buffer = new char[capacity + 1];
  buffer[0] = '\0';
  if (argCount == 0)
    append(format.buffer, format.len);
  else if (format.len > 0)
    GVArgs::FormatArgs(*this, format.buffer, format.len, args);
}

GString::~GString()
{
  delete[] buffer;
}

void GString::grow(int n)
{
  // Adds a third of the current length as slack, so repeated appends don't reallocate each time:
  // growing a full string of 30 characters to 31 gives a capacity of 31 + 10 = 41.
  long long wanted = static_cast<long long>(n) + len / 3;
  if (wanted > INT_MAX - 1)
    wanted = INT_MAX - 1;
  // The cap may have pushed the size below the request, as when n is INT_MAX. The second test
  // refuses a size that could not hold the present text, which the copy below would overrun.
  if (wanted < n || wanted < len)
    throw std::bad_alloc();
  int newCapacity = static_cast<int>(wanted);
  // Allocate first: when this throws, the string keeps its old text.
  char* newBuffer = new char[newCapacity + 1];
  // The text is unchanged by the move, so the cached hash stays valid. A string without buffer
  // gets its terminator here, which lets insert shift len - index + 1 bytes even when it starts
  // from nothing.
  if (buffer != nullptr)
    std::memcpy(newBuffer, buffer, static_cast<size_t>(len) + 1);
  else
    newBuffer[0] = '\0';
  delete[] buffer;
  buffer = newBuffer;
  capacity = newCapacity;
}

// Replaces the text by count bytes; the buffer is kept whenever it is big enough.
// The data may lie inside this string's own buffer.
void GString::assign(const char* data, int count)
{
  // A method that changes the text must clear the cache, or hashCode would return the hash of the
  // old text.
  hashCache = 0;
  if (count <= 0 || data == nullptr) {
    len = 0;
    if (buffer != nullptr)
      buffer[0] = '\0';
    return;
  }
  if (capacity < count) {
    char* newBuffer = new char[count + 1];
    // The data is copied before the old buffer is deleted, because it may point into that buffer.
    std::memcpy(newBuffer, data, static_cast<size_t>(count));
    delete[] buffer;
    buffer = newBuffer;
    capacity = count;
  } else {
    // Source and target may overlap when the data is a part of this string, which memcpy does not
    // allow.
    std::memmove(buffer, data, static_cast<size_t>(count));
  }
  len = count;
  buffer[len] = '\0';
}

char GString::operator[](int index) const
{
  // An index equal to len is accepted and yields the terminating zero, also for a string without
  // buffer.
  if (index < 0 || index > len)
    ThrowIndexOutOfBounds();
  return buffer != nullptr ? buffer[index] : '\0';
}

char GString::firstChar() const
{
  return len > 0 ? buffer[0] : '\0';
}

char GString::lastChar() const
{
  return len > 0 ? buffer[len - 1] : '\0';
}

void GString::ensureCapacity(int n)
{
  if (capacity < n)
    grow(n);
}

void GString::clear()
{
  hashCache = 0;
  len = 0;
  if (buffer != nullptr)
    buffer[0] = '\0';
}

// --- 4. Comparison -------------------------------------------------------------------

int GString::compare(const GString& str) const
{
  // A null buffer sorts before a non-null one and equals another null one. Otherwise the
  // comparison ends at the first zero byte, so characters behind an embedded zero have no
  // influence.
  if (buffer == nullptr)
    return str.buffer == nullptr ? 0 : -1;
  if (str.buffer == nullptr)
    return 1;
  return CompareText(buffer, str.buffer);
}

int GString::compareIgnoreCase(const GString& str) const
{
  if (buffer == nullptr)
    return str.buffer == nullptr ? 0 : -1;
  if (str.buffer == nullptr)
    return 1;
  return CompareTextIgnoreCase(buffer, str.buffer);
}

int GString::compare(const GString& str, bool ignoreCase) const
{
  return ignoreCase ? compareIgnoreCase(str) : compare(str);
}

int GString::compareObj(const GObject& obj) const
{
  const GString* str = dynamic_cast<const GString*>(&obj);
  // An object that is not a GString makes this string count as the greater one; its text is not
  // looked at.
  if (str == nullptr)
    return 1;
  return compare(*str);
}

bool GString::equals(const GString& str) const
{
  if (&str == this)
    return true;
  if (len != str.len)
    return false;
  if (len == 0)
    return true;
  // Compares len bytes and so goes on past embedded zeros, unlike compare. The hash covers the
  // same bytes, so strings that are equal here have equal hash codes.
  return std::memcmp(buffer, str.buffer, static_cast<size_t>(len)) == 0;
}

bool GString::equalsIgnoreCase(const GString& str) const
{
  if (len != str.len)
    return false;
  if (len == 0)
    return true;
  return equalsIgnoreCase(str.buffer);
}

bool GString::equals(const GString& str, bool ignoreCase) const
{
  return ignoreCase ? equalsIgnoreCase(str) : equals(str);
}

bool GString::equals(const GObject& obj) const
{
  if (&obj == this)
    return true;
  const GString* str = dynamic_cast<const GString*>(&obj);
  if (str == nullptr)
    return false;
  return equals(*str);
}

bool GString::equals(const char* str) const
{
  if (str == nullptr)
    str = "";
  if (buffer == nullptr)
    return *str == '\0';
  return CompareText(buffer, str) == 0;
}

bool GString::equalsIgnoreCase(const char* str) const
{
  if (str == nullptr)
    str = "";
  if (buffer == nullptr)
    return *str == '\0';
  return CompareTextIgnoreCase(buffer, str) == 0;
}

bool GString::equalsIgnoreCaseNum(const char* str, int num) const
{
  // Zero or fewer characters match whatever the texts are, even when this string has no buffer.
  if (num <= 0)
    return true;
  if (buffer == nullptr)
    return false;
  return CompareTextIgnoreCase(buffer, str != nullptr ? str : "", num) == 0;
}

bool GString::equalsIgnoreCaseNum(const GString& str, int num) const
{
  if (num <= 0)
    return true;
  if (buffer == nullptr)
    return false;
  // The other string must have at least num characters. This one needs no such test, as its
  // terminator ends the comparison with a difference.
  if (str.len < num)
    return false;
  return CompareTextIgnoreCase(buffer, str.buffer, num) == 0;
}

bool GString::beginsWith(const char* prefix, bool ignoreCase) const
{
  if (prefix == nullptr || *prefix == '\0')
    return true;
  if (buffer == nullptr)
    return false;
  // Stops at this text's zero byte too, since no prefix character is 0.
  for (const char* p = buffer; *prefix != '\0'; p++, prefix++) {
    if (ignoreCase ? AsciiUpper(*p) != AsciiUpper(*prefix) : *p != *prefix)
      return false;
  }
  return true;
}

bool GString::beginsWith(const GString& prefix, bool ignoreCase) const
{
  if (prefix.buffer == nullptr)
    return true;
  return beginsWith(prefix.buffer, ignoreCase);
}

bool GString::endsWith(const char* suffix, bool ignoreCase) const
{
  int suffixLength = TextLength(suffix);
  if (suffixLength == 0)
    return true;
  if (buffer == nullptr || len < suffixLength)
    return false;
  // The tail runs up to the terminator, so comparing it as a whole text checks exactly the last
  // suffixLength characters.
  const char* tail = buffer + len - suffixLength;
  return (ignoreCase ? CompareTextIgnoreCase(tail, suffix) : CompareText(tail, suffix)) == 0;
}

bool GString::endsWith(const GString& suffix, bool ignoreCase) const
{
  if (suffix.isEmpty())
    return true;
  return endsWith(suffix.buffer, ignoreCase);
}

bool GString::endsWith(char c, bool ignoreCase) const
{
  // A zero character is treated like an empty suffix, which each text ends with.
  if (c == '\0')
    return true;
  if (len <= 0)
    return false;
  char last = buffer[len - 1];
  return ignoreCase ? AsciiUpper(last) == AsciiUpper(c) : last == c;
}

bool GString::endsWithLinefeed() const
{
  char last = lastChar();
  return last == '\r' || last == '\n';
}

// --- 5. Search, substrings and tokens ------------------------------------------------

int GString::indexOf(char c, int start) const
{
  if (buffer == nullptr || start >= len)
    return -1;
  if (start < 0)
    start = 0;
  // The search covers len - start bytes, so it passes embedded zeros and never reports the
  // terminator.
  const void* hit = std::memchr(buffer + start, c, static_cast<size_t>(len - start));
  return hit != nullptr ? static_cast<int>(static_cast<const char*>(hit) - buffer) : -1;
}

int GString::indexOfEither(char a, char b, int start) const
{
  if (buffer == nullptr || start >= len)
    return -1;
  if (start < 0)
    start = 0;
  for (int i = start; i < len; i++) {
    if (buffer[i] == a || buffer[i] == b)
      return i;
  }
  return -1;
}

int GString::indexOf(const char* str, int start) const
{
  // This test comes before the search, so even an empty pattern gives -1 at or after the end.
  // Before the end, an empty or null pattern is found at start itself.
  if (start >= len)
    return -1;
  if (start < 0)
    start = 0;
  const char* text = cstring();
  const char* hit = std::strstr(text + start, str != nullptr ? str : "");
  return hit != nullptr ? static_cast<int>(hit - text) : -1;
}

int GString::indexOf(const GString& str, int start) const
{
  return indexOf(str.cstring(), start);
}

int GString::lastIndexOf(char c) const
{
  for (int i = len - 1; i >= 0; i--) {
    if (buffer[i] == c)
      return i;
  }
  return -1;
}

bool GString::contains(char c) const
{
  return indexOf(c, 0) != -1;
}

bool GString::containsWhiteSpace() const
{
  for (int i = 0; i < len; i++) {
    if (IsAsciiSpace(buffer[i]))
      return true;
  }
  return false;
}

bool GString::isMixedCase() const
{
  int i = 0;
  while (i < len && !GCharacter::IsLetter(buffer[i]))
    i++;
  if (i >= len)
    return false;
  // The first letter sets the case that the later ones must share; other characters are skipped.
  // "1aB" is mixed, while "ABC1" is not.
  bool firstUpper = GCharacter::IsUpperCase(buffer[i]);
  for (i++; i < len; i++) {
    if (GCharacter::IsLetter(buffer[i]) && GCharacter::IsUpperCase(buffer[i]) != firstUpper)
      return true;
  }
  return false;
}

GString GString::substring(int start, int end) const
{
  if (start < 0)
    start = 0;
  // Both bounds are clamped, with end exclusive: substring(1, 3) of "hello" is "el". Crossed or
  // equal bounds give an empty string.
  if (end > len)
    end = len;
  if (start >= end)
    return GString();
  return GString(*this, start, end - start);
}

GString GString::substring(int start) const
{
  return substring(start, len);
}

GString GString::getIndexedToken(int index, const char* separators) const
{
  if (index < 0 || len <= 0)
    return GString();
  if (separators == nullptr)
    separators = "";
  int setLength = TextLength(separators);
  int i = 0;
  for (int tokenNr = 0;; tokenNr++) {
    // A run of separators counts as one and leading ones are skipped, so no token is empty: with
    // ",", the token 1 of "a,,b" is "b". With an empty set the whole text is token 0.
    while (i < len && IsInSet(buffer[i], separators, setLength))
      i++;
    // Running out of text before the wanted token gives an empty string rather than an exception.
    if (i >= len)
      return GString();
    int start = i;
    while (i < len && !IsInSet(buffer[i], separators, setLength))
      i++;
    if (tokenNr == index)
      return GString(*this, start, i - start);
  }
}

// --- 6. Modification -----------------------------------------------------------------

GString& GString::operator=(const GString& str)
{
  if (&str != this)
    assign(str.buffer, str.len);
  return *this;
}

GString& GString::operator=(GString&& str) noexcept
{
  if (&str == this)
    return *this;
  // A buffer big enough is kept, as by a copy; only otherwise is the
  // source's buffer taken over, which spares the allocation.
  if (buffer != nullptr && capacity >= str.len) {
    // On this path the source keeps its text, so a caller must not count on a moved-from string
    // being empty. The copied byte after the text is the terminator.
    std::memcpy(buffer, str.cstring(), static_cast<size_t>(str.len) + 1);
    len = str.len;
    hashCache = 0;
    return *this;
  }
  delete[] buffer;
  takeBuffer(str);
  return *this;
}

GObject& GString::operator=(const GObject& obj)
{
  const GString* str = dynamic_cast<const GString*>(&obj);
  // Only a string replaces the text. For another object the base operator runs, which copies
  // nothing, so the text stays as it was.
  if (str != nullptr)
    return operator=(*str);
  return GObject::operator=(obj);
}

GString& GString::operator=(const char* str)
{
  assign(str, TextLength(str));
  return *this;
}

GString& GString::operator=(char c)
{
  // The character may be handed over by address because assign copies it before returning.
  assign(&c, c == '\0' ? 0 : 1);
  return *this;
}

GString& GString::operator=(int value)
{
  return operator=(GInteger::ToString(value));
}

GString& GString::operator+=(const GString& str)
{
  // append copes with data inside this string's own buffer, so self-append works.
  return append(str.buffer, str.len);
}

GString& GString::operator+=(const char* str)
{
  return append(str, TextLength(str));
}

GString& GString::operator+=(char c)
{
  return append(c);
}

GString& GString::operator+=(int value)
{
  // An int is appended as decimal digits, not as a character code: adding 65 appends "65", whereas
  // adding 'A' appends one letter.
  return operator+=(GInteger::ToString(value));
}

GString& GString::operator+=(long long value)
{
  return operator+=(GLong::ToString(value, 10));
}

GString& GString::append(char c)
{
  hashCache = 0;
  // This holds for a string without buffer too, since 0 >= 0, so the first append allocates.
  if (len >= capacity)
    grow(AddLengths(len, 1));
  buffer[len++] = c;
  buffer[len] = '\0';
  return *this;
}

GString& GString::append(char c, int count)
{
  if (count <= 0)
    return *this;
  hashCache = 0;
  ensureCapacity(AddLengths(len, count));
  std::memset(buffer + len, c, static_cast<size_t>(count));
  len += count;
  buffer[len] = '\0';
  return *this;
}

GString& GString::append(const char* data, int count)
{
  if (count <= 0 || data == nullptr)
    return *this;
  hashCache = 0;
  int needed = AddLengths(len, count);
  if (capacity < needed) {
    // The data may be a part of this very string, whose buffer is about to move.
    bool inside = buffer != nullptr && data >= buffer && data <= buffer + len;
    // The offset is taken before grow frees the old buffer. Appending a full "abc" to itself gives
    // offset 0 and a needed length of 6; data then points to the new buffer and the result is
    // "abcabc".
    std::ptrdiff_t offset = inside ? data - buffer : 0;
    grow(needed);
    if (inside)
      data = buffer + offset;
  }
  std::memmove(buffer + len, data, static_cast<size_t>(count));
  len += count;
  buffer[len] = '\0';
  return *this;
}

GString& GString::insert(char c, int index)
{
  if (index < 0 || index > len)
    ThrowIndexOutOfBounds();
  hashCache = 0;
  ensureCapacity(AddLengths(len, 1));
  // The tail moves up by one together with its terminator, which is the + 1 in the size. An index
  // equal to len moves the terminator alone and so appends.
  std::memmove(buffer + index + 1, buffer + index, static_cast<size_t>(len - index) + 1);
  buffer[index] = c;
  len++;
  return *this;
}

GString& GString::insert(const GString& str, int index)
{
  if (index < 0 || index > len)
    ThrowIndexOutOfBounds();
  if (str.len <= 0)
    return *this;
  if (&str == this) {
    // Inserting a string into itself needs a copy, since growing would free the source and
    // shifting the tail would change it.
    GString copy(str);
    return insert(copy, index);
  }
  hashCache = 0;
  ensureCapacity(AddLengths(len, str.len));
  std::memmove(buffer + index + str.len, buffer + index, static_cast<size_t>(len - index) + 1);
  std::memcpy(buffer + index, str.buffer, static_cast<size_t>(str.len));
  len += str.len;
  return *this;
}

GString& GString::setCharAt(int index, char c)
{
  if (index < 0 || index >= len)
    ThrowIndexOutOfBounds();
  hashCache = 0;
  buffer[index] = c;
  return *this;
}

GString& GString::removeAt(int index)
{
  if (index < 0 || index >= len)
    ThrowIndexOutOfBounds();
  return remove(index, 1);
}

GString& GString::remove(int index, int count)
{
  // A bad index or count is ignored here, while removeAt throws for a bad index. removeFirstChar
  // and removeLastChar rely on this: on an empty string they pass 0 or -1 and nothing happens.
  if (index < 0 || index >= len || count <= 0)
    return *this;
  hashCache = 0;
  // With index known to be below len, the subtraction is positive, and an oversized count simply
  // removes the rest.
  if (count > len - index)
    count = len - index;
  std::memmove(buffer + index, buffer + index + count, static_cast<size_t>(len - index - count) + 1);
  len -= count;
  return *this;
}

GString& GString::removeFirstChar()
{
  return remove(0, 1);
}

GString& GString::removeLastChar()
{
  return remove(len - 1, 1);
}

GString& GString::cutTailFrom(int index)
{
  // An index at or after the end, or a negative one, leaves the text alone. The buffer keeps its
  // capacity for later appends.
  if (index >= 0 && index < len) {
    hashCache = 0;
    len = index;
    buffer[len] = '\0';
  }
  return *this;
}

GString& GString::replaceAll(char from, char to)
{
  hashCache = 0;
  for (int i = 0; i < len; i++) {
    if (buffer[i] == from)
      buffer[i] = to;
  }
  return *this;
}

GString& GString::replaceAll(const char* chars, char to)
{
  hashCache = 0;
  int setLength = TextLength(chars);
  for (int i = 0; i < len; i++) {
    if (IsInSet(buffer[i], chars, setLength))
      buffer[i] = to;
  }
  return *this;
}

GString& GString::toUpperCase()
{
  hashCache = 0;
  if (buffer != nullptr) {
    // The loop ends at the first zero byte and not at len, so characters after an embedded zero
    // keep their case.
    for (char* p = buffer; *p != '\0'; p++)
      *p = static_cast<char>(AsciiUpper(*p));
  }
  return *this;
}

GString& GString::toLowerCase()
{
  hashCache = 0;
  if (buffer != nullptr) {
    for (char* p = buffer; *p != '\0'; p++)
      *p = static_cast<char>(AsciiLower(*p));
  }
  return *this;
}

GString& GString::reverse()
{
  hashCache = 0;
  if (buffer != nullptr) {
    size_t n = std::strlen(buffer);
    // j is one past its character, which keeps the unsigned arithmetic from going below zero for
    // an empty text. For "abc" the pair (0, 3) swaps a and c, then (1, 2) ends the loop with b in
    // place.
    for (size_t i = 0, j = n; i + 1 < j; i++, j--) {
      char tmp = buffer[i];
      buffer[i] = buffer[j - 1];
      buffer[j - 1] = tmp;
    }
  }
  return *this;
}

GString& GString::trim(char mode, const GString& set)
{
  if (buffer == nullptr)
    return *this;
  if (mode != TrimEnds && mode != TrimEndsSqueeze && mode != TrimAll)
    gthrow_(GIllegalArgumentException(GString("Unknown trim type: %d", GVArgs(int(Byte(mode))))));
  // The text is rewritten in place while the set is still being read, so a set that is this very
  // string must be copied first.
  if (&set == this) {
    GString copy(set);
    return trim(mode, copy);
  }
  hashCache = 0;
  const char* chars = set.cstring();
  int setLength = set.len;
  // TrimAll drops set characters wherever they stand, so "a b" with a blank as set gives "ab".
  // Writing in place works because out never passes i.
  if (mode == TrimAll) {
    int out = 0;
    for (int i = 0; i < len; i++) {
      if (!IsInSet(buffer[i], chars, setLength))
        buffer[out++] = buffer[i];
    }
    len = out;
    buffer[len] = '\0';
    return *this;
  }
  int start = 0;
  while (start < len && IsInSet(buffer[start], chars, setLength))
    start++;
  int end = len;
  // Stopping at start keeps the range valid when the whole text consists of set characters;
  // nothing is then copied and the string becomes empty.
  while (end > start && IsInSet(buffer[end - 1], chars, setLength))
    end--;
  // The middle is copied to the front. With a blank as set, "  a  b " has start 2 and end 6; plain
  // end trimming gives "a  b", and squeezing gives "a b" because the second inner blank follows a
  // kept one.
  int out = 0;
  for (int i = start; i < end; i++) {
    // In squeeze mode a set character directly after a kept set character goes.
    if (mode == TrimEndsSqueeze && out > 0 && IsInSet(buffer[i], chars, setLength) &&
        IsInSet(buffer[out - 1], chars, setLength))
      continue;
    buffer[out++] = buffer[i];
  }
  len = out;
  buffer[len] = '\0';
  return *this;
}

int GString::stripTrailingLinefeeds()
{
  int count = 0;
  while (len > 0 && (buffer[len - 1] == '\n' || buffer[len - 1] == '\r')) {
    // CR LF counts as one line end, while a lone CR or LF counts as one each: "a\r\n\n" gives the
    // count 2. LF followed by CR is no pair and counts twice.
    bool pair = buffer[len - 1] == '\n' && len >= 2 && buffer[len - 2] == '\r';
    len -= pair ? 2 : 1;
    count++;
  }
  // The loop only lowers len, so the terminator is written once at the end, and the cached hash
  // survives when nothing was stripped.
  if (count > 0) {
    hashCache = 0;
    buffer[len] = '\0';
  }
  return count;
}

int GString::normalizeTrailingLinefeeds()
{
  if (!endsWithLinefeed())
    return 0;
  // The number of line ends is kept while each becomes CR LF: "a\n\r\n" strips to "a" with count 2
  // and ends up as "a\r\n\r\n".
  int count = stripTrailingLinefeeds();
  for (int i = 0; i < count; i++)
    operator+=(EOL);
  return count;
}

// --- 7. Concatenation and conversions ------------------------------------------------

GString GString::operator+(const GString& str) const
{
  GString result(AddLengths(len, str.len));
  result.append(buffer, len);
  result.append(str.buffer, str.len);
  return result;
}

GString GString::operator+(const char* str) const
{
  // The 32 is a guess that saves measuring str first; a longer text makes the append grow the
  // buffer.
  GString result(AddLengths(len, 32));
  result.append(buffer, len);
  result += str;
  return result;
}

GString GString::operator+(char c) const
{
  GString result(AddLengths(len, 1));
  result.append(buffer, len);
  result.append(c);
  return result;
}

GString GString::operator+(int value) const
{
  // Ten characters hold most results. The smallest int needs 11 with its sign, and the append then
  // grows the buffer.
  GString result(AddLengths(len, 10));
  result.append(buffer, len);
  result += value;
  return result;
}

GString GString::operator+(long long value) const
{
  GString result(AddLengths(len, 10));
  result.append(buffer, len);
  result += value;
  return result;
}

GString operator+(const char* str1, const GString& str2)
{
  int n = TextLength(str1);
  GString result(AddLengths(n, str2.length()));
  result.append(str1, n);
  result += str2;
  return result;
}

GString GString::toString() const
{
  return *this;
}

int GString::hashCode() const
{
  // 0 stands for not yet computed, so a text whose hash really is 0 is hashed again on each call.
  // The unsigned arithmetic wraps around on long texts, where a signed sum would be undefined:
  // "ab" gives 31 * 97 + 98 = 3105.
  if (hashCache == 0) {
    unsigned int h = 0;
    for (int i = 0; i < len; i++)
      h = 31u * h + Byte(buffer[i]);
    hashCache = static_cast<int>(h);
  }
  return hashCache;
}

GString GString::ValueOf(bool b)
{
  return GBoolean::ToString(b);
}

GString GString::MakeEscapedString(const GString& str, char quote)
{
  GString result(AddLengths(str.len, 10));
  if (quote != '\0')
    result.append(quote);
  for (int i = 0; i < str.len; i++) {
    char c = str.buffer[i];
    switch (c) {
    // The length is passed explicitly here and below, and the loop runs to len, so an embedded
    // zero is escaped instead of ending the text.
    case '\0':
      result.append("\\0", 2);
      break;
    case '\b':
      result.append("\\b", 2);
      break;
    case '\t':
      result.append("\\t", 2);
      break;
    case '\n':
      result.append("\\n", 2);
      break;
    case '\r':
      result.append("\\r", 2);
      break;
    case '"':
      result.append("\\\"", 2);
      break;
    case '\\':
      result.append("\\\\", 2);
      break;
    default:
      // Remaining control characters and bytes from 128 up are written as a backslash and a base 8
      // number padded with zeros to three digits. Byte 233 becomes \351, since 3 * 64 + 5 * 8 + 1
      // = 233.
      if (Byte(c) < 32 || Byte(c) >= 128) {
        result.append('\\');
        result += GUInteger::ToString(Byte(c), 8, 3, '0');
      } else {
        result.append(c);
      }
      break;
    }
  }
  if (quote != '\0')
    result.append(quote);
  return result;
}

GString GString::MakeUnescapedString(const GString& str, bool isQuoted)
{
  if (isQuoted) {
    // The tokenizer does the decoding: the first token of the quoted text is the result, and
    // whatever follows that token is ignored.
    GTokenizer tokenizer(str, false);
    return tokenizer.getNextToken().toString();
  }
  // The two extra characters are the quotes put around the text, which let an unquoted text take
  // the same path through the tokenizer.
  GString work(AddLengths(str.len, 2));
  work.append('"');
  work += str;
  work.append('"');
  GTokenizer tokenizer(work, false);
  return tokenizer.getNextToken().toString();
}
