#ifndef GTOOLBARBUTTON_H
#define GTOOLBARBUTTON_H

#include "quor/gui/GToolbarElement.h"
#include "quor/resource/GAbstractCommand.h"

class GIcon;

// The push button of every tool-bar-like window: an icon, a label or both,
// a flat or raised border of its own, a tooltip with the command's text and
// key, the command's hint in the status bar while the mouse is over it, and
// its command posted when it is clicked. A click counts only when the press
// and the release both happen on the same enabled button.
class GToolbarButton : public GToolbarElement
{
public:
  // Where the icon stands beside the label. Without an icon every position
  // shows the label alone; IP_CENTER with an icon shows the icon alone.
  enum ICONPOS : unsigned char { IP_CENTER = 0, IP_BOTTOM = 1, IP_TOP = 2, IP_LEFT = 3, IP_RIGHT = 4 };

  class Command : public GAbstractCommand
  {
  public:
    Command(const GString& id, const GString& userData) : GAbstractCommand(id, userData) {}
    virtual ~Command() override;
  };

private:
  ICONPOS iconPos;
  // Drawn sunken: the mouse button is held down over the button.
  bool pressed = false;
  // The mouse button went down on this button and is not released yet.
  bool mouseDown = false;
  // Repeated reports of one position are ignored.
  GPoint lastMousePos = GPoint(-1, -1);
  Command command;
  GString iconID;
  GAbstractToolbarWindow& bar;

public:
  // The label is the text resolved as a text key.
  GToolbarButton(const GString& name, const GString& constraints, GAbstractToolbarWindow& bar, const GString& commandID,
                 const GString& text, const GString& iconID, const GString& userData, ICONPOS iconPos = IP_CENTER,
                 long winStyle = WS_VISIBLE);
  virtual ~GToolbarButton() override;

  GAbstractToolbarWindow& getToolbar() const { return bar; }
  Command& getCommand() { return command; }
  const GString& getIconID() const { return iconID; }
  ICONPOS getIconPos() const { return iconPos; }
  bool isMouseDown() const { return mouseDown; }
  bool isPressed() const { return pressed; }

  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;

  // Paints now, on a graphics of its own.
  void paintButton(bool inclFace);
  void paintButton(GGraphics& g, bool inclFace);
  void paintButtonBorder(const GRectangle& r, bool force);
  void paintButtonBorder(GGraphics& g, const GRectangle& r, bool force);
  // The border shows while the buttons are raised, while this one is
  // pressed, or when forced (the button under the mouse).
  bool needToPaintBorder(bool force) const;

  // The key text of the accelerator bound to the command, followed by ": ",
  // or empty.
  GString getKeyboardShortcutKeyTextForID(const GString& commandID) const;

  // Shows the shared tooltip for this button, below or above its bar.
  void showTooltip(bool below);
  // Shows the tooltip again for the button that owns it, and its hint, when
  // the texts may have changed (the key bar's keys follow Alt, Ctrl, Shift).
  static void UpdateActiveTooltip();

  // Ends the hover capture; false, and nothing done, while the mouse button
  // is held down.
  bool dismissMouseCapture();

  virtual void onButtonHook(int, int) {}
  virtual void paintButtonImpl(GGraphics& g, bool inclFace);
  virtual void paintButtonBorderImpl(GGraphics& g, const GRectangle& r, bool force);
  virtual void paintButtonFaceImpl(GGraphics& g, const GRectangle& r);
  virtual void fitTextToWidth(GGraphics& g, GString& text, int width);
  virtual bool isMousePosOverridden(int, int) { return false; }
  virtual GString getCommandID() const { return command.getIDString(); }
  // Null when the button has no icon.
  virtual GIcon* getIcon() const;
  virtual GString getKeyboardShortcutKeyText() const { return getKeyboardShortcutKeyTextForID(getCommandID()); }
  // The key text and the label, or the command's own text when the button
  // has no label; empty without label and command.
  virtual GString getTooltipText() const;
  // Posts the command to the button itself, so that it travels up the
  // button's window chain.
  virtual void performAction();

protected:
  virtual bool onButton1DblClk(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onButton1Up(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags) override;
  virtual bool onPaint(GGraphics& g, const GRectangle& area) override;
  virtual bool onPaintBackground(GGraphics& g, const GRectangle& area) override;

  void initMouseCapture(bool showTooltip, bool mouseIsDown);
  void handleMouseMove(int x, int y);

private:
  bool holdsMouse() const;
  bool isInside(int x, int y) const;
  void updateBarHint(const GString& hint);
};

#endif
