#ifndef VORNFILEPANELCOLUMNSBAR_H
#define VORNFILEPANELCOLUMNSBAR_H

#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/GToolbarButton.h"
#include "vorn/panel/VornFilePanelSortOptions.h"

class GColor;
class GGraphics;
class GIcon;
class GRectangle;
class VornFileItem;
class VornFilePanel;
class VornFilePanelParent;

// The six column heads of the full view: icon, name, extension, size, date
// and time. A click sorts the panel by the column, a drag at the edge
// between two heads resizes the column on the left of it, and each head
// keeps its width and visibility in the settings.
class VornFilePanelColumnsBar : public GToolbar
{
public:
  class Button : public GToolbarButton
  {
  public:
    VornFilePanelColumnsBar& columnsBar;
    // 0 is the default width; otherwise never below the minimum once set
    // through setCustomizedWidth.
    int customizedWidth = 0;
    GString shortcutCommandID;
    VornFilePanelSortOptions::SORT_WHAT sortKey;

    Button(VornFilePanelColumnsBar& bar, const GString& commandID, const GString& shortcutID,
           VornFilePanelSortOptions::SORT_WHAT sortKey);
    virtual ~Button() override;

    VornFilePanel& getPanel() const;
    bool isIconColumn() const;
    virtual int calcDefaultWidth() const = 0;
    // Paints this column's cell of the item's row: the full view asks every
    // head in column order, with the row's colours.
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) = 0;
    int getIconWidth() const;
    // The button's text in the panel's font, its icon and a margin.
    virtual int getMinimumWidth() const override;
    virtual int getPreferredWidth() const override;
    // 0 gives the default width; any other is raised to the minimum.
    void setCustomizedWidth(int width, bool update);
    bool isAtLeft(int x, int y) const;
    bool isAtRight(int x, int y) const;
    virtual void setVisible(bool flag = true) override;
    virtual void queryProfile(const GString& section) override;
    virtual void writeProfile(const GString& section, bool force) override;
    virtual bool isMousePosOverridden(int x, int y) override;
    // The sort arrow of the key this column sorts by, or a blank of its size.
    virtual GIcon* getIcon() const override;
    virtual GString getKeyboardShortcutKeyText() const override;
    virtual GString getTooltipText() const override;

    void cmdColumnsbarButtonHide(GAbstractCommand* cmd = nullptr);
    void cmdColumnsbarButtonDefWidth(GAbstractCommand* cmd = nullptr);
    void cmdColumnsbarButtonMinWidth(GAbstractCommand* cmd = nullptr);

  protected:
    virtual bool onButton1Down(int x, int y, const GWindowMessage::InputFlags& flags) override;
    virtual bool onButton2Click(int x, int y, const GWindowMessage::InputFlags& flags) override;
    virtual bool onMouseMove(int x, int y, const GWindowMessage::InputFlags& flags) override;

  private:
    DECLARE_COMMAND_TABLE(Button);
  };

  class ButtonIcon : public Button
  {
  public:
    explicit ButtonIcon(VornFilePanelColumnsBar& bar);
    virtual int calcDefaultWidth() const override;
    virtual int getPreferredWidth() const override;
    virtual GIcon* getIcon() const override { return nullptr; }
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  class ButtonName : public Button
  {
  public:
    explicit ButtonName(VornFilePanelColumnsBar& bar);
    virtual int calcDefaultWidth() const override;
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  class ButtonExt : public Button
  {
  public:
    explicit ButtonExt(VornFilePanelColumnsBar& bar);
    virtual int calcDefaultWidth() const override;
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  // A column whose default width is that of a sample text.
  class ButtonSample : public Button
  {
  private:
    const char* sample;

  public:
    ButtonSample(VornFilePanelColumnsBar& bar, const GString& commandID, const GString& shortcutID,
                 VornFilePanelSortOptions::SORT_WHAT sortKey, const char* sample);
    virtual int calcDefaultWidth() const override;
  };

  class ButtonSize : public ButtonSample
  {
  public:
    explicit ButtonSize(VornFilePanelColumnsBar& bar);
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  class ButtonDate : public ButtonSample
  {
  public:
    explicit ButtonDate(VornFilePanelColumnsBar& bar);
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  class ButtonTime : public ButtonSample
  {
  public:
    explicit ButtonTime(VornFilePanelColumnsBar& bar);
    virtual void drawCell(GGraphics& g, VornFilePanel& panel, VornFileItem& item, const GRectangle& cell,
                          const GColor& background, const GColor& text, bool isCurrent) override;
  };

  VornFilePanelParent& panelParent;
  ButtonIcon iconButton;
  ButtonName nameButton;
  ButtonExt extButton;
  ButtonSize sizeButton;
  ButtonDate dateButton;
  ButtonTime timeButton;
  GIcon* sortAscendingIcon;
  GIcon* sortDescendingIcon;
  GIcon* sortDummyIcon;

  VornFilePanelColumnsBar(VornFilePanelParent& parent, const GString& constraints);
  virtual ~VornFilePanelColumnsBar() override;

  VornFilePanel& getPanel() const;
  int getColumnsCount() const { return 6; }
  // Throws GArrayIndexOutOfBoundsException outside 0 to 5.
  Button& getColumnButton(int index);
  // Lays the heads out, repaints the panel parent and rebuilds the panel's
  // row, keeping its horizontal scroll where the new row allows.
  void updateTheColumnsbar();
  // Moves every head by dx and repaints it at once.
  void moveButtonsHor(int dx);

  virtual int getPreferredHeight() const override;
  virtual void layout() override;
  virtual void queryProfile(const GString& section) override;

  void cmdColumnsbarButtonShowAll(GAbstractCommand* cmd = nullptr);
  void cmdColumnsbarButtonDefWidthAll(GAbstractCommand* cmd = nullptr);
  void cmdColumnsbarButtonMinWidthAll(GAbstractCommand* cmd = nullptr);

protected:
  virtual bool onButton2Click(int x, int y, const GWindowMessage::InputFlags& flags) override;

private:
  bool popupMade = false;
  DECLARE_COMMAND_TABLE(VornFilePanelColumnsBar);
};

#endif
