#ifndef VORNFILEPANELHEADER_H
#define VORNFILEPANELHEADER_H

#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GToolbarButton.h"

class VornDynaFileSearch;
class VornFilePanel;
class VornFilePanelFrame;

// The bar at the top of a panel frame: the panel's path (or the info view's
// title) in colours that tell the current panel from the other and a panel
// inside an archive from one on a drive, with the drive button on the left
// and the up-directory and root buttons on the right. The bar measures y
// from the bottom.
class VornFilePanelHeader : public GAbstractToolbarWindow
{
public:
  // A header button issues the command of its panel's side, which is
  // decided at the time of use: after a swap the same button speaks for
  // the other side.
  class Button : public GToolbarButton
  {
  public:
    VornFilePanelHeader& header;

    Button(VornFilePanelHeader& header, const GString& iconID);
    virtual ~Button() override;
    virtual int getPreferredWidth() const override;
    virtual void performAction() override;
    // Stores the command ID for the panel's current side.
    virtual void updateCommandID() = 0;

  protected:
    virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
    // The key text of the side's command or, for the current panel, of the
    // fallback; then the command's resource text.
    GString keyTextFor(const GString& fallbackID) const;
    GString tooltipFor(const GString& keyText) const;
    void setCommandID(const GString& id);
  };

  class DriveButton : public Button
  {
  public:
    explicit DriveButton(VornFilePanelHeader& header);
    virtual ~DriveButton() override;
    // The current drive of the panel's local file system, "C:".
    virtual GString getText() const override;
    virtual GString getTooltipText() const override;
    virtual void updateCommandID() override;
  };

  class UpDirButton : public Button
  {
  public:
    explicit UpDirButton(VornFilePanelHeader& header);
    virtual ~UpDirButton() override;
    virtual GString getKeyboardShortcutKeyText() const override;
    virtual GString getTooltipText() const override;
    virtual void updateCommandID() override;
  };

  class RootButton : public Button
  {
  public:
    explicit RootButton(VornFilePanelHeader& header);
    virtual ~RootButton() override;
    virtual GString getKeyboardShortcutKeyText() const override;
    virtual GString getTooltipText() const override;
    virtual void updateCommandID() override;
  };

  VornFilePanelFrame& frameWin;
  DriveButton* driveButton = nullptr;
  UpDirButton* upDirButton = nullptr;
  RootButton* rootButton = nullptr;
  // The dynamic-search entry, laid over the whole bar while a search runs.
  VornDynaFileSearch* dynaSearch = nullptr;
  // Where the path text is painted; set by layout.
  GRectangle textRect;

  VornFilePanelHeader(VornFilePanelFrame& frame, const GString& constraints);
  virtual ~VornFilePanelHeader() override;

  VornFilePanel& getPanel() const;
  // Repaints the path text, as when the current panel changes.
  void invalidateContent();
  // The background and text colours that apply now.
  GColor getApplicableBackground() const;
  GColor getApplicableText() const;
  // The text as painted before shortening: the info title, or the path
  // without its drive while the drive button shows it.
  GString getDisplayText() const;
  // Whether the dynamic-search entry shows; hiding it hands the focus back
  // to where the main window wants it.
  bool isDynamicSearchActive() const;
  void dismissDynamicSearch();

  virtual int getPreferredHeight() const override;
  virtual void layout() override;

protected:
  virtual bool onBackgroundColorChanged(const GColor& color) override;
  virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onForegroundColorChanged(const GColor& color) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& area) override;

private:
  bool isInsideVfsColors() const;
  GColor& applicableBackground() const;
  GColor& applicableText() const;
};

#endif
