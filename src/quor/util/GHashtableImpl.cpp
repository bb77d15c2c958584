#include "quor/util/GHashtableImpl.h"

#include "quor/exceptions/GIllegalArgumentException.h"

GHashtableImpl::Entry::~Entry()
{
  // A table may be handed one object as both key and value; it dies once.
  bool keyDeleted = false;
  if (autoDeleteKey && key != nullptr) {
    delete key;
    keyDeleted = true;
  }
  if (autoDeleteValue && value != nullptr && !(keyDeleted && value == key))
    delete value;
}

int GHashtableImpl::ThresholdOf(int capacity, float loadFactor)
{
  // In double precision the product of a capacity and a factor up to 1 never
  // rounds above the capacity.
  return static_cast<int>(static_cast<double>(capacity) * loadFactor);
}

GHashtableImpl::GHashtableImpl(int initialCapacity, float loadFactor) : loadFactor(loadFactor)
{
  if (initialCapacity < 0)
    gthrow_(GIllegalArgumentException("initialCapacity < 0"));
  if (!(loadFactor > 0))
    gthrow_(GIllegalArgumentException("loadFactor <= 0"));
  if (loadFactor > 1)
    gthrow_(GIllegalArgumentException("loadFactor > 1"));
  capacity = initialCapacity > 0 ? initialCapacity : 1;
  threshold = ThresholdOf(capacity, loadFactor);
  table.reset(new Entry*[capacity]());
}

GHashtableImpl::~GHashtableImpl()
{
  removeAll();
}

int GHashtableImpl::findSlot(const GObject& key) const
{
  int hash = key.hashCode();
  int home = homeSlot(hash);
  int slot = home;
  do {
    const Entry* entry = table[slot];
    if (entry == nullptr)
      return -1;
    if (entry->hash == hash && entry->key->equals(key))
      return slot;
    slot = nextSlot(slot);
  } while (slot != home);
  return -1;
}

GObject* GHashtableImpl::get(const GObject& key) const
{
  int slot = findSlot(key);
  return slot < 0 ? nullptr : table[slot]->value;
}

bool GHashtableImpl::containsKey(const GObject& key) const
{
  return findSlot(key) >= 0;
}

void GHashtableImpl::put(GObject* key, GObject* value, bool autoDeleteKey, bool autoDeleteValue)
{
  if (key == nullptr)
    gthrow_(GIllegalArgumentException("key == null"));

  // The new entry owns nothing until it is stored, so that a failure on the
  // way leaves key and value with the caller.
  int hash = key->hashCode();
  std::unique_ptr<Entry> entry(new Entry(hash, key, value, false, false));

  int slot = findSlot(*key);
  if (slot >= 0) {
    Entry* old = table[slot];
    if (old->key == key || old->key == value)
      old->autoDeleteKey = false;
    if (old->value == key || old->value == value)
      old->autoDeleteValue = false;
    delete old;
    table[slot] = entry.release();
    table[slot]->autoDeleteKey = autoDeleteKey;
    table[slot]->autoDeleteValue = autoDeleteValue;
    return;
  }

  // Growing one entry below the threshold (and never later than one slot
  // before full) keeps a free slot, so every probe run ends.
  if (count >= threshold - 1 || count >= capacity - 1)
    rehash();

  slot = homeSlot(hash);
  while (table[slot] != nullptr)
    slot = nextSlot(slot);
  table[slot] = entry.release();
  table[slot]->autoDeleteKey = autoDeleteKey;
  table[slot]->autoDeleteValue = autoDeleteValue;
  count++;
}

void GHashtableImpl::rehash()
{
  int oldCapacity = capacity;
  int newCapacity = 2 * oldCapacity + 1;
  std::unique_ptr<Entry*[]> newTable(new Entry*[newCapacity]());
  std::unique_ptr<Entry*[]> oldTable = std::move(table);
  table = std::move(newTable);
  capacity = newCapacity;
  threshold = ThresholdOf(newCapacity, loadFactor);
  for (int i = 0; i < oldCapacity; i++) {
    Entry* entry = oldTable[i];
    if (entry == nullptr)
      continue;
    int slot = homeSlot(entry->hash);
    while (table[slot] != nullptr)
      slot = nextSlot(slot);
    table[slot] = entry;
  }
}

void GHashtableImpl::remove(const GObject& key)
{
  int gap = findSlot(key);
  if (gap < 0)
    return;
  delete table[gap];
  table[gap] = nullptr;
  count--;

  // Close the gap: an entry after it that could not be found from its home
  // slot across a free gap moves into the gap, which then moves on.
  for (int slot = nextSlot(gap); table[slot] != nullptr; slot = nextSlot(slot)) {
    int home = homeSlot(table[slot]->hash);
    bool staysReachable = gap < slot ? (gap < home && home <= slot) : (gap < home || home <= slot);
    if (staysReachable)
      continue;
    table[gap] = table[slot];
    table[slot] = nullptr;
    gap = slot;
  }
}

void GHashtableImpl::removeAll()
{
  for (int i = 0; i < capacity; i++) {
    delete table[i];
    table[i] = nullptr;
  }
  count = 0;
}
