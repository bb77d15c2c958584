#ifndef GTOOLBARBUTTONPARAMS_H
#define GTOOLBARBUTTONPARAMS_H

#include "quor/resource/GAbstractCommand.h"

// One item of a tool bar resource: a button with its command, icon and text,
// or a separator.
class GToolbarButtonParams : public GAbstractCommand
{
public:
  GString iconID;
  GString text;
  GString hint;
  bool isButton = false;
  bool iconDefined = false;
  bool textDefined = false;
  bool hintDefined = false;
  bool userDataDefined = false;

  GToolbarButtonParams();
  virtual ~GToolbarButtonParams() override;

  // With a table, the icon must be one that the script defined before.
  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;
};

#endif
