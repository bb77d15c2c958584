// The file panel's item search: finding items by name and prefix,
// type-ahead, and the dynamic search in the header.

#include <cstring>
#include <string>

#include "os2/utf8.h"
#include "quor/primitives/GCharacter.h"
#include "vorn/panel/VornDynaFileSearch.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelFrame.h"
#include "vorn/panel/chrome/VornFilePanelHeader.h"

namespace {

// Looks up items by name or prefix and makes the match current, for direct calls, typed keys and
// the header's search entry. The exact lookups follow the file system's rule on case, while the
// prefix searches ignore case and start next to curItem, wrapping round the list. A typed
// character is first turned into UTF-8 text, so keys and strings take the same path. This
// comparison reads exactly length bytes of both texts and does not stop at a terminator, so
// callers must check both lengths before they use it.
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
  // On a file system that tells case apart, a failed exact search is final; only otherwise does
  // the loop below try again without case.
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

// Compares the name in two parts, split where getNameLength ends. If that is 6 in "readme.txt",
// the extension must be the remaining 4 bytes, dot included. The first match in list order wins.
int VornFilePanel::findItem(const GString& name, const GString& extension) const
{
  const bool caseSensitive = vfsStack.top().isFileNameCaseSensitive();
  for (int i = 0, count = items.getItemCount(); i < count; i++) {
    const VornFileItem& item = items.getItem(i);
    const int nameLength = item.getNameLength();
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

// Only whole characters match: the prefix may not end inside one of the
// name's UTF-8 sequences.
bool MatchesPrefix(const VornFileItem& item, const GString& prefix)
{
  const int length = prefix.length();
  const int nameLength = item.getFileNameLength();
  // The length test comes first so that the comparison stays inside the name. Case is ignored here
  // even where the file system tells it apart.
  if (nameLength < length || !SameText(item.getFileNamePtr(), prefix.cstring(), length, false))
    return false;
  // A prefix of the lone byte C3 does not match a name starting with C3 A9, since A9 continues the
  // character. When the prefix is the whole name there is no next byte to look at.
  return length == nameLength || !os2::utf8::IsContinuation(static_cast<unsigned char>(item.getFileNamePtr()[length]));
}

}  // namespace

// Tries count positions, starting after index and wrapping to 0, so index itself comes last: with
// 5 items and index 3 the order is 4, 0, 1, 2, 3. A sole match at index is therefore found again,
// and an index of -1 starts at the first item.
int VornFilePanel::findNextMatchingItem(const GString& prefix, int index) const
{
  const int count = items.getItemCount();
  int pos = index + 1;
  for (int n = 0; n < count; n++, pos++) {
    if (pos < 0 || pos >= count)
      pos = 0;
    if (MatchesPrefix(items.getItem(pos), prefix))
      return pos;
  }
  return -1;
}

// The mirror of findNextMatchingItem: with 5 items and index 0 the order is 4, 3, 2, 1, 0.
int VornFilePanel::findPrevMatchingItem(const GString& prefix, int index) const
{
  const int count = items.getItemCount();
  int pos = index - 1;
  for (int n = 0; n < count; n++, pos--) {
    if (pos < 0 || pos >= count)
      pos = count - 1;
    if (MatchesPrefix(items.getItem(pos), prefix))
      return pos;
  }
  return -1;
}

namespace {

// One character as UTF-8; a byte above ASCII is taken for its code.
GString CharacterText(char key)
{
  std::string text;
  // The cast keeps a char above ASCII from turning into a negative code where char is signed: E9
  // is taken as 233 and becomes the two bytes C3 A9.
  os2::utf8::Append(text, static_cast<unsigned char>(key));
  return GString(text.c_str());
}

}  // namespace

bool VornFilePanel::findItemByKey(char key)
{
  return findItemByKey(CharacterText(key));
}

bool VornFilePanel::findItemByKey(const GString& character)
{
  // Starting from curItem makes a repeated key step through the items that begin with that
  // character.
  const int found = findNextMatchingItem(character, curItem);
  if (found < 0)
    return false;
  (void)selectItem(found);
  return true;
}

// Returns the index that was found, or -1 with the current item left as it was.
int VornFilePanel::selectItem(const GString& fileName)
{
  const int index = findItem(fileName);
  if (index >= 0)
    (void)selectItem(index);
  return index;
}

VornFilePanelHeader* VornFilePanel::findHeader() const
{
  VornFilePanelFrame* frame = findFrame();
  return frame != nullptr ? &frame->header : nullptr;
}

bool VornFilePanel::isDynamicSearchActive() const
{
  const VornFilePanelHeader* header = findHeader();
  return header != nullptr && header->isDynamicSearchActive();
}

void VornFilePanel::dismissDynamicSearch()
{
  if (VornFilePanelHeader* header = findHeader())
    header->dismissDynamicSearch();
}

bool VornFilePanel::startDynamicSearch(char key)
{
  return startDynamicSearch(CharacterText(key));
}

// Returns false when no search was started, which includes the case that one is already active.
bool VornFilePanel::startDynamicSearch(const GString& character)
{
  VornFilePanelHeader* header = findHeader();
  if (header == nullptr || header->dynaSearch == nullptr || !VornFilePanelModel::getOptions().PanelsVisible ||
      viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO || header->isDynamicSearchActive())
    return false;
  VornDynaFileSearch& entry = *header->dynaSearch;
  entry.setFontNameSize(header->getFontNameSize());
  // The text of the last search stays in the entry; the first character
  // replaces it, and the change runs the first search.
  entry.setSelection(0, entry.getTextLength());
  entry.insertText(character);
  // Shown only after the old text has been replaced, so the last search's text does not appear,
  // and made visible before it takes the focus.
  entry.setVisible(true);
  entry.grabFocus(true);
  return true;
}

void VornFilePanel::navigateToMatch(bool next)
{
  VornFilePanelHeader* header = findHeader();
  if (header == nullptr || !VornFilePanelModel::getOptions().PanelsVisible ||
      viewOptions.mode == VornFilePanelViewOptions::VIEWMODE_INFO || !header->isDynamicSearchActive())
    return;
  // Relies on an active search having its entry, which the test above has established through the
  // header.
  const GString text = header->dynaSearch->getText();
  const int found = next ? findNextMatchingItem(text, curItem) : findPrevMatchingItem(text, curItem);
  // When the current item is the only match the search comes back to it, and there is nothing to
  // select.
  if (found >= 0 && found != curItem)
    (void)selectItem(found);
}
