#ifndef GBUFFER_H
#define GBUFFER_H

#include "quor/primitives/GObject.h"

// An owned block of elements, mostly bytes for input and output. The owner
// reads data and size directly; the elements are not initialised.
template <class T>
class GBuffer : public GObject
{
public:
  T* data;
  int size;

  explicit GBuffer(int size) : data(new T[size]), size(size) {}
  virtual ~GBuffer() override { delete[] data; }

  // One owner only: a copy would free the same block twice.
  GBuffer(const GBuffer&) = delete;
  GBuffer& operator=(const GBuffer&) = delete;
};

#endif
