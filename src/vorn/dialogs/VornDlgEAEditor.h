#ifndef VORNDLGEAEDITOR_H
#define VORNDLGEAEDITOR_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GExtendedAttributes;
class GDialogPanel;
class GWindow;
class VornFilePanel;
struct HOLDFEA;

// Lists the extended attributes of the current panel item, lets the user add
// and change text attributes and delete any attribute, and writes the
// changes to the item when the dialog ends with OK. Read-only, it only
// shows them. The item is always named by its full path: the process's
// current directory is no panel's.
class VornDlgEAEditor : public GDialogMessageHandler
{
public:
  // Name and value of a new text attribute.
  class DlgAdd : public GDialogMessageHandler
  {
  public:
    GString name;
    GString value;
    DlgAdd();
    virtual ~DlgAdd() override;
    GString execute(GWindow& owner);
    virtual bool handleDialogMessage(GDialogMessage& msg) override;
  };

  // The new value of an existing text attribute; its name is shown only.
  class DlgEdit : public GDialogMessageHandler
  {
  public:
    GString name;
    GString value;
    DlgEdit();
    virtual ~DlgEdit() override;
    GString execute(GWindow& owner, const GString& name, const GString& value);
    virtual bool handleDialogMessage(GDialogMessage& msg) override;
  };

private:
  GString fileName;
  GExtendedAttributes* eas;
  bool viewOnly;

public:
  VornDlgEAEditor(const GString& fileName, GExtendedAttributes* eas, bool viewOnly);
  virtual ~VornDlgEAEditor() override;

  // The whole use of the editor on the current item of the current panel;
  // owner null means the main window.
  static void OpenForCurItem(GWindow* owner, bool viewOnly);
  static void EditCurItemEAs(GWindow* owner);
  // The same on the current item of that panel.
  static void OpenForItemOf(VornFilePanel& panel, GWindow* owner, bool viewOnly);
  // The same on the file or directory of that full path; without owner and
  // main window, over fallbackOwner.
  static void OpenForPath(const GString& path, GWindow* owner, bool viewOnly, GWindow* fallbackOwner = nullptr);

  GString execute(GWindow& owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  // The header and the lines of eight data bytes of a value that is not
  // text: offset, hexadecimal and characters.
  static GString GetByteListing(const HOLDFEA& ea);

private:
  void showSelected(GDialogPanel& dlg);
  void addAttribute(GDialogPanel& dlg);
  void editAttribute(GDialogPanel& dlg);
  void deleteAttribute(GDialogPanel& dlg);
};

#endif
