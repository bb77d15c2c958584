#ifndef GTOGGLEBUTTON_H
#define GTOGGLEBUTTON_H

#include "quor/gui/GWindow.h"

// A check box over the system's automatic check box: two states, or three
// with the indeterminate one. The system changes the state on a click; the
// library reports it.
class GToggleButton : public GWindow
{
public:
  enum State : int { CLEARED = 0, SET = 1, INDETERMINATE = 2 };

  class Peer : public GWindow
  {
  public:
    Peer(GToggleButton& owner, bool threeState, bool noCursorSelect);
    virtual ~Peer() override;
  };

private:
  bool threeState;
  bool hotKey;
  Peer peer;

public:
  GToggleButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle = WS_VISIBLE,
                int options = 0, bool threeState = false, bool noCursorSelect = false, bool hotKey = true);
  virtual ~GToggleButton() override;

  Peer& getPeer() { return peer; }
  bool isThreeState() const { return threeState; }
  // The system check box's state: 0, 1 or 2.
  int getToggleState() const;
  // 0 and 1, and 2 on a three-state button; an accepted state that differs
  // from the current one is set and reported to the value listeners. Any
  // other state is logged and changes nothing.
  void setToggleState(int state);

  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual void setText(const GString& text) override;
  virtual void hotKeyAction() override;
  virtual bool isEmpty() const override { return false; }

protected:
  virtual bool onControl(int id, int notifyCode, MPARAM data) override;

private:
  // The indeterminate state with one GM_CTRLCHANGED after it was set.
  void setIndeterminate();
};

#endif
