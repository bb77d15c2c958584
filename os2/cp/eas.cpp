// Extended attributes: DosEnumAttribute and the EA levels of the info calls.
//
// A file system without user attributes answers ERROR_EAS_NOT_SUPPORTED; a
// value larger than it holds answers ERROR_EAS_DIDNT_FIT, never a silent cut.
// The attribute user.os2.attr holds the layer's attribute bits and is never
// shown to or written by the EA calls.
//
// Values other Linux programs set carry no type word. One that is valid
// UTF-8 without a zero byte reads as EAT_ASCII text with LXFEA_UNTYPED in its
// flags (no type word can start such a text: its high byte 0xFF never occurs
// in UTF-8). Text written with that flag, or over such a value, is stored
// untyped again, so those programs still read it as they wrote it.

#include "ascii.h"
#include "eas.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "attributes.h"
#include "errors.h"
#include "handles.h"
#include "os2/utf8.h"
#include "paths.h"

namespace os2 {
namespace {

constexpr size_t EntryHeader = offsetof(FEA2, szName);
constexpr size_t GeaHeaderSize = offsetof(GEA2, szName);
constexpr const char UserPrefix[] = "user.";
constexpr size_t UserPrefixLen = sizeof(UserPrefix) - 1;
constexpr size_t MaxValue = 0xFFFF;

size_t Align4(size_t n)
{
  return (n + 3) & ~static_cast<size_t>(3);
}

APIRET EaErrno(int err)
{
  switch (err) {
  case ENOTSUP:
  case EPERM:  // symbolic links and special files take no user attributes
    return ERROR_EAS_NOT_SUPPORTED;
  case ENODATA:
    return ERROR_FILE_NOT_FOUND;
  case ENOSPC:
  case E2BIG:
  case ERANGE:
    return ERROR_EAS_DIDNT_FIT;
  default:
    return ApiretFromErrno(err);
  }
}

ssize_t List(const EaTarget& t, char* buf, size_t size)
{
  return t.fd >= 0 ? flistxattr(t.fd, buf, size) : listxattr(t.path, buf, size);
}

ssize_t Get(const EaTarget& t, const std::string& name, void* buf, size_t size)
{
  return t.fd >= 0 ? fgetxattr(t.fd, name.c_str(), buf, size) : getxattr(t.path, name.c_str(), buf, size);
}

int Set(const EaTarget& t, const std::string& name, const void* value, size_t size)
{
  return t.fd >= 0 ? fsetxattr(t.fd, name.c_str(), value, size, 0) : lsetxattr(t.path, name.c_str(), value, size, 0);
}

int Remove(const EaTarget& t, const std::string& name)
{
  return t.fd >= 0 ? fremovexattr(t.fd, name.c_str()) : lremovexattr(t.path, name.c_str());
}

// The name of the layer's own attribute (the file attributes live there),
// and names with a zero byte, which would reach another attribute than the
// one named.
bool IsReservedName(const std::string& name)
{
  return name.find('\0') != std::string::npos ||
         EqualsIgnoringAsciiCase(name, std::string_view(AttrXattr).substr(UserPrefixLen));
}

// The OS/2 names of the file's attributes, in the file system's order.
[[nodiscard]] APIRET UserNames(const EaTarget& t, std::vector<std::string>* names)
{
  names->clear();
  std::vector<char> buf;
  for (int attempt = 0; attempt < 4; ++attempt) {
    ssize_t size = List(t, nullptr, 0);
    if (size < 0)
      return EaErrno(errno);
    if (size == 0)
      return NO_ERROR;
    buf.resize(static_cast<size_t>(size));
    size = List(t, buf.data(), buf.size());
    if (size < 0 && errno == ERANGE)
      continue;
    if (size < 0)
      return EaErrno(errno);
    for (size_t i = 0; i < static_cast<size_t>(size);) {
      std::string n(buf.data() + i);
      i += n.size() + 1;
      if (n.compare(0, UserPrefixLen, UserPrefix) != 0)
        continue;
      std::string os2Name = n.substr(UserPrefixLen);
      if (!os2Name.empty() && os2Name.size() <= 255 && !IsReservedName(os2Name))
        names->push_back(std::move(os2Name));
    }
    return NO_ERROR;
  }
  return ERROR_GEN_FAILURE;
}

constexpr size_t TypedHeader = 4;  // the type word and the text's length

// A value written by another program as plain text.
bool IsUntypedText(const char* value, size_t size)
{
  return size > 0 && memchr(value, '\0', size) == nullptr && utf8::IsValid(std::string_view(value, size));
}

[[nodiscard]] APIRET ReadRaw(const EaTarget& t, const std::string& os2Name, std::vector<char>* value)
{
  std::string name = UserPrefix + os2Name;
  for (int attempt = 0; attempt < 4; ++attempt) {
    ssize_t size = Get(t, name, nullptr, 0);
    if (size < 0)
      return EaErrno(errno);
    value->resize(static_cast<size_t>(size));
    if (size == 0)
      return NO_ERROR;
    size = Get(t, name, value->data(), value->size());
    if (size < 0 && errno == ERANGE)
      continue;
    if (size < 0)
      return EaErrno(errno);
    value->resize(static_cast<size_t>(size));
    return NO_ERROR;
  }
  return ERROR_GEN_FAILURE;
}

// The value as the EA calls show it, and its flags: untyped text gets the
// EAT_ASCII header.
[[nodiscard]] APIRET ReadValue(const EaTarget& t, const std::string& os2Name, std::vector<char>* value,
                               BYTE* flags = nullptr)
{
  APIRET rc = ReadRaw(t, os2Name, value);
  if (flags != nullptr)
    *flags = 0;
  if (rc != NO_ERROR)
    return rc;
  if (IsUntypedText(value->data(), value->size())) {
    if (flags != nullptr)
      *flags = LXFEA_UNTYPED;
    const size_t length = value->size();
    if (length > MaxValue - TypedHeader)
      return ERROR_EAS_DIDNT_FIT;
    const char header[TypedHeader] = {static_cast<char>(EAT_ASCII & 0xFF), static_cast<char>(EAT_ASCII >> 8),
                                      static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    value->insert(value->begin(), header, header + TypedHeader);
  }
  return value->size() > MaxValue ? ERROR_EAS_DIDNT_FIT : NO_ERROR;
}

// The text of an EAT_ASCII value whose length fills it exactly, else null.
const char* AsciiText(const char* value, size_t size, size_t* length)
{
  if (size < TypedHeader)
    return nullptr;
  const auto* b = reinterpret_cast<const unsigned char*>(value);
  if ((b[0] | b[1] << 8) != EAT_ASCII || static_cast<size_t>(b[2] | b[3] << 8) != size - TypedHeader)
    return nullptr;
  *length = size - TypedHeader;
  return value + TypedHeader;
}

// The stored name matching one ignoring case, an exact match first.
const std::string* Match(const std::vector<std::string>& names, const std::string& name)
{
  for (const std::string& n : names)
    if (n == name)
      return &n;
  for (const std::string& n : names)
    if (EqualsIgnoringAsciiCase(n, name))
      return &n;
  return nullptr;
}

[[nodiscard]] APIRET SetOne(const EaTarget& t, const std::string& name, BYTE flags, const char* value, size_t size)
{
  if (name.empty() || IsReservedName(name))
    return ERROR_INVALID_EA_NAME;
  std::vector<std::string> names;
  APIRET rc = UserNames(t, &names);
  if (rc != NO_ERROR)
    return rc;
  const std::string* match = Match(names, name);
  std::string stored = match != nullptr ? *match : name;
  size_t textLength = 0;
  const char* text = AsciiText(value, size, &textLength);
  if (text != nullptr && IsUntypedText(text, textLength)) {
    std::vector<char> old;
    if ((flags & LXFEA_UNTYPED) != 0 ||
        (match != nullptr && ReadRaw(t, stored, &old) == NO_ERROR && IsUntypedText(old.data(), old.size()))) {
      value = text;
      size = textLength;
    }
  }
  if (size > 0) {
    if (Set(t, UserPrefix + stored, value, size) != 0)
      return EaErrno(errno);
  }
  // Removing, or keeping one attribute of the names that differ only in case.
  for (const std::string& n : names) {
    if (!EqualsIgnoringAsciiCase(n, name) || (size > 0 && n == stored))
      continue;
    if (Remove(t, UserPrefix + n) != 0 && errno != ENODATA)
      return EaErrno(errno);
  }
  return NO_ERROR;
}

EaTarget TargetOf(ULONG refType, const VOID* fileRef, std::shared_ptr<OpenFile>* holder, std::string* native,
                  APIRET* rc)
{
  EaTarget t;
  *rc = NO_ERROR;
  if (fileRef == nullptr) {
    *rc = ERROR_INVALID_PARAMETER;
  } else if (refType == ENUMEA_REFTYPE_FHANDLE) {
    *holder = LookupHandle(*static_cast<const HFILE*>(fileRef));
    if (!*holder)
      *rc = ERROR_INVALID_HANDLE;
    else
      t.fd = (*holder)->fd.get();
  } else if (refType == ENUMEA_REFTYPE_PATH) {
    ResolvedPath p;
    *rc = ResolvePath(static_cast<PCSZ>(fileRef), &p);
    *native = p.native;
    t.path = native->c_str();
  } else {
    *rc = ERROR_INVALID_PARAMETER;
  }
  return t;
}

}  // namespace

APIRET SetEas(EaTarget target, PFEA2LIST list, PULONG oError)
{
  if (list == nullptr)
    return ERROR_INVALID_PARAMETER;
  const auto* base = reinterpret_cast<const char*>(list);
  const size_t total = list->cbList;
  size_t off = offsetof(FEA2LIST, list);
  if (total < off)
    return ERROR_EA_LIST_INCONSISTENT;
  if (total == off)
    return NO_ERROR;
  for (;;) {
    if (off + EntryHeader > total)
      return ERROR_EA_LIST_INCONSISTENT;
    const auto* e = reinterpret_cast<const FEA2*>(base + off);
    size_t end = off + EntryHeader + e->cbName + 1 + e->cbValue;
    if (end > total)
      return ERROR_EA_LIST_INCONSISTENT;
    std::string name(e->szName, e->cbName);
    const char* value = e->szName + e->cbName + 1;
    APIRET rc = SetOne(target, name, e->fEA, value, e->cbValue);
    if (rc != NO_ERROR) {
      if (oError != nullptr)
        *oError = static_cast<ULONG>(off);
      return rc;
    }
    if (e->oNextEntryOffset == 0)
      return NO_ERROR;
    off += e->oNextEntryOffset;
  }
}

APIRET QueryEas(EaTarget target, PEAOP2 eaop)
{
  if (eaop == nullptr || eaop->fpGEA2List == nullptr || eaop->fpFEA2List == nullptr)
    return ERROR_INVALID_PARAMETER;
  const auto* in = reinterpret_cast<const char*>(eaop->fpGEA2List);
  const size_t inTotal = eaop->fpGEA2List->cbList;
  auto* out = reinterpret_cast<char*>(eaop->fpFEA2List);
  const size_t outTotal = eaop->fpFEA2List->cbList;
  if (outTotal < offsetof(FEA2LIST, list))
    return ERROR_BUFFER_OVERFLOW;
  std::vector<std::string> names;
  APIRET rc = UserNames(target, &names);
  if (rc != NO_ERROR)
    return rc;
  size_t inOff = offsetof(GEA2LIST, list);
  size_t outOff = offsetof(FEA2LIST, list);
  FEA2* previous = nullptr;
  std::vector<char> value;
  while (inOff < inTotal) {
    if (inOff + GeaHeaderSize > inTotal)
      return ERROR_EA_LIST_INCONSISTENT;
    const auto* g = reinterpret_cast<const GEA2*>(in + inOff);
    if (inOff + GeaHeaderSize + g->cbName > inTotal)
      return ERROR_EA_LIST_INCONSISTENT;
    std::string asked(g->szName, g->cbName);
    if (asked.find('\0') != std::string::npos) {
      eaop->oError = static_cast<ULONG>(inOff);
      return ERROR_INVALID_EA_NAME;
    }
    const std::string* match = IsReservedName(asked) ? nullptr : Match(names, asked);
    value.clear();
    BYTE flags = 0;
    if (match != nullptr) {
      rc = ReadValue(target, *match, &value, &flags);
      if (rc != NO_ERROR && rc != ERROR_FILE_NOT_FOUND) {
        eaop->oError = static_cast<ULONG>(inOff);
        return rc;
      }
    }
    const std::string& name = match != nullptr ? *match : asked;
    size_t entryOff = previous == nullptr ? outOff : Align4(outOff);
    size_t need = EntryHeader + name.size() + 1 + value.size();
    if (entryOff + need > outTotal) {
      eaop->oError = static_cast<ULONG>(inOff);
      return ERROR_BUFFER_OVERFLOW;
    }
    auto* e = reinterpret_cast<FEA2*>(out + entryOff);
    if (previous != nullptr)
      previous->oNextEntryOffset = static_cast<ULONG>(reinterpret_cast<char*>(e) - reinterpret_cast<char*>(previous));
    e->oNextEntryOffset = 0;
    e->fEA = flags;
    e->cbName = static_cast<BYTE>(name.size());
    e->cbValue = static_cast<USHORT>(value.size());
    memcpy(e->szName, name.c_str(), name.size() + 1);
    if (!value.empty())
      memcpy(e->szName + name.size() + 1, value.data(), value.size());
    previous = e;
    outOff = entryOff + need;
    if (g->oNextEntryOffset == 0)
      break;
    inOff += g->oNextEntryOffset;
  }
  eaop->fpFEA2List->cbList = static_cast<ULONG>(outOff);
  return NO_ERROR;
}

APIRET EaListSize(EaTarget target, ULONG* cbList)
{
  std::vector<std::string> names;
  APIRET rc = UserNames(target, &names);
  if (rc == ERROR_EAS_NOT_SUPPORTED)
    names.clear();
  else if (rc != NO_ERROR)
    return rc;
  size_t total = offsetof(FEA2LIST, list);
  std::vector<char> value;
  for (const std::string& n : names) {
    if (ReadValue(target, n, &value) != NO_ERROR)
      continue;
    total = Align4(total) + EntryHeader + n.size() + 1 + value.size();
  }
  *cbList = static_cast<ULONG>(total);
  return NO_ERROR;
}

}  // namespace os2

using namespace os2;

APIRET DosEnumAttribute(ULONG refType, const VOID* fileRef, ULONG entryNumber, PVOID buffer, ULONG cbBuffer,
                        PULONG count, ULONG level)
{
  if (level != ENUMEA_LEVEL_NO_VALUE)
    return ERROR_INVALID_LEVEL;
  if (count == nullptr || buffer == nullptr || entryNumber == 0)
    return ERROR_INVALID_PARAMETER;
  std::shared_ptr<OpenFile> holder;
  std::string native;
  APIRET rc = NO_ERROR;
  EaTarget t = TargetOf(refType, fileRef, &holder, &native, &rc);
  if (rc != NO_ERROR)
    return rc;
  std::vector<std::string> names;
  rc = UserNames(t, &names);
  ULONG wanted = *count;
  *count = 0;
  if (rc == ERROR_EAS_NOT_SUPPORTED)
    return NO_ERROR;  // such a file simply has no attributes
  if (rc != NO_ERROR)
    return rc;
  // An attribute whose value cannot be read is left out, never shown empty,
  // and the entry numbers count only the others.
  struct Readable {
    std::string name;
    size_t size;
    BYTE flags;
  };
  std::vector<Readable> readable;
  std::vector<char> value;
  BYTE flags = 0;
  for (const std::string& n : names)
    if (ReadValue(t, n, &value, &flags) == NO_ERROR)
      readable.push_back({n, value.size(), flags});
  auto* out = static_cast<char*>(buffer);
  size_t off = 0;
  DENA2* previous = nullptr;
  ULONG filled = 0;
  for (size_t i = entryNumber - 1; i < readable.size() && filled < wanted; ++i) {
    const std::string& name = readable[i].name;
    size_t entryOff = previous == nullptr ? 0 : Align4(off);
    size_t need = EntryHeader + name.size() + 1;
    if (entryOff + need > cbBuffer) {
      if (filled == 0)
        return ERROR_BUFFER_OVERFLOW;
      break;
    }
    auto* e = reinterpret_cast<DENA2*>(out + entryOff);
    if (previous != nullptr)
      previous->oNextEntryOffset = static_cast<ULONG>(reinterpret_cast<char*>(e) - reinterpret_cast<char*>(previous));
    e->oNextEntryOffset = 0;
    e->fEA = readable[i].flags;
    e->cbName = static_cast<BYTE>(name.size());
    e->cbValue = static_cast<USHORT>(readable[i].size);
    memcpy(e->szName, name.c_str(), name.size() + 1);
    previous = e;
    off = entryOff + need;
    ++filled;
  }
  *count = filled;
  return NO_ERROR;
}
