#ifndef GGLUE_H
#define GGLUE_H

#include "quor/primitives/GObject.h"

class HeapManager;

// Ties the collector's lifetime to the application's run: main builds one
// around the application's entry.
class GGlue : public GObject
{
public:
  // Starts the collector on the heap manager, which must outlive the glue,
  // and its thread.
  explicit GGlue(HeapManager& heapManager);
  // Stops the thread and collects until nothing collectable is left (or
  // what is left is logged).
  virtual ~GGlue() override;
  GGlue(const GGlue&) = delete;
  GGlue& operator=(const GGlue&) = delete;
};

#endif
