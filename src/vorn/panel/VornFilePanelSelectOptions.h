/*
 * Holds what tagging by pattern works on: a pattern list and whether files and directories count.
 * The constructor runs setDefaults, so its values replace the false initialisers given here.
 */
#ifndef VORNFILEPANELSELECTOPTIONS_H
#define VORNFILEPANELSELECTOPTIONS_H

#include "quor/primitives/GString.h"
#include "vorn/app/VornAbstractOptions.h"

// How tagging by pattern works. The pattern list separates its patterns
// with ";".
class VornFilePanelSelectOptions : public VornAbstractOptions
{
public:
  GString pattern;
  bool tagFiles = false;
  bool tagDirs = false;

  VornFilePanelSelectOptions();
  VornFilePanelSelectOptions(const VornFilePanelSelectOptions& src) = default;
  virtual ~VornFilePanelSelectOptions() override;

  VornFilePanelSelectOptions& operator=(const VornFilePanelSelectOptions& src) = default;

  virtual void setDefaults() override;
};

#endif
