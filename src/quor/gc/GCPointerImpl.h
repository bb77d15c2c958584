#ifndef GCPOINTERIMPL_H
#define GCPOINTERIMPL_H

#include <cstdint>

class GObject;

// The untyped body of every GCPointer<T>: one word that refers to a cell of
// the target's header. A pointer built in collectable memory that nothing
// has written yet is a member of that object; any other is a root.
class GCPointerImpl
{
private:
  uintptr_t* cell;

  void attach(bool member, const void* target, GObject* finalizable);
  void detach();

protected:
  // Binds the new pointer at its own address to target (null allowed). The
  // finalizable object is kept only when this is the target's first binding.
  GCPointerImpl(const void* target, GObject* finalizable);
  GCPointerImpl(const GCPointerImpl& src);
  GCPointerImpl& operator=(const GCPointerImpl& src);
  ~GCPointerImpl();

  // Re-binds to target, keeping the kind (root or member). Nothing happens
  // when target is the object already referred to.
  void assign(const void* target, GObject* finalizable);

  // The target's storage, or null.
  void* getTarget() const { return reinterpret_cast<void*>(*cell); }
  // The same; throws GNullPointerException with an empty message for null.
  void* derefTarget() const;

public:
  bool isNull() const { return *cell == 0; }
  bool isRoot() const;
};

#endif
