#ifndef GPUSHBUTTON_H
#define GPUSHBUTTON_H

#include "quor/gui/GWindow.h"
#include "quor/resource/GAbstractCommand.h"

// A command button. The system's user-drawn button (the peer) tracks the
// mouse and asks its owner to paint; this window paints all of it: the
// bevel, the bold outline of the button that Enter would press, an icon
// beside, above, below or instead of the text, the hot-key underline, and
// the focus frame as the system cursor. Pressing it issues the command whose
// ID is the button's name.
class GPushButton : public GWindow
{
public:
  // Where the icon stands: 0 instead of the text, 1 below it, 2 above it,
  // 3 left of it, 4 right of it.
  enum IconPos : unsigned char { IP_CENTER = 0, IP_BOTTOM = 1, IP_TOP = 2, IP_LEFT = 3, IP_RIGHT = 4 };

  // The system button: it forwards its focus changes so that the bold
  // outline follows the focus.
  class Peer : public GWindow
  {
  private:
    GPushButton& button;

  public:
    explicit Peer(GPushButton& owner);
    virtual ~Peer() override;
    virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;
    GPushButton& getButton() const { return button; }

  protected:
    virtual void onFocusChanged(bool gained) override;
    friend class GPushButton;
  };

  // The command that doClick posts: the button's name and no user data.
  class Command : public GAbstractCommand
  {
  public:
    explicit Command(const GString& id);
    virtual ~Command() override;
  };

private:
  GString iconName;
  unsigned char iconPos;
  bool isDefault;
  int mnemonicIndex = -1;
  bool hotKey;
  bool noFocusPaint;
  bool noBoldBorder;
  // Cleared when the peer starts to go: its system window, destroyed last,
  // still sends focus changes to this window.
  bool peerAlive = true;
  Peer peer;
  Command command;

public:
  GPushButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle = WS_VISIBLE,
              int options = 0, const GString& iconName = GString::Empty, bool isDefault = false,
              bool noFocusPaint = false, IconPos iconPos = IP_LEFT, bool noBoldBorder = false, bool hotKey = true);
  virtual ~GPushButton() override;

  Peer& getPeer() { return peer; }
  const GString& getIconName() const { return iconName; }
  int getIconPos() const { return iconPos; }
  bool isDefaultButton() const { return isDefault; }
  bool isNoFocusPaint() const { return noFocusPaint; }
  int getMnemonicIndex() const { return mnemonicIndex; }
  // Repaints, so that the bold outline follows.
  void setDefault(bool flag);

  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual void setText(const GString& text) override;
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;
  virtual bool onCommand(int id) override;
  virtual bool onKeyDown(const GKeyMessage& key) override;
  // Takes the focus, then clicks.
  virtual void hotKeyAction() override;
  // Posts the button's command to itself, unless the button is disabled or
  // has no name.
  virtual void doClick();

  // Paints the whole button into g, which draws on the peer.
  void paintButton(GGraphics& g, bool pressed);
  // Bold: the focused button, else the default one while the focus is on no
  // other push button.
  bool isBold() const;

protected:
  virtual bool onControl(int id, int notifyCode, MPARAM data) override;

private:
  void createFocusFrame();
};

#endif
