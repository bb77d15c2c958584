#ifndef VORNABSTRACTOPTIONS_H
#define VORNABSTRACTOPTIONS_H

#include "quor/primitives/GObject.h"

// The base of the option records: no data, only the operation that puts a
// record's defaults back. Each record's constructor calls its own override,
// because a call from this constructor would not reach it.
class VornAbstractOptions : public GObject
{
public:
  VornAbstractOptions() = default;
  VornAbstractOptions(const VornAbstractOptions& src) = default;
  virtual ~VornAbstractOptions() override;

  VornAbstractOptions& operator=(const VornAbstractOptions& src) = default;

  virtual void setDefaults() = 0;
};

#endif
