#ifndef VORNFILEPANELFILTEROPTIONS_H
#define VORNFILEPANELFILTEROPTIONS_H

#include "quor/primitives/GString.h"
#include "vorn/app/VornAbstractOptions.h"

// Which entries a panel leaves out. Both pattern lists separate their
// patterns with ";".
class VornFilePanelFilterOptions : public VornAbstractOptions
{
public:
  GString include;
  GString exclude;
  bool hideArchived = false;
  bool hideHidden = false;
  bool hideSystem = false;
  bool hideReadOnly = false;
  bool showDirs = false;
  bool showFiles = false;

  VornFilePanelFilterOptions();
  VornFilePanelFilterOptions(const VornFilePanelFilterOptions& src) = default;
  virtual ~VornFilePanelFilterOptions() override;

  VornFilePanelFilterOptions& operator=(const VornFilePanelFilterOptions& src) = default;

  // The exclude list is the user's own and survives a reset.
  virtual void setDefaults() override;

  // Names are case-sensitive on the local file system, so the patterns
  // compare exactly: a change of case can change what the panel shows.
  bool operator==(const VornFilePanelFilterOptions& other) const;
  bool operator!=(const VornFilePanelFilterOptions& other) const { return !(*this == other); }
};

#endif
