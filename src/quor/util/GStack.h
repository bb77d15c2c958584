#ifndef GSTACK_H
#define GSTACK_H

#include "quor/util/GArray.h"

// A GArray used as a stack; the top is the last element.
template <class T>
class GStack : public GArray<T>
{
public:
  explicit GStack(int initial = 64) : GArray<T>(initial, -3) {}

  // Owned elements are deleted from the top down.
  virtual ~GStack() override
  {
    while (!this->isEmpty())
      pop(true);
  }

  GStack(const GStack<T>& src) : GArray<T>(src) {}
  GStack<T>& operator=(const GStack<T>& src)
  {
    GArray<T>::operator=(src);
    return *this;
  }

  void push(T* obj, bool autoDelete = true) { this->add(obj, autoDelete); }

  // Throws GArrayIndexOutOfBoundsException when the stack is empty.
  T& top() const { return this->get(this->getCount() - 1); }

  // With destroy set, the top element is removed (and deleted when owned) and
  // null is returned. Without it the element is handed to the caller, who owns
  // it from then on. An empty stack gives null.
  T* pop(bool destroy)
  {
    if (this->isEmpty())
      return nullptr;
    int last = this->getCount() - 1;
    if (destroy) {
      this->remove(last, 1, true);
      return nullptr;
    }
    return this->detach(last);
  }
};

#endif
