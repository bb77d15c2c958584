#ifndef GMULTILINEEDITOR_H
#define GMULTILINEEDITOR_H

#include "quor/gui/GAbstractTextField.h"

// The multi-line text field over the system multi-line edit control. Offsets
// count characters from 0; lines count from 0.
class GMultiLineEditor : public GAbstractTextField
{
public:
  class Peer : public GWindow
  {
  public:
    GMultiLineEditor& owner;
    explicit Peer(GMultiLineEditor& owner);
    virtual ~Peer() override;
    // Creates the system multi-line edit control.
    void create(ULONG winStyle);

  protected:
    // The focus is the peer's; the owner hears of it too, as its keys.
    virtual void onFocusKill() override;
    virtual void onFocusSet() override;
    virtual bool onKeyDown(const GKeyMessage& key) override;
  };

private:
  Peer peer;
  bool tabMovesFocus;
  // No scroll bars, and in a dialog Up, Down, Enter and Tab go to the dialog.
  bool compact;

public:
  // A text limit of 0 or less leaves the text unlimited.
  GMultiLineEditor(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
                   int winOptions = 0, int textLimit = 0, bool wordWrap = false, bool border = true,
                   bool readOnly = false, bool tabMovesFocus = false, bool compact = false);
  virtual ~GMultiLineEditor() override;

  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual int getTextLength() const override;
  // Replaces the whole text and shows its first character.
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

  // Replaces the selection, or goes in at the caret.
  void insertText(const GString& text);
  int getCursorPos() const;
  int getCursorLine() const;
  int getCursorColumn() const;
  // The text of the line as the system control exports it; "" for an empty
  // or unknown line.
  GString getLineText(int index) const;
  bool isCompact() const { return compact; }
  bool isTabMovesFocus() const { return tabMovesFocus; }

protected:
  virtual bool onControl(int ctrlID, int notifyID, MPARAM param) override;
};

#endif
