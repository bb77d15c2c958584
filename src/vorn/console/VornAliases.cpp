/*
 * Keeps aliases under trimmed, upper-case names and moves them between typed definitions, the
 * table and the settings. Both define and queryProfile store through put, so a typed name and a
 * stored one meet the same checks.
 */
#include "vorn/console/VornAliases.h"

#include <cctype>

#include "quor/util/GSectionBag.h"

const GString VornAliases::SectionName = "Aliases";

namespace {

bool IsBlank(char c)
{
  // The cast is needed where char is signed: isspace is undefined for negative values other than
  // EOF.
  return c != '\0' && std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

VornAliases::VornAliases() : GKeyBag<GString>(64, -3, true) {}

VornAliases::~VornAliases() {}

bool VornAliases::put(const GString& name, const GString& value)
{
  GString n = name;
  (void)n.trim();
  if (n.isEmpty() || n.firstChar() == '!')
    return false;
  (void)n.toUpperCase();
  if (containsKey(n))
    return update(n, new GString(value));
  return GKeyBag<GString>::put(n, new GString(value));
}

bool VornAliases::define(const GString& text)
{
  // Typing "ls = dir /b" gives the name LS and the value "dir /b". Only the first "=" splits, so
  // later ones stay in the value.
  GString name;
  const int len = text.length();
  for (int i = 0; i < len; i++) {
    const char c = text[i];
    if (c == '=') {
      int start = i + 1;
      while (start < len && IsBlank(text[start]))
        start++;
      if (start >= len)
        return remove(name);
      return put(name, text.substring(start));
    }
    if (!IsBlank(c))
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return false;
}

void VornAliases::queryProfile(const GSectionBag& ini)
{
  const GKeyBag<GString>* section = ini.getSectionBag(SectionName);
  if (section == nullptr)
    return;
  // A key the table refuses (such as "!x") is skipped.
  for (int i = 0; i < section->getCount(); i++)
    (void)put(section->getKey(i), section->getIndexedItem(i));
}

void VornAliases::writeProfile(GSectionBag& ini, bool doWrite) const
{
  if (!doWrite)
    return;
  (void)ini.deleteSection(SectionName);
  // The section was deleted above, so an alias removed since the last save does not linger in it.
  for (int i = 0; i < getCount(); i++)
    ini.putString(SectionName, getKey(i), getValue(i));
}
