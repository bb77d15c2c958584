/*
 * Holds one bag per resource kind and turns a "%Key" reference into the text to display. loadText
 * starts a resolution with fresh counters, and resolve looks the key up in the text bag. A found
 * resource goes to resolveFound, which chooses among its fields by the preference flag and sends
 * them back through resolve, since a field may itself be a reference. Where several fields
 * compete, BestOf compares their resolved lengths with maxLen. The counters travel by reference
 * through this recursion, so the limits apply to the whole resolution and not to one branch.
 */
#include "quor/resource/GResourceTable.h"

#include <typeinfo>

#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarResource.h"
#include "quor/util/GLog.h"

GResourceTable::GResourceTable()
    : texts(64, -3, false), icons(16, -3, false), menus(4, -3, false), toolbars(4, -3, false), dialogs(8, -3, false),
      accels(4, -3, false)
{}

// Defined here, where the resource classes are complete; the header only declares them forward.
GResourceTable::~GResourceTable() {}

GTextResource* GResourceTable::getTextResource(const GString& id) const
{
  return texts.get(id);
}
GIconResource* GResourceTable::getIconResource(const GString& id) const
{
  return icons.get(id);
}
GMenuResource* GResourceTable::getMenuResource(const GString& id) const
{
  return menus.get(id);
}
GToolbarResource* GResourceTable::getToolbarResource(const GString& id) const
{
  return toolbars.get(id);
}
GDialogResource* GResourceTable::getDialogResource(const GString& id) const
{
  return dialogs.get(id);
}
GAccelResource* GResourceTable::getAccelResource(const GString& id) const
{
  return accels.get(id);
}

bool GResourceTable::IsTextReference(const GString& text)
{
  // The length test comes first, so the second character is read only when there is one.
  return text.length() > 1 && text.charAt(0) == '%' && text.charAt(1) != '%';
}

// --- 1. Best match -------------------------------------------------------------------

const GString& GResourceTable::BestOf(int maxLen, const GString* const* candidates, int count)
{
  if (GLog::Filter(GLog::LOGGING_OFF)) {
    GVArgs args;
    args.add(maxLen);
    for (int i = 0; i < 11; i++)
      args.add(i < count ? *candidates[i] : GString::Empty);
    GSTATIC_TRACE_(GLog::LOGGING_OFF,
                   GString("GResourceTable::getBestMatch(%d, \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", \"%s\", "
                           "\"%s\", \"%s\", \"%s\"",
                           args));
  }
  // The first candidate is taken without a test for empty, so count must be at least 1.
  const GString* best = candidates[0];
  for (int i = 1; i < count; i++) {
    const GString* c = candidates[i];
    if (c->isEmpty())
      continue;
    // Without a limit the longest candidate wins, and the earlier one on a tie.
    if (maxLen <= 0) {
      if (c->length() > best->length())
        best = c;
      continue;
    }
    int roomBest = maxLen - best->length();
    int roomC = maxLen - c->length();
    // Room is what remains up to maxLen, negative when the text is too long. A longer text that
    // still fits beats a shorter one, a smaller excess beats a larger one, and a fitting text
    // beats one that is too long. With maxLen 10, lengths 4, 8, 12 give 8 (room 6, 2, -2), and
    // lengths 15, 12, 3 give 3. An exact fit is never replaced, nor is an empty first candidate by
    // one that is too long.
    if ((roomBest > 0 && roomC >= 0 && roomC < roomBest) || (roomBest < 0 && roomC < 0 && roomC > roomBest) ||
        (roomBest < 0 && roomC >= 0))
      best = c;
  }
  GSTATIC_TRACE_(GLog::LOGGING_OFF, GString("GResourceTable::getBestMatch() returns: \"%s\"", GVArgs(*best)));
  return *best;
}

const GString& GResourceTable::GetBestMatch(int maxLen, const GString& s0, const GString& s1, const GString& s2,
                                            const GString& s3, const GString& s4, const GString& s5, const GString& s6,
                                            const GString& s7, const GString& s8, const GString& s9, const GString& s10)
{
  // The array order is the order of preference on ties. The result refers to one of the arguments
  // and lives no longer than that argument.
  const GString* candidates[11] = {&s0, &s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10};
  return BestOf(maxLen, candidates, 11);
}

// --- 2. Resolution -------------------------------------------------------------------

GString GResourceTable::loadText(const char* text, int flags, int maxLen) const
{
  Resolution state;
  state.maxLen = maxLen;
  GString result = resolve(GString(text != nullptr ? text : ""), flags, state);
  // Cutting happens once, on the final text, and also applies to text that held no reference.
  if ((flags & LT_CUT_TO_MAXLEN) != 0 && maxLen > 0 && result.length() > maxLen)
    result.cutTailFrom(maxLen);
  return result;
}

// Once the depth or the number of references of one resolution has reached
// its limit, every further reference answers with its own text. Texts whose
// fields refer to one another would otherwise cost time exponential in the
// depth limit.
GString GResourceTable::resolve(const GString& text, int flags, Resolution& state) const
{
  if (state.exhausted)
    return text;
  // The outermost text has depth 0 and each found reference adds 1, so texts are still resolved at
  // depth 32 and the first one at depth 33 ends the resolution.
  if (state.depth > MaxTextNesting) {
    state.exhausted = true;
    GTRACE_(GLog::PROD, GString("GResourceTable::loadText(): To many levels of nested text references. Max is %d.",
                                GVArgs(MaxTextNesting)));
    return text;
  }
  // Plain text ends the recursion here. A text starting with "%%" comes back unchanged, with both
  // signs.
  if (text.length() < 1 || text.charAt(0) != '%' || text.charAt(1) == '%')
    return text;
  // Unlike depth, this count never goes down again, so it also bounds wide nesting that stays
  // shallow.
  if (++state.lookups > MaxTextLookups) {
    state.exhausted = true;
    GTRACE_(GLog::PROD, GString("GResourceTable::loadText(): Too many text references in one text. Max is %d.",
                                GVArgs(MaxTextLookups)));
    return text;
  }
  if (GLog::Filter(GLog::DEBUG)) {
    GVArgs args;
    args.add(text).add(flags).add(state.maxLen);
    GTRACE_(GLog::DEBUG, GString("GResourceTable::loadText(\"%s\", %d, %d)", args));
  }
  const GTextResource* res = texts.get(text.substring(1));
  if (res == nullptr)
    return text;
  // Restores the depth on leaving, so that sibling fields start from the same depth.
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& depth) : depth(depth) { depth++; }
    ~DepthGuard() { depth--; }
  } guard(state.depth);
  return resolveFound(*res, flags, state);
}

GString GResourceTable::resolveFound(const GTextResource& res, int flags, Resolution& state) const
{
  int bit = 0;
  // Tested from the lowest bit up: LT_PREFER_HINT with LT_PREFER_ALT2 is 0x0A and gives
  // LT_PREFER_HINT. Only this bit is passed on to nested references.
  for (int b : {LT_PREFER_TEXT, LT_PREFER_HINT, LT_PREFER_ALT1, LT_PREFER_ALT2, LT_PREFER_ALT3, LT_PREFER_ALTS}) {
    if ((flags & b) != 0) {
      bit = b;
      break;
    }
  }
  const int maxLen = state.maxLen;
  // Resolves the listed fields with the deciding preference and picks the best.
  auto best = [&](std::initializer_list<int> fields, int withFlags) -> GString {
    // Owns the resolved texts while BestOf works on pointers to them; the winner is copied out by
    // the return value.
    GString resolved[GTextResource::FieldCount];
    const GString* candidates[GTextResource::FieldCount];
    int n = 0;
    for (int f : fields) {
      resolved[n] = resolve(res.getField(f), withFlags, state);
      candidates[n] = &resolved[n];
      n++;
    }
    return BestOf(maxLen, candidates, n);
  };
  using T = GTextResource;
  switch (bit) {
  case LT_PREFER_TEXT:
    // A field that is directly preferred is returned whatever its length; maxLen matters only
    // among the substitutes.
    if (!res.getField(T::TEXT).isEmpty())
      return resolve(res.getField(T::TEXT), bit, state);
    return best({T::HINT, T::ALT1, T::ALT2, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
  case LT_PREFER_HINT:
    if (!res.getField(T::HINT).isEmpty())
      return resolve(res.getField(T::HINT), bit, state);
    return best({T::TEXT, T::ALT1, T::ALT2, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
  case LT_PREFER_ALT1:
  case LT_PREFER_ALT2:
  case LT_PREFER_ALT3: {
    int own = (bit == LT_PREFER_ALT1) ? T::ALT1 : (bit == LT_PREFER_ALT2) ? T::ALT2 : T::ALT3;
    if (!res.getField(own).isEmpty())
      return resolve(res.getField(own), bit, state);
    GString result;
    if (own == T::ALT1)
      result = best({T::ALT2, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
    else if (own == T::ALT2)
      result = best({T::ALT1, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
    else
      result = best({T::ALT1, T::ALT2, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
    // TEXT and HINT come in only when the other alternatives yield nothing.
    if (result.isEmpty())
      result = best({T::TEXT, T::HINT}, bit);
    return result;
  }
  case LT_PREFER_ALTS: {
    GString result;
    // Only the first three alternatives decide here: a resource with nothing but ALT4 to ALT9 is
    // answered from TEXT and HINT.
    if (!res.getField(T::ALT1).isEmpty() || !res.getField(T::ALT2).isEmpty() || !res.getField(T::ALT3).isEmpty())
      result = best({T::ALT1, T::ALT2, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, bit);
    else
      result = best({T::TEXT, T::HINT}, bit);
    // The second attempt changes the preference, so references inside TEXT and HINT now resolve to
    // their own TEXT first.
    if (result.isEmpty())
      result = best({T::TEXT, T::HINT}, LT_PREFER_TEXT);
    return result;
  }
  // Reached when no preference bit is set, for example with LT_CUT_TO_MAXLEN alone; nested
  // references then also choose among all fields.
  default:
    return best({T::TEXT, T::HINT, T::ALT1, T::ALT2, T::ALT3, T::ALT4, T::ALT5, T::ALT6, T::ALT7, T::ALT8, T::ALT9}, 0);
  }
}
