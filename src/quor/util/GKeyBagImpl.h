#ifndef GKEYBAGIMPL_H
#define GKEYBAGIMPL_H

#include <utility>

#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

// The untyped body of every GKeyBag<T>: entries kept in ascending key order,
// no two with equal keys, each owning its object or not.
class GKeyBagImpl : public GObject
{
public:
  // One key and its object; destroying an owning entry deletes the object.
  class Entry : public GObject
  {
  public:
    GString key;
    GObject* data;
    bool autoDelete;

    Entry(GString key, GObject* data, bool autoDelete) : key(std::move(key)), data(data), autoDelete(autoDelete) {}
    virtual ~Entry() override;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
  };

private:
  GArray<Entry> items;
  bool ignoreCase;

public:
  GKeyBagImpl(int initial, int incremental, bool ignoreCase);
  virtual ~GKeyBagImpl() override;
  GKeyBagImpl(const GKeyBagImpl&) = delete;
  GKeyBagImpl& operator=(const GKeyBagImpl&) = delete;

  // False, with nothing changed and the object left with the caller, when the
  // key is present already; the first spelling of a key is the one kept.
  bool put(const GString& key, GObject* obj, bool autoDelete = true);
  // The same, taking the key's buffer when the entry is stored; the key is
  // left as it was when it is not.
  bool put(GString&& key, GObject* obj, bool autoDelete = true);

  // False, with nothing changed, when the key is missing. The old object is
  // deleted when its entry owned it, unless it is the new object itself.
  bool update(const GString& key, GObject* obj, bool autoDelete = true);
  void updateAt(int index, GObject* obj, bool autoDelete = true);

  GObject* get(const GString& key) const;
  bool containsKey(const GString& key) const;

  bool remove(const GString& key);

  // Without destroy the object stays alive and passes to the caller.
  void removeAt(int index, bool destroy = true);
  void removeAll();

  int getCount() const { return items.getCount(); }
  bool isEmpty() const { return items.isEmpty(); }
  bool isIgnoreCase() const { return ignoreCase; }

  const GString& getKey(int index) const;
  GObject& getIndexedObject(int index) const;

  // The index of the key's entry, or -1. When a place is given it receives the
  // index at which the key sits or would have to be inserted.
  int findEntryIndex(const GString& key, int* insertIndex = nullptr) const;

private:
  void replace(Entry& entry, GObject* obj, bool autoDelete);
  // Where a new key goes, or -1 when it is present; throws for a null object.
  int findPlaceForNewKey(const GString& key, GObject* obj) const;
  void insertEntry(GString&& key, GObject* obj, bool autoDelete, int index);
};

#endif
