#ifndef GKEYBAG_H
#define GKEYBAG_H

#include <utility>

#include "quor/util/GKeyBagImpl.h"

// A bag of T objects sorted by string key, compared exactly or ignoring case
// as chosen at construction.
template <class T>
class GKeyBag : public GKeyBagImpl
{
public:
  explicit GKeyBag(int initial = 64, int incremental = -3, bool ignoreCase = false)
      : GKeyBagImpl(initial, incremental, ignoreCase)
  {}

  virtual ~GKeyBag() override = default;

  bool put(const GString& key, T* obj, bool autoDelete = true) { return GKeyBagImpl::put(key, obj, autoDelete); }
  bool put(GString&& key, T* obj, bool autoDelete = true) { return GKeyBagImpl::put(std::move(key), obj, autoDelete); }

  bool update(const GString& key, T* obj, bool autoDelete = true) { return GKeyBagImpl::update(key, obj, autoDelete); }

  void updateAt(int index, T* obj, bool autoDelete = true) { GKeyBagImpl::updateAt(index, obj, autoDelete); }

  // Null when the key is missing or its object is not a T.
  T* get(const GString& key) const { return dynamic_cast<T*>(GKeyBagImpl::get(key)); }

  T& getIndexedItem(int index) const { return static_cast<T&>(getIndexedObject(index)); }
};

#endif
