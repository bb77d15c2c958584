/*
 * Looks up entries in the panel's item list by whole file name, by name and extension apart, or by
 * prefix, and answers with an index or -1. The whole-name searches follow the case rule of the
 * file system on top of vfsStack, while the prefix searches ignore case. findItemByKey starts the
 * forward search at the current item and selects what it finds.
 */
#include <cstring>

#include "quor/primitives/GCharacter.h"
#include "vorn/VornFilePanel.h"

namespace {

// Callers compare the lengths first, since this reads length characters from both buffers and
// looks for no terminator.
bool SameText(const char* a, const char* b, int length, bool caseSensitive)
{
  if (caseSensitive)
    return std::memcmp(a, b, static_cast<size_t>(length)) == 0;
  for (int i = 0; i < length; i++)
    if (GCharacter::ToLowerCase(a[i]) != GCharacter::ToLowerCase(b[i]))
      return false;
  return true;
}

}  // namespace

int VornFilePanel::findItem(const GString& fileName) const
{
  if (fileName.isEmpty())
    return -1;
  // An exact match wins: on a file system that ignores case there is only
  // one, and elsewhere "a.txt" and "A.txt" are two files.
  const int exact = items.findItem(fileName);
  if (exact >= 0 || vfsStack.top().isFileNameCaseSensitive())
    return exact;
  for (int i = 0, count = items.getItemCount(); i < count; i++) {
    const VornFileItem& item = items.getItem(i);
    if (item.getFileNameLength() == fileName.length() &&
        SameText(item.getFileNamePtr(), fileName.cstring(), fileName.length(), false))
      return i;
  }
  return -1;
}

int VornFilePanel::findItem(const GString& name, const GString& extension) const
{
  const bool caseSensitive = vfsStack.top().isFileNameCaseSensitive();
  for (int i = 0, count = items.getItemCount(); i < count; i++) {
    const VornFileItem& item = items.getItem(i);
    const int nameLength = item.getNameLength();
    // The extension is whatever follows the name: for "a.txt" with a name length of 1 it is 4
    // characters, so the caller must pass ".txt" with its dot.
    const int extLength = item.getFileNameLength() - nameLength;
    if (nameLength != name.length() || extLength != extension.length())
      continue;
    const char* text = item.getFileNamePtr();
    if (SameText(text, name.cstring(), nameLength, caseSensitive) &&
        SameText(text + nameLength, extension.cstring(), extLength, caseSensitive))
      return i;
  }
  return -1;
}

namespace {

bool MatchesPrefix(const VornFileItem& item, const GString& prefix)
{
  const int length = prefix.length();
  // An empty prefix matches any item.
  return item.getFileNameLength() >= length && SameText(item.getFileNamePtr(), prefix.cstring(), length, false);
}

}  // namespace

int VornFilePanel::findNextMatchingItem(const GString& prefix, int index) const
{
  const int count = items.getItemCount();
  int pos = index + 1;
  // n limits the tries while pos wraps round. With 5 items and index 3 the order is 4, 0, 1, 2, 3,
  // so the start item comes last and can itself be the answer.
  for (int n = 0; n < count; n++, pos++) {
    if (pos < 0 || pos >= count)
      pos = 0;
    if (MatchesPrefix(items.getItem(pos), prefix))
      return pos;
  }
  return -1;
}

int VornFilePanel::findPrevMatchingItem(const GString& prefix, int index) const
{
  const int count = items.getItemCount();
  int pos = index - 1;
  for (int n = 0; n < count; n++, pos--) {
    // With 5 items and index 0, pos starts at -1 and becomes 4, then runs down to 0.
    if (pos < 0 || pos >= count)
      pos = count - 1;
    if (MatchesPrefix(items.getItem(pos), prefix))
      return pos;
  }
  return -1;
}

bool VornFilePanel::findItemByKey(char key)
{
  // Starting behind curItem lets repeated presses of a key step through the matches.
  const int found = findNextMatchingItem(GString(key), curItem);
  if (found < 0)
    return false;
  selectItem(found);
  return true;
}
