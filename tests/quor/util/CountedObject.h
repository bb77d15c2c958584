#ifndef TESTS_COUNTEDOBJECT_H
#define TESTS_COUNTEDOBJECT_H

#include <vector>

#include "quor/primitives/GObject.h"

// A test element that records its own death in a journal, so a test can tell
// which elements a container deleted and in which order. Its value orders and
// equates it; its hash can be set apart from the value to force collisions.
class CountedObject : public GObject
{
public:
  int value;
  int hash;
  std::vector<int>* journal;

  CountedObject(int value, std::vector<int>* journal, int hash = 0) : value(value), hash(hash), journal(journal) {}

  CountedObject(const CountedObject& src) : GObject(), value(src.value), hash(src.hash), journal(src.journal) {}
  CountedObject& operator=(const CountedObject&) = delete;

  virtual ~CountedObject() override
  {
    if (journal != nullptr)
      journal->push_back(value);
  }

  virtual int compareObj(const GObject& obj) const override
  {
    int other = static_cast<const CountedObject&>(obj).value;
    return value < other ? -1 : (value > other ? 1 : 0);
  }

  virtual bool equals(const GObject& obj) const override
  {
    const CountedObject* other = dynamic_cast<const CountedObject*>(&obj);
    return other != nullptr && other->value == value;
  }

  virtual int hashCode() const override { return hash; }
};

#endif
