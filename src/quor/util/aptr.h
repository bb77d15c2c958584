#ifndef APTR_H
#define APTR_H

// An owning pointer: deletes its object when it dies, unless the ownership
// has moved on to another aptr by assignment or to the caller by release().
// Functions hand new objects to their callers in one, so that nothing leaks
// when an exception passes.
template <class T>
class aptr
{
private:
  T* ptr = nullptr;
  bool owner = false;

  void take(aptr& other)
  {
    if (&other == this)
      return;
    if (other.ptr == ptr) {
      // Both hold the same object: deleting it here would leave this aptr
      // with a dangling pointer. The one ownership stays with this aptr.
      owner = owner || other.owner;
      other.owner = false;
      return;
    }
    if (owner && ptr != nullptr)
      delete ptr;
    ptr = other.ptr;
    owner = other.owner;
    other.owner = false;
  }

public:
  aptr() {}
  explicit aptr(T* ptr) : ptr(ptr), owner(ptr != nullptr) {}
  aptr(aptr&& other) : ptr(other.ptr), owner(other.owner) { other.owner = false; }
  template <class U>
  aptr(aptr<U>&& other) : ptr(other.get()), owner(other.isOwner())
  {
    other.release();
  }
  aptr(const aptr&) = delete;
  virtual ~aptr()
  {
    if (owner && ptr != nullptr)
      delete ptr;
  }

  // The other keeps its pointer but no longer owns the object.
  aptr& operator=(aptr& other)
  {
    take(other);
    return *this;
  }
  aptr& operator=(aptr&& other)
  {
    take(other);
    return *this;
  }

  T* get() const { return ptr; }
  T* operator->() const { return ptr; }
  T& operator*() const { return *ptr; }
  bool isOwner() const { return owner; }

  // The caller owns the object from now on.
  T* release()
  {
    owner = false;
    return ptr;
  }
};

#endif
