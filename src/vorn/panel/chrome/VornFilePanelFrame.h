#ifndef VORNFILEPANELFRAME_H
#define VORNFILEPANELFRAME_H

#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GWindow.h"
#include "vorn/panel/VornFilePanel.h"
#include "vorn/panel/chrome/VornFilePanelColumnsBar.h"
#include "vorn/panel/chrome/VornFilePanelHeader.h"
#include "vorn/panel/chrome/VornFilePanelInfoBar.h"

class VornPanelsParent;
class VornFilePanelFrame;

// The middle of a panel frame: the file panel below its columns bar. The
// column buttons' sort commands end here, so that they sort the panel under
// the bar whichever panel is current.
class VornFilePanelParent : public GWindow
{
private:
  bool built = false;

public:
  // Built before the panel; it reaches the panel only once asked.
  VornFilePanelColumnsBar columnsBar;
  VornFilePanel panel;

  VornFilePanelParent(VornFilePanelFrame& frame, const GString& constraints);
  virtual ~VornFilePanelParent() override;
  // False until the panel exists.
  bool isBuilt() const { return built; }

  void cmdCycleIconTypes(GAbstractCommand* cmd = nullptr);
  void cmdSortByType(GAbstractCommand* cmd = nullptr);
  void cmdSortByDate(GAbstractCommand* cmd = nullptr);
  void cmdSortByExtension(GAbstractCommand* cmd = nullptr);
  void cmdSortByName(GAbstractCommand* cmd = nullptr);
  void cmdSortBySize(GAbstractCommand* cmd = nullptr);
  void cmdSortByTime(GAbstractCommand* cmd = nullptr);

private:
  void sortPanel(VornFilePanelSortOptions::SORT_WHAT what);

  DECLARE_COMMAND_TABLE(VornFilePanelParent);
};

// The frame of one file panel: the header bar above, the panel parent in
// the middle and the info bar below. Its inner edge is the splitter between
// the two panels, its bottom edge the one above the console.
class VornFilePanelFrame : public GWindow
{
public:
  VornPanelsParent& panelsParent;

private:
  // The children ask for the frame's name while they are being built,
  // before the panel exists; until then the frame answers its own.
  bool built = false;

public:
  VornFilePanelHeader header;
  VornFilePanelParent panelParent;
  VornFilePanelInfoBar infoBar;

  VornFilePanelFrame(const GString& name, const GString& constraints, VornPanelsParent& parent);
  virtual ~VornFilePanelFrame() override;

  VornFilePanel& getPanel() { return panelParent.panel; }
  // False while the children are being built and the panel does not exist.
  bool isBuilt() const { return built; }
  // Makes this frame's panel the current one; both headers repaint.
  void activatePanel();
  // Whether this frame holds the program's left panel now.
  bool holdsLeftPanel() const;

  // "Frame1" always names the section of the panel on the left, also after
  // the panels were swapped.
  virtual GString getName() const override;
  virtual int getPreferredWidth() const override;

  // Sets the panels split from a position in the main window; the share is
  // per mille of the main window's width.
  void setPanelsSplit(int pos);
  // Sets the console's height; a console of more than 950 per mille makes
  // the panels full screen instead.
  void setConsoleHeight(int height);
  // Whether a point of the frame lies on a splitter.
  bool isInPanelsSplitter(int x, int y) const;
  bool isInConsoleSplitter(int x, int y) const;

protected:
  virtual bool onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& area) override;

private:
  void trackConsoleSplit();
};

#endif
