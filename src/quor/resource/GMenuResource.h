#ifndef GMENURESOURCE_H
#define GMENURESOURCE_H

#include "quor/resource/GMenuPopupParams.h"

// A whole menu (a menu bar or a popup menu); its items are the top level.
class GMenuResource : public GMenuPopupParams
{
public:
  explicit GMenuResource(const GString& id);
  virtual ~GMenuResource() override;

  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;
};

#endif
