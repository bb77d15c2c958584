#include "quor/util/GKeyBagImpl.h"

#include <memory>
#include <utility>

#include "quor/exceptions/GIllegalArgumentException.h"

GKeyBagImpl::Entry::~Entry()
{
  if (autoDelete)
    delete data;
}

GKeyBagImpl::GKeyBagImpl(int initial, int incremental, bool ignoreCase)
    : items(initial, incremental), ignoreCase(ignoreCase)
{}

GKeyBagImpl::~GKeyBagImpl() = default;

int GKeyBagImpl::findEntryIndex(const GString& key, int* insertIndex) const
{
  // Every entry below lo sorts before the key and every one above hi after
  // it, so lo is the insertion index when the search ends without a match.
  int lo = 0;
  int hi = items.getCount() - 1;
  while (hi >= lo) {
    int mid = lo + (hi - lo) / 2;
    int c = key.compare(items.get(mid).key, ignoreCase);
    if (c < 0)
      hi = mid - 1;
    else if (c > 0)
      lo = mid + 1;
    else {
      if (insertIndex != nullptr)
        *insertIndex = mid;
      return mid;
    }
  }
  if (insertIndex != nullptr)
    *insertIndex = lo;
  return -1;
}

int GKeyBagImpl::findPlaceForNewKey(const GString& key, GObject* obj) const
{
  if (obj == nullptr)
    gthrow_(GIllegalArgumentException("Null-objects not supported!"));
  // Keys put in ascending order (a bag filled from sorted data) go to the
  // end without a search.
  const int count = items.getCount();
  if (count == 0 || key.compare(items.get(count - 1).key, ignoreCase) > 0)
    return count;
  int insertIndex = 0;
  return findEntryIndex(key, &insertIndex) >= 0 ? -1 : insertIndex;
}

void GKeyBagImpl::insertEntry(GString&& key, GObject* obj, bool autoDelete, int index)
{
  // Should the array fail to take the entry, the object must stay with the
  // caller, so the entry owns it only once it is stored.
  std::unique_ptr<Entry> entry(new Entry(std::move(key), obj, false));
  items.insert(entry.get(), index, true);
  entry.release()->autoDelete = autoDelete;
}

bool GKeyBagImpl::put(const GString& key, GObject* obj, bool autoDelete)
{
  const int index = findPlaceForNewKey(key, obj);
  if (index < 0)
    return false;
  insertEntry(GString(key), obj, autoDelete, index);
  return true;
}

bool GKeyBagImpl::put(GString&& key, GObject* obj, bool autoDelete)
{
  const int index = findPlaceForNewKey(key, obj);
  if (index < 0)
    return false;
  insertEntry(std::move(key), obj, autoDelete, index);
  return true;
}

void GKeyBagImpl::replace(Entry& entry, GObject* obj, bool autoDelete)
{
  if (entry.autoDelete && entry.data != obj)
    delete entry.data;
  entry.data = obj;
  entry.autoDelete = autoDelete;
}

bool GKeyBagImpl::update(const GString& key, GObject* obj, bool autoDelete)
{
  if (obj == nullptr)
    gthrow_(GIllegalArgumentException("Null-objects not supported!"));
  int index = findEntryIndex(key);
  if (index < 0)
    return false;
  replace(items.get(index), obj, autoDelete);
  return true;
}

void GKeyBagImpl::updateAt(int index, GObject* obj, bool autoDelete)
{
  if (obj == nullptr)
    gthrow_(GIllegalArgumentException("Null-objects not supported!"));
  replace(items.get(index), obj, autoDelete);
}

GObject* GKeyBagImpl::get(const GString& key) const
{
  int index = findEntryIndex(key);
  return index < 0 ? nullptr : items.get(index).data;
}

bool GKeyBagImpl::containsKey(const GString& key) const
{
  return findEntryIndex(key) >= 0;
}

bool GKeyBagImpl::remove(const GString& key)
{
  int index = findEntryIndex(key);
  if (index < 0)
    return false;
  items.remove(index, 1, true);
  return true;
}

void GKeyBagImpl::removeAt(int index, bool destroy)
{
  Entry& entry = items.get(index);
  if (!destroy)
    entry.autoDelete = false;
  items.remove(index, 1, true);
}

void GKeyBagImpl::removeAll()
{
  items.removeAll();
}

const GString& GKeyBagImpl::getKey(int index) const
{
  return items.get(index).key;
}

GObject& GKeyBagImpl::getIndexedObject(int index) const
{
  return *items.get(index).data;
}
