#ifndef GKEYBAR_H
#define GKEYBAR_H

#include "quor/gui/GAbstractToolbarWindow.h"
#include "quor/gui/GToolbarButton.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GArray.h"

// The row of function keys F1 to F10 at the bottom of a frame. Each key shows
// and runs the command that the focused window binds to it with the
// modifiers held at the moment.
class GKeyBar : public GAbstractToolbarWindow
{
public:
  // The modifier bits; together they index a key's commands.
  enum Modifier : int { MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4 };
  // The key name suffix of each combination, in the order of the bits.
  static const char* const KeyNameSuffixes[8];

  // One command of a key: the one bound to its key name.
  class Button : public GAbstractCommand
  {
  private:
    GString keyName;
    GKeyBar& keyBar;

  public:
    Button(GKeyBar& keyBar, const GString& keyName);
    virtual ~Button() override;
    const GString& getKeyName() const { return keyName; }
    GKeyBar& getKeyBar() const { return keyBar; }
  };

  class Key : public GToolbarButton
  {
  private:
    GKeyBar& keyBar;
    GArray<Button> buttons;

  public:
    Key(GKeyBar& keyBar, const GString& iconID, const GString& baseKeyName);
    virtual ~Key() override;
    int getButtonCount() const { return buttons.getCount(); }
    Button& getButton(int index) const { return buttons.get(index); }
    // The short text of the key's command that fits the width, in the font
    // of the graphics; empty without command.
    GString getFittedText(GGraphics& g, int width) const;

    virtual void paintButtonBorderImpl(GGraphics& g, const GRectangle& r, bool force) override;
    virtual void paintButtonFaceImpl(GGraphics& g, const GRectangle& r) override;
    virtual GString getCommandID() const override;
    virtual void performAction() override;
  };

private:
  unsigned long long altDownTime = 0;
  GArray<Key> keys;
  int modifiers = 0;
  // Only compared, never used to reach the window, which may be gone.
  const GWindow* boundWindow = nullptr;

  void setModifier(int bit, bool down);

public:
  GKeyBar(const GString& name, const GString& constraints, GWindow& parent);
  virtual ~GKeyBar() override;

  // Shows the commands of the window's accelerator tables (its own, then
  // its parents'); null stands for the bar's parent.
  void updateKeyCommands(GWindow* window);
  void setShiftKeyDown(bool down) { setModifier(MOD_SHIFT, down); }
  void setAltKeyDown(bool down) { setModifier(MOD_ALT, down); }
  void setCtrlKeyDown(bool down) { setModifier(MOD_CTRL, down); }
  int getModifiers() const { return modifiers; }
  // When Alt went down, for the frame's Alt handling; 0 while it is up.
  unsigned long long getAltDownTime() const { return altDownTime; }
  void setAltDownTime(unsigned long long millis) { altDownTime = millis; }
  const GWindow* getBoundWindow() const { return boundWindow; }
  int getKeyCount() const { return keys.getCount(); }
  Key& getKey(int index) const { return keys.get(index); }

  virtual int getPreferredHeight() const override;
  virtual void layout() override;
};

#endif
