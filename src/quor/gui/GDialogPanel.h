#ifndef GDIALOGPANEL_H
#define GDIALOGPANEL_H

#include "quor/gui/GPoint.h"
#include "quor/gui/GWindow.h"
#include "quor/resource/GComponentSize.h"
#include "quor/util/GKeyBag.h"

class GCommandPalette;
class GComponentParams;
class GDialogFrame;
class GDialogResource;
class GIconResource;
class GKeyMessage;
class GMenuResource;
class GPushButton;
class GStatusbar;
class GToolbarResource;
class GWallPaperParams;

// The window that holds the components of a dialog, built from a dialog
// resource. The components are the children of the panel's client area
// "ClientArea", in creation order; their names are their IDs. Positions and
// sizes come in dialog character units of the panel's font.
//
// Index:
//   1. Construction, units and settings (GDialogPanel.cpp)
//   2. Components at run time (GDialogPanel-run.cpp)
class GDialogPanel : public GWindow
{
public:
  // One character that a component may take as its hot key.
  class HotKeyItem : public GObject
  {
  public:
    GWindow* component = nullptr;
    char chr;
    int keyCode;
    HotKeyItem(char chr, int keyCode) : chr(chr), keyCode(keyCode) {}
    virtual ~HotKeyItem() override;
  };

  // The text whose extent gives the dialog character unit.
  static const char* const CharUnitSample;

private:
  bool focusCycleRoot = true;
  GPushButton* defaultPushButton = nullptr;
  GPushButton* escapePushButton = nullptr;
  int charWidth = 0;
  int charHeight = 0;
  GWallPaperParams* wallPaper = nullptr;
  GDialogFrame* dialogFrame;
  GDialogPanel* ownerPanel;
  GIconResource* icon = nullptr;
  GCommandPalette* commandPalette = nullptr;
  GStatusbar* statusbar = nullptr;
  GWindow* clientArea = nullptr;
  bool destroying = false;
  GKeyBag<HotKeyItem>* hotKeys = nullptr;

public:
  // The top-level panel of a dialog frame.
  GDialogPanel(GDialogFrame& frame, const GString& name, const GString& constraints, GDialogMessageHandler* handler,
               const GDialogResource& resource);
  // A panel inside another window of a dialog, such as a page of a tabbed
  // panel.
  GDialogPanel(GDialogPanel& ownerPanel, GWindow& parent, const GString& name, const GString& constraints,
               GDialogMessageHandler* handler, const GDialogResource& resource);
  virtual ~GDialogPanel() override;

private:
  void init(const GDialogResource& resource, GDialogMessageHandler* handler);
  // What the destructor releases; also the undoing of a failed construction.
  void destroyParts();
  GWindow* createComponent(const GString& type, const GComponentParams& params, const GString& id);

public:
  // The size in character units that a component type has by default; 0 by
  // 0 for a type that is not in the table.
  static GComponentSize DefaultComponentSize(const GString& type);

public:
  // --- 1. Construction, units and settings (GDialogPanel.cpp) ------------------------
  // The new component window, owned by the client area. The constraints
  // argument is traced only; the record's constraints place the component.
  GWindow& addComponent(const GComponentParams& params, const GString& constraints = GString::Empty);
  // A component from one line of component text.
  GWindow& addComponent(const GString& definition, const GString& constraints = GString::Empty);

  GDialogFrame& getDialogFrame() const { return *dialogFrame; }
  GDialogPanel* getOwnerPanel() const { return ownerPanel; }
  GWindow& getClientArea() const { return *clientArea; }
  bool isTopLevelPanel() const { return ownerPanel == nullptr; }
  int getCharWidth() const { return charWidth; }
  int getCharHeight() const { return charHeight; }
  // The pixel height of one dialog text row.
  int getRowHeight() const { return charHeight + 6; }

  int convertToPixelWidth(double width) const;
  int convertToPixelHeight(double height) const;
  GDimension convertToPixelDimension(double width, double height) const;
  GPoint convertToPixelPosition(double x, double y) const;
  GComponentSize convertToCharDimension(double pixelWidth, double pixelHeight) const;

  void setDialogSize(const GComponentSize& size);
  virtual void setDialogSize(double width, double height);
  virtual GComponentSize getDialogSize() const;
  virtual void setTitleText(const GString& text);
  virtual void setIcon(GIconResource& icon);
  void setIcon(const GString& iconID);
  GIconResource* getIcon() const { return icon; }
  virtual GWallPaperParams& getWallPaperParams();
  virtual void setWallPaper(const GWallPaperParams& params);
  void queryProfileWallPaper(const GString& section, const GString& key);
  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;
  virtual void setFontNameSize(const GString& font) override;

  void ensureCommandPalette();
  GCommandPalette* getCommandPalette() const { return commandPalette; }
  void setMenubar(GMenuResource& menu, bool useFancy, GResourceTable* table, bool autoMnemonics);
  void setToolbar(GToolbarResource& toolbar, GResourceTable* table);
  virtual void setStatbarText(const GString& text);
  GStatusbar* getStatusbar() const { return statusbar; }

  virtual bool isAlive() const override;
  virtual bool isFocusCycleRoot() const override;
  void setFocusCycleRoot(bool flag) { focusCycleRoot = flag; }

  // --- 2. Components at run time (GDialogPanel-run.cpp) ------------------------------
  // IDs are component IDs; an ID that no component has is absent, and the
  // readers then give the default and the setters do nothing.
  virtual int getComponentCount() const override;
  virtual GWindow& getComponentByIndex(int index) override;
  virtual GWindow& getComponentByID(const GString& id) override;
  GString getComponentValue(const GString& id, const GString& defaultValue = GString::Empty) const;
  bool getComponentBoolValue(const GString& id, bool defaultValue) const;
  int getComponentIntValue(const GString& id, int defaultValue) const;
  void setComponentValue(const GString& id, const GString& value, bool notify = false);
  void setComponentValue(const GString& id, const char* value, bool notify = false);
  void setComponentValue(const GString& id, bool value, bool notify = false);
  void setComponentValue(const GString& id, int value, bool notify = false);
  void setComponentText(const GString& id, const GString& text);
  bool isComponentEmpty(const GString& id) const;
  bool isComponentDisabled(const GString& id) const;
  bool isComponentEnabled(const GString& id) const { return !isComponentDisabled(id); }
  void setComponentEnabled(const GString& id, bool enable);
  void setComponentDisabled(const GString& id, bool disable) { setComponentEnabled(id, !disable); }
  void setComponentVisible(const GString& id, bool show);
  void setComponentSize(const GString& id, double width, double height);
  void setComponentPos(const GString& id, double x, double y);
  // Throws GNoSuchComponentException for an index out of range.
  void removeComponent(int index);

  void setDefaultPushButton(GPushButton* button);
  GPushButton* getDefaultPushButton(bool searchUpwards) const;
  void setEscapePushButton(GPushButton* button) { escapePushButton = button; }
  GPushButton* getEscapePushButton(bool searchUpwards) const;

  virtual bool activateNextEditableComponent(bool skipOily);
  virtual bool activatePrevEditableComponent(bool skipOily);
  virtual void grabFocus(bool force = false) override;

  // Hot keys.
  void initBagOfAvailableHotKeys();
  void addAvailableHotKey(char chr, int keyCode);
  int autoAssocCtrlToAHotKey(GWindow& component, const GString& text);

  virtual bool executeAbstractCommand(GAbstractCommand* cmd) override;
  virtual bool onKeyDown(const GKeyMessage& key) override;

protected:
  virtual bool onTimer(const GString& name, GObject* userData) override;

private:
  bool pressHotKey(char chr);
  void moveFocusOutOf(GWindow& component);
};

#endif
