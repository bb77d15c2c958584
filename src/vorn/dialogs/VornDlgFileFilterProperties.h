#ifndef VORNDLGFILEFILTERPROPERTIES_H
#define VORNDLGFILEFILTERPROPERTIES_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GWindow;

// Which items a directory walk handles. An attribute condition of 0 wants
// the attribute clear, 1 wants it set, and 2 (the "either" state of a
// three-state check box) ignores it. The record is also the handler of
// the dialog that edits it.
class VornDlgFileFilterProperties : public GDialogMessageHandler
{
public:
  static constexpr int ATTR_CLEAR = 0;
  static constexpr int ATTR_SET = 1;
  static constexpr int ATTR_EITHER = 2;

  bool operateOnFiles = true;
  bool operateOnDirectories = true;
  int archive = ATTR_EITHER;
  int readOnly = ATTR_EITHER;
  int hidden = ATTR_EITHER;
  int system = ATTR_EITHER;
  bool useInclFilterStr = false;
  bool useExclFilterStr = false;
  GString includeFiles;
  GString excludeFiles;

  VornDlgFileFilterProperties() = default;
  VornDlgFileFilterProperties(const VornDlgFileFilterProperties& src) = default;
  virtual ~VornDlgFileFilterProperties() override;

  VornDlgFileFilterProperties& operator=(const VornDlgFileFilterProperties& src) = default;

  // The dialog over owner; the record changes only when it ends with OK,
  // and the answer tells whether it did.
  bool execute(GWindow& owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
