#ifndef VORNCMDLINE_H
#define VORNCMDLINE_H

#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GToolbarButton.h"
#include "vorn/console/VornCmdLineEntry.h"

class VornCmdLine;
class VornConsoleMonitor;

// A button of the command line.
class VornCmdLineButton : public GToolbarButton
{
protected:
  VornCmdLine& cmdLine;

public:
  VornCmdLineButton(VornCmdLine& cmdLine, const GString& name, const GString& constraints, const GString& commandID,
                    const GString& text, const GString& iconID, ICONPOS iconPos);
  virtual ~VornCmdLineButton() override;
};

// The prompt: the current panel's directory followed by ">", as the panel
// header shows it. Pressing it opens the directory history.
class VornCmdLinePrompt : public VornCmdLineButton
{
public:
  VornCmdLinePrompt(VornCmdLine& cmdLine, const GString& constraints);
  virtual ~VornCmdLinePrompt() override;

  void updatePromptText();
  // The text's width, at most two thirds of the bar, plus the icon.
  virtual int getPreferredWidth() const override;
  // The command's key and text, never the directory.
  virtual GString getTooltipText() const override;
};

// The command line below the console monitor: the prompt, the entry and the
// command-history button in one row. Its visibility is the command line's
// shown state.
class VornCmdLine : public GAbstractToolbarWindow
{
private:
  bool constructed = false;
  VornConsoleMonitor* monitor;
  VornCmdLinePrompt* prompt;
  VornCmdLineEntry entry;
  VornCmdLineButton* cmdHistButton;

public:
  VornCmdLine(GWindow& parent, const GString& constraints, VornConsoleMonitor* monitor = nullptr);
  virtual ~VornCmdLine() override;

  VornCmdLineEntry& getEntry() { return entry; }
  const VornCmdLineEntry& getEntry() const { return entry; }
  VornConsoleMonitor* getMonitor() const { return monitor; }
  VornCmdLinePrompt& getPrompt() const { return *prompt; }
  VornCmdLineButton& getCmdHistButton() const { return *cmdHistButton; }

  // The tallest of the prompt, the button and one line of the entry's font.
  virtual int getPreferredHeight() const override;
  virtual void layout() override;
  virtual void setText(const GString& text) override;
  // The panel's directory changed: the prompt follows.
  void currentPathHasChanged();
};

#endif
