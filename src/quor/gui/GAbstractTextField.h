#ifndef GABSTRACTTEXTFIELD_H
#define GABSTRACTTEXTFIELD_H

#include "quor/gui/GWindow.h"

// The base of the text controls: a library window whose system control child
// (the peer) does the editing. The field forwards text, colours, font, focus,
// enable state and the oily flag to the peer, and keeps a colour pair for
// each enable state so that a disabled field looks disabled.
class GAbstractTextField : public GWindow
{
public:
  static const GString PrfItemName_BckColorEnabled;
  static const GString PrfItemName_FrgColorEnabled;
  static const GString PrfItemName_BckColorDisabled;
  static const GString PrfItemName_FrgColorDisabled;

private:
  GColor enabledBackground;
  GColor disabledBackground;
  GColor enabledForeground;
  GColor disabledForeground;

public:
  GAbstractTextField(GWindow& parent, const GString& name, const GString& constraints, ULONG winStyle, int options);
  virtual ~GAbstractTextField() override;

  // The value of a text field is its text.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  // The peer's window text.
  virtual GString getText() const override;
  virtual int getTextLength() const override = 0;
  virtual void grabFocus(bool force = false) override;
  virtual void queryProfile(const GString& section) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual void setText(const GString& text) override = 0;
  virtual void writeProfile(const GString& section, bool force) override;
  virtual bool isEmpty() const override;

  virtual void appendText(const GString& text) = 0;
  virtual void copy() = 0;
  virtual void cut() = 0;
  // The offset just behind the selection.
  virtual int getSelectionEnd() const = 0;
  virtual int getSelectionStart() const = 0;
  virtual void paste() = 0;
  virtual GWindow& getPeer() const = 0;
  virtual void setMaxTextLength(int length) = 0;
  virtual void setSelection(int start, int end) = 0;

  void selectAll();
  // The system control moves the caret, as if the user pressed Home, End or
  // Ctrl+Right.
  void moveCaretHome();
  void moveCaretEnd();
  void moveCaretWordRight();

  const GColor& getEnabledBackground() const { return enabledBackground; }
  const GColor& getDisabledBackground() const { return disabledBackground; }
  const GColor& getEnabledForeground() const { return enabledForeground; }
  const GColor& getDisabledForeground() const { return disabledForeground; }

protected:
  virtual bool onBackgroundColorChanged(const GColor& color) override;
  virtual bool onFontNameSizeChanged(const GString& font) override;
  virtual bool onForegroundColorChanged(const GColor& color) override;

private:
  void sendKeyToPeer(int virtualKey, int scanCode, bool ctrl);
};

#endif
