#ifndef GHASHTABLE_H
#define GHASHTABLE_H

#include <memory>

#include "quor/primitives/GString.h"
#include "quor/util/GHashtableImpl.h"

// A hashtable of V values under K keys. The value class comes first, as in
// GHashtable<GWindow, GObject>, a map to windows from keys of any class.
template <class V, class K>
class GHashtable : public GHashtableImpl
{
public:
  explicit GHashtable(int initialCapacity = 101, float loadFactor = 0.75f) : GHashtableImpl(initialCapacity, loadFactor)
  {}

  virtual ~GHashtable() override = default;

  void put(K* key, V* value, bool autoDeleteKey = true, bool autoDeleteValue = true)
  {
    GHashtableImpl::put(key, value, autoDeleteKey, autoDeleteValue);
  }

  // For string-keyed tables: the entry owns a copy of the key.
  void put(const GString& key, V* value, bool autoDeleteValue = true)
  {
    std::unique_ptr<GString> copy(new GString(key));
    GHashtableImpl::put(copy.get(), value, true, autoDeleteValue);
    copy.release();
  }

  V* get(const K& key) const { return dynamic_cast<V*>(GHashtableImpl::get(key)); }
};

#endif
