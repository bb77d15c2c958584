#ifndef GCPOINTER_H
#define GCPOINTER_H

#include <type_traits>

#include "quor/gc/GCPointerImpl.h"
#include "quor/primitives/GObject.h"

// A collector-aware pointer to a T built in collectable storage
// (GCImpl::NewInstance or GCImpl::NewObject). The collector frees an object
// once no root pointer reaches it, directly or through member pointers;
// a GObject target gets finalize (its destructor) first.
//
// T must be the object's class or a base class at its start: the pointer
// keeps only the object's address.
template <class T>
class GCPointer : public GCPointerImpl
{
private:
  static GObject* FinalizableOf(T* target)
  {
    if constexpr (std::is_base_of_v<GObject, T>)
      return target;
    else
      return nullptr;
  }

public:
  GCPointer() : GCPointerImpl(nullptr, nullptr) {}
  explicit GCPointer(T* target) : GCPointerImpl(target, FinalizableOf(target)) {}
  GCPointer(T* target, GObject* finalizable) : GCPointerImpl(target, finalizable) {}
  GCPointer(const GCPointer& src) : GCPointerImpl(src) {}
  ~GCPointer() = default;

  GCPointer& operator=(const GCPointer& src)
  {
    GCPointerImpl::operator=(src);
    return *this;
  }
  GCPointer& operator=(T* target)
  {
    GCPointerImpl::assign(target, FinalizableOf(target));
    return *this;
  }

  void assign(T* target, GObject* finalizable) { GCPointerImpl::assign(target, finalizable); }

  T* get() const { return static_cast<T*>(getTarget()); }
  T* operator->() const { return static_cast<T*>(derefTarget()); }
  T& operator*() const { return *static_cast<T*>(derefTarget()); }
};

#endif
