#ifndef GRADIOBUTTON_H
#define GRADIOBUTTON_H

#include "quor/gui/GWindow.h"

// A radio button over the system's plain radio button, which the library
// checks itself. Its group is the run of radio buttons next to it in its
// dialog's component order; checking one unchecks the others, and only the
// one that became checked reports the change.
class GRadioButton : public GWindow
{
public:
  class Peer : public GWindow
  {
  public:
    Peer(GRadioButton& owner, bool noCursorSelect);
    virtual ~Peer() override;
  };

private:
  bool hotKey;
  Peer peer;

public:
  GRadioButton(const GString& name, const GString& constraints, GWindow* parent, ULONG winStyle = WS_VISIBLE,
               int options = 0, bool noCursorSelect = false, bool hotKey = true);
  virtual ~GRadioButton() override;

  Peer& getPeer() { return peer; }
  bool isChecked() const;
  // Checks or unchecks; a button that becomes checked unchecks the rest of
  // its group unless withoutGroup. A button already in that state is left
  // alone and reports nothing.
  void setChecked(bool checked, bool withoutGroup = false);

  // "1", "true", "yes" and "on" (any case) check; any other text unchecks.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual void setText(const GString& text) override;
  virtual bool onKeyDown(const GKeyMessage& key) override;
  virtual void hotKeyAction() override;
  virtual bool isEmpty() const override { return false; }
  // Only a checked button reports.
  virtual void sendCtrlChanged() override;

protected:
  virtual bool onControl(int id, int notifyCode, MPARAM data) override;

private:
  void uncheckRestOfGroup();
};

#endif
