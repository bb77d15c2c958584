/*
 * Holds two switches and a directory that choose where a panel starts. The constructor calls
 * setDefaults, and copying takes over all three values, so a copy keeps changed settings.
 */
#ifndef VORNFILEPANELSTARTUPOPTIONS_H
#define VORNFILEPANELSTARTUPOPTIONS_H

#include "quor/primitives/GString.h"
#include "vorn/app/VornAbstractOptions.h"

// Where a panel starts.
class VornFilePanelStartupOptions : public VornAbstractOptions
{
public:
  bool startInCurDir = false;
  bool useStartupDir = false;
  GString startupDir;

  VornFilePanelStartupOptions();
  VornFilePanelStartupOptions(const VornFilePanelStartupOptions& src) = default;
  virtual ~VornFilePanelStartupOptions() override;

  VornFilePanelStartupOptions& operator=(const VornFilePanelStartupOptions& src) = default;

  virtual void setDefaults() override;
};

#endif
