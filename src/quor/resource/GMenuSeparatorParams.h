#ifndef GMENUSEPARATORPARAMS_H
#define GMENUSEPARATORPARAMS_H

#include "quor/resource/GMenuItemParams.h"

// A separator line of a menu; it takes settings but no ID, key or flags.
class GMenuSeparatorParams : public GMenuItemParams
{
public:
  GMenuSeparatorParams();
  virtual ~GMenuSeparatorParams() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;
};

#endif
