#ifndef GHASHTABLEIMPL_H
#define GHASHTABLEIMPL_H

#include <memory>

#include "quor/primitives/GObject.h"

// The untyped body of every GHashtable: open addressing with linear probing
// over the keys' hashCode and equals. Each entry owns its key and its value
// or not, as chosen when it was put.
class GHashtableImpl : public GObject
{
public:
  class Entry : public GObject
  {
  public:
    int hash;
    bool autoDeleteKey;
    bool autoDeleteValue;
    GObject* key;
    GObject* value;

    Entry(int hash, GObject* key, GObject* value, bool autoDeleteKey, bool autoDeleteValue)
        : hash(hash), autoDeleteKey(autoDeleteKey), autoDeleteValue(autoDeleteValue), key(key), value(value)
    {}
    virtual ~Entry() override;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
  };

private:
  std::unique_ptr<Entry*[]> table;
  int count = 0;
  int threshold;
  int capacity;
  float loadFactor;

public:
  // Throws GIllegalArgumentException for a negative capacity and for a load
  // factor that is not above 0 or is above 1. Above 1 the table could fill
  // every slot, and a probe for a free slot would then never end.
  GHashtableImpl(int initialCapacity, float loadFactor);
  virtual ~GHashtableImpl() override;
  GHashtableImpl(const GHashtableImpl&) = delete;
  GHashtableImpl& operator=(const GHashtableImpl&) = delete;

  // An entry with an equal key is replaced; what the old entry owned is
  // deleted unless the new entry holds it. A null key throws.
  void put(GObject* key, GObject* value, bool autoDeleteKey, bool autoDeleteValue);

  GObject* get(const GObject& key) const;
  bool containsKey(const GObject& key) const;
  void remove(const GObject& key);
  void removeAll();

  int getCount() const { return count; }
  bool isEmpty() const { return count <= 0; }
  int getCapacity() const { return capacity; }
  int getThreshold() const { return threshold; }
  float getLoadFactor() const { return loadFactor; }

private:
  int homeSlot(int hash) const { return static_cast<int>((hash & 0x7FFFFFFF) % capacity); }
  int nextSlot(int slot) const { return slot + 1 < capacity ? slot + 1 : 0; }
  int findSlot(const GObject& key) const;
  void rehash();
  static int ThresholdOf(int capacity, float loadFactor);
};

#endif
