// Drag information, string handles and transfer records: their tables and
// lifetimes, and the rendering and format strings of items.
//
// Every record has a count of holders. The source holds what it allocates;
// DrgAccessDraginfo adds a holder and DrgFreeDraginfo removes one, so the
// target's access and free around DM_DRAGOVER leave the source's hold, and
// after a drop the target's access is the last one. The tables have a lock
// of their own: a target reads names on a thread of its own while the drag
// runs.
//
// Index:
//   1. Drag information
//   2. String handles
//   3. Rendering and format strings
//   4. Transfers
//   5. Presentation spaces
//   6. Test counts
#include "drag.h"
#include "os2/dosfile.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

#include "../../cp/ascii.h"
#include "../pm.h"
#include "os2/lxtest.h"

using namespace os2::pm;
namespace display = os2::display;

namespace {

struct Info {
  std::unique_ptr<uint8_t[]> memory;
  int holders = 1;
};

struct Transfer {
  std::unique_ptr<DRAGTRANSFER[]> records;
  int holders = 1;
};

struct Tables {
  std::mutex lock;
  std::map<const DRAGINFO*, Info> infos;
  std::map<HSTR, std::string> strings;
  HSTR nextString = 1;
  std::map<const DRAGTRANSFER*, Transfer> transfers;
};

Tables& tables()
{
  static auto* t = new Tables();
  return *t;
}

// A record alive, with the tables' lock held.
Info* findInfo(const DRAGINFO* p)
{
  auto it = tables().infos.find(p);
  return it != tables().infos.end() ? &it->second : nullptr;
}

std::string stringOf(HSTR h)
{
  std::lock_guard<std::mutex> g(tables().lock);
  auto it = tables().strings.find(h);
  return it != tables().strings.end() ? it->second : std::string();
}

void badParameter()
{
  setError(PMERR_PARAMETER_OUT_OF_RANGE);
}

}  // namespace

// --- 1. Drag information -------------------------------------------------------------

PDRAGINFO DrgAllocDraginfo(ULONG cditem)
{
  // The count is a 16-bit field of the record.
  if (cditem > 0xFFFF) {
    badParameter();
    return nullptr;
  }
  size_t size = sizeof(DRAGINFO) + size_t(cditem) * sizeof(DRAGITEM);
  Info info;
  info.memory = std::make_unique<uint8_t[]>(size);
  std::memset(info.memory.get(), 0, size);
  auto* p = reinterpret_cast<PDRAGINFO>(info.memory.get());
  p->cbDraginfo = ULONG(size);
  p->cbDragitem = sizeof(DRAGITEM);
  p->usOperation = DO_DEFAULT;
  p->cditem = USHORT(cditem);
  std::lock_guard<std::mutex> g(tables().lock);
  tables().infos.emplace(p, std::move(info));
  return p;
}

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo)
{
  std::lock_guard<std::mutex> g(tables().lock);
  Info* i = findInfo(pdinfo);
  if (i == nullptr) {
    badParameter();
    return FALSE;
  }
  i->holders++;
  return TRUE;
}

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo)
{
  std::lock_guard<std::mutex> g(tables().lock);
  Info* i = findInfo(pdinfo);
  if (i == nullptr) {
    badParameter();
    return FALSE;
  }
  if (--i->holders <= 0)
    tables().infos.erase(pdinfo);
  return TRUE;
}

BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem)
{
  std::lock_guard<std::mutex> g(tables().lock);
  if (findInfo(pdinfo) == nullptr || pditem == nullptr || cbBuffer < sizeof(DRAGITEM) || iItem >= pdinfo->cditem) {
    badParameter();
    return FALSE;
  }
  std::memcpy(reinterpret_cast<PDRAGITEM>(pdinfo + 1) + iItem, pditem, sizeof(DRAGITEM));
  return TRUE;
}

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG iItem)
{
  std::lock_guard<std::mutex> g(tables().lock);
  if (findInfo(pdinfo) == nullptr || iItem >= pdinfo->cditem) {
    badParameter();
    return nullptr;
  }
  return reinterpret_cast<PDRAGITEM>(pdinfo + 1) + iItem;
}

BOOL DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo)
{
  std::lock_guard<std::mutex> g(tables().lock);
  if (findInfo(pdinfo) == nullptr) {
    badParameter();
    return FALSE;
  }
  // Items share handles (the target name is often the source name's), so a
  // handle already gone is no error here.
  auto* items = reinterpret_cast<PDRAGITEM>(pdinfo + 1);
  for (USHORT n = 0; n < pdinfo->cditem; n++) {
    DRAGITEM& it = items[n];
    for (HSTR* h : {&it.hstrType, &it.hstrRMF, &it.hstrContainerName, &it.hstrSourceName, &it.hstrTargetName}) {
      tables().strings.erase(*h);
      *h = 0;
    }
  }
  return TRUE;
}

namespace os2::pm::drag {

bool isLive(const DRAGINFO* pdinfo)
{
  std::lock_guard<std::mutex> g(tables().lock);
  return findInfo(pdinfo) != nullptr;
}

void releaseSourceHold(PDRAGINFO pdinfo)
{
  (void)DrgFreeDraginfo(pdinfo);
}

std::vector<std::string> filePaths(PDRAGINFO pdinfo)
{
  std::vector<std::string> out;
  if (!isLive(pdinfo))
    return out;
  auto* items = reinterpret_cast<PDRAGITEM>(pdinfo + 1);
  for (USHORT n = 0; n < pdinfo->cditem; n++) {
    if (!DrgVerifyRMF(&items[n], DRM_OS2FILE, nullptr))
      continue;
    std::string container = stringOf(items[n].hstrContainerName), name = stringOf(items[n].hstrSourceName);
    if (container.empty() || name.empty())
      continue;
    if (container.back() != '\\' && container.back() != '/')
      container += '\\';
    char native[4096];
    if (LxToNativePath((container + name).c_str(), native, sizeof native) == 0)
      out.emplace_back(native);
  }
  return out;
}

}  // namespace os2::pm::drag

// --- 2. String handles ---------------------------------------------------------------

HSTR DrgAddStrHandle(PCSZ psz)
{
  if (psz == nullptr) {
    setError(PMERR_INVALID_STRING_PARM);
    return 0;
  }
  std::lock_guard<std::mutex> g(tables().lock);
  Tables& t = tables();
  // Handles are never reused within a run, so a stale one cannot name a
  // newer string.
  HSTR h = t.nextString++;
  t.strings.emplace(h, psz);
  return h;
}

BOOL DrgDeleteStrHandle(HSTR hstr)
{
  std::lock_guard<std::mutex> g(tables().lock);
  if (tables().strings.erase(hstr) == 0) {
    badParameter();
    return FALSE;
  }
  return TRUE;
}

ULONG DrgQueryStrNameLen(HSTR hstr)
{
  std::lock_guard<std::mutex> g(tables().lock);
  auto it = tables().strings.find(hstr);
  return it != tables().strings.end() ? ULONG(it->second.size()) : 0;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer)
{
  if (pBuffer == nullptr || cbBuffer == 0)
    return 0;
  std::lock_guard<std::mutex> g(tables().lock);
  auto it = tables().strings.find(hstr);
  if (it == tables().strings.end()) {
    pBuffer[0] = '\0';
    return 0;
  }
  size_t n = std::min<size_t>(it->second.size(), cbBuffer - 1);
  std::memcpy(pBuffer, it->second.data(), n);
  pBuffer[n] = '\0';
  return ULONG(n);
}

// --- 3. Rendering and format strings -------------------------------------------------

namespace {

std::string_view trim(std::string_view s)
{
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// Splits at commas outside parentheses and angle brackets.
std::vector<std::string_view> splitTop(std::string_view s)
{
  std::vector<std::string_view> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (c == '(' || c == '<')
      depth++;
    else if ((c == ')' || c == '>') && depth > 0)
      depth--;
    else if (c == ',' && depth == 0) {
      out.push_back(trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(trim(s.substr(start)));
  return out;
}

bool sameName(std::string_view a, PCSZ b)
{
  return b == nullptr || os2::EqualsIgnoringAsciiCase(a, b);
}

// "(m1,m2)x(f1,f2)" is the product of its lists; a list without
// parentheses has one element.
std::vector<std::string_view> listOf(std::string_view s)
{
  s = trim(s);
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
    s = s.substr(1, s.size() - 2);
  std::vector<std::string_view> out;
  for (std::string_view e : splitTop(s))
    out.push_back(e);
  return out;
}

bool offers(std::string_view rmf, PCSZ mech, PCSZ fmt)
{
  for (std::string_view part : splitTop(rmf)) {
    if (part.size() >= 2 && part.front() == '<' && part.back() == '>') {
      std::vector<std::string_view> pair = splitTop(part.substr(1, part.size() - 2));
      if (pair.size() == 2 && sameName(pair[0], mech) && sameName(pair[1], fmt))
        return true;
      continue;
    }
    size_t x = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < part.size(); i++) {
      if (part[i] == '(')
        depth++;
      else if (part[i] == ')')
        depth--;
      else if ((part[i] == 'x' || part[i] == 'X') && depth == 0) {
        x = i;
        break;
      }
    }
    if (x == std::string_view::npos)
      continue;
    bool mechOk = false, fmtOk = false;
    for (std::string_view m : listOf(part.substr(0, x)))
      mechOk = mechOk || sameName(m, mech);
    for (std::string_view f : listOf(part.substr(x + 1)))
      fmtOk = fmtOk || sameName(f, fmt);
    if (mechOk && fmtOk)
      return true;
  }
  return false;
}

}  // namespace

BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt)
{
  if (pditem == nullptr) {
    badParameter();
    return FALSE;
  }
  std::string rmf = stringOf(pditem->hstrRMF);
  return offers(rmf, pszMech, pszFmt) ? TRUE : FALSE;
}

// --- 4. Transfers --------------------------------------------------------------------

PDRAGTRANSFER DrgAllocDragtransfer(ULONG cdxfer)
{
  if (cdxfer == 0 || cdxfer > 0xFFFF) {
    badParameter();
    return nullptr;
  }
  Transfer t;
  t.records = std::make_unique<DRAGTRANSFER[]>(cdxfer);
  std::memset(static_cast<void*>(t.records.get()), 0, sizeof(DRAGTRANSFER) * cdxfer);
  PDRAGTRANSFER p = t.records.get();
  std::lock_guard<std::mutex> g(tables().lock);
  tables().transfers.emplace(p, std::move(t));
  return p;
}

BOOL DrgFreeDragtransfer(PDRAGTRANSFER pdxfer)
{
  std::lock_guard<std::mutex> g(tables().lock);
  auto it = tables().transfers.find(pdxfer);
  if (it == tables().transfers.end()) {
    badParameter();
    return FALSE;
  }
  if (--it->second.holders <= 0)
    tables().transfers.erase(it);
  return TRUE;
}

MRESULT DrgSendTransferMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  // A source that takes DM_RENDER frees the transfer as the target does, so
  // it holds it too; one that refuses never will.
  auto* xfer = reinterpret_cast<PDRAGTRANSFER>(mp1);
  bool held = false;
  if (msg == DM_RENDER) {
    std::lock_guard<std::mutex> g(tables().lock);
    auto it = tables().transfers.find(xfer);
    if (it != tables().transfers.end()) {
      it->second.holders++;
      held = true;
    }
  }
  MRESULT r = WinSendMsg(hwnd, msg, mp1, mp2);
  if (held && r == 0)
    (void)DrgFreeDragtransfer(xfer);
  return r;
}

// --- 5. Presentation spaces ----------------------------------------------------------

// The drag images are windows of their own, so a window's presentation space
// can draw emphasis beneath them without hiding them first.
HPS DrgGetPS(HWND hwnd)
{
  return WinGetPS(hwnd);
}

BOOL DrgReleasePS(HPS hps)
{
  return WinReleasePS(hps);
}

// --- 6. Test counts ------------------------------------------------------------------

BOOL LxQueryDragResources(PULONG infos, PULONG strings, PULONG transfers)
{
  std::lock_guard<std::mutex> g(tables().lock);
  if (infos != nullptr)
    *infos = ULONG(tables().infos.size());
  if (strings != nullptr)
    *strings = ULONG(tables().strings.size());
  if (transfers != nullptr)
    *transfers = ULONG(tables().transfers.size());
  return TRUE;
}
