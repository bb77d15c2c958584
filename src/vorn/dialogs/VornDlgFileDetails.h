#ifndef VORNDLGFILEDETAILS_H
#define VORNDLGFILEDETAILS_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"
#include "quor/vfs/GFileItem.h"

class GWindow;
class VornFileItem;

// Shows the details of one panel item: directory, name, attributes, the
// three time stamps and the two sizes. It keeps a copy of what it shows, so
// the panel may re-read while the dialog is open.
class VornDlgFileDetails : public GDialogMessageHandler
{
private:
  GFileItem item;
  GString directory;
  GString attributesText;
  bool sizeKnown;

public:
  // The directory is the panel's current one, with a trailing separator;
  // panel items carry no directory of their own.
  VornDlgFileDetails(const VornFileItem& item, const GString& directory);
  virtual ~VornDlgFileDetails() override;

  // Runs "DlgFileDetails" modally over owner. A dialog that cannot run is
  // reported.
  void execute(GWindow& owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
