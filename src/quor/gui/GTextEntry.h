#ifndef GTEXTENTRY_H
#define GTEXTENTRY_H

#include "quor/gui/GAbstractTextField.h"

// The single-line text field over the system entry field.
class GTextEntry : public GAbstractTextField
{
public:
  // The horizontal text adjustment of text entries and spinners.
  enum ADJUST { LEFT = 0, RIGHT = 1, CENTER = 2 };

  class Peer : public GWindow
  {
  public:
    GTextEntry& owner;
    explicit Peer(GTextEntry& owner);
    virtual ~Peer() override;
    // Creates the system entry field.
    void create(ULONG winStyle);

  protected:
    virtual void onFocusSet() override;
    virtual void onFocusKill() override;
    virtual bool onKeyDown(const GKeyMessage& key) override;
  };

private:
  Peer peer;
  const bool password;

public:
  // A maximum text length of 0 or less is the system's limit of 32000.
  GTextEntry(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
             int winOptions = 0, int maxTextLength = 0, ADJUST adjust = LEFT, bool border = true,
             bool isPassword = false, bool readOnly = false);
  virtual ~GTextEntry() override;

  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual int getTextLength() const override;
  virtual void setText(const GString& text) override;

  virtual void appendText(const GString& text) override;
  virtual void copy() override;
  virtual void cut() override;
  virtual int getSelectionEnd() const override;
  virtual int getSelectionStart() const override;
  virtual void paste() override;
  virtual GWindow& getPeer() const override;
  virtual void setMaxTextLength(int length) override;
  virtual void setSelection(int start, int end) override;
  void setReadOnly(bool flag);
  // A password entry's value stays out of traces and generic displays.
  virtual bool isValueHidden() const override { return password; }

protected:
  virtual bool onControl(int ctrlID, int notifyID, MPARAM param) override;
};

#endif
