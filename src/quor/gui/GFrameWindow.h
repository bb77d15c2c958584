#ifndef GFRAMEWINDOW_H
#define GFRAMEWINDOW_H

#include "quor/gui/GWindow.h"
#include "quor/util/GStack.h"

class GKeyBar;
class GMenu;
class GStatusbar;
class GToolbar;

// A top-level window: one system frame with title bar, system menu, sizing
// border, minimize and maximize buttons, task-list entry and program icon.
// The menu bar lives in the system frame; the tool bar, key bar and status
// bar are children of this window, whose layout gives the rest to one client
// window. Position, size and state are kept under the profile key "Pos".
//
// Built the normal way, this object is the frame's client window and
// FrameWin wraps the system frame; built the dialog way (dialog frames), this
// object is the system frame itself and there is no FrameWin.
//
// Contents (GFrameWindow.cpp): construction and destruction, forwarding to
// the system frame, layout, activation. GFrameWindow-bars.cpp: the bars,
// the menu bar and the status texts. GFrameWindow-profile.cpp: the "Pos"
// entry. GFrameWindow-keys.cpp: the Alt tap and modifier display, menu
// hints and commands.
class GFrameWindow : public GWindow
{
public:
  // The system frame of a frame built the normal way.
  class FrameWin : public GWindow
  {
  private:
    GFrameWindow& frameWindow;

  public:
    FrameWin(GFrameWindow& frameWindow, HWND hwndFrame);
    // Leaves the system frame alone: the frame window destroys it.
    virtual ~FrameWin() override;
    GFrameWindow& getFrameWindowObject() const { return frameWindow; }
    virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;
  };

  // The frame states of the "Pos" entry.
  static constexpr BYTE StateMinimized = 0;
  static constexpr BYTE StateNormal = 1;
  static constexpr BYTE StateMaximized = 2;
  // Alt held longer than this does not open the menu bar on its release.
  static constexpr unsigned long long AltTapMillis = 200;

private:
  FrameWin* frameWin = nullptr;
  GWindow* titleBar = nullptr;
  HWND hwndTitleBar = NULLHANDLE;
  HWND hwndFrame = NULLHANDLE;
  GRectangle clientRect;
  GStack<GString> statusTextStack;
  GWindow* autoLayoutClientWin = nullptr;
  GMenu* menubar = nullptr;
  GToolbar* toolbar = nullptr;
  GKeyBar* keybar = nullptr;
  GStatusbar* statusbar = nullptr;
  bool autoStoreWindowPos = true;
  bool keepTitleBarHilite = false;
  bool isDialog;

public:
  // The owner is not used: every frame is a top-level window with the
  // desktop as parent and owner.
  GFrameWindow(const GString& name, const GString& titleText, GWindow* owner = nullptr, ULONG winStyle = 0,
               int options = 0, bool isDialog = false);
  virtual ~GFrameWindow() override;

  // --- 1. The system frame -----------------------------------------------------------
  // The wrapper of the system frame, or this window when built the dialog way.
  GWindow& getFrameWindow();
  HWND getFrameHandle() const { return hwndFrame; }
  GWindow* getTitlebar() const { return titleBar; }
  bool isDialogFrame() const { return isDialog; }
  const GRectangle& getClientRect() const { return clientRect; }

  virtual GPoint getWindowPos() const override;
  virtual bool isActive() const override;
  virtual bool isMaximized() const override;
  virtual bool isMinimized() const override;
  virtual bool isVisible() const override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setMaximized(bool flag) override;
  virtual void setMinimized(bool flag) override;
  virtual void setVisible(bool flag = true) override;
  virtual void setWindowBounds(int x, int y, int width, int height) override;
  virtual void setWindowPos(int x, int y) override;
  virtual void setWindowSize(int width, int height) override;
  // The title bar's text.
  virtual void setText(const GString& text) override;
  virtual GString getText() const override;
  virtual int getTextLength() const override { return getText().length(); }

  // --- 2. Layout and bars ------------------------------------------------------------
  // From top to bottom: tool bar, client, key bar, status bar.
  virtual void layout() override;
  // The window that the layout sizes to what the bars leave; not owned.
  void setAutoLayoutClientWin(GWindow* win);
  GWindow* getAutoLayoutClientWin() const { return autoLayoutClientWin; }
  GMenu* getMenubar() const { return menubar; }
  GToolbar* getToolbar() const { return toolbar; }
  GKeyBar* getKeybar() const { return keybar; }
  GStatusbar* getStatusbar() const { return statusbar; }
  // Builds the tool bar from its resource, once.
  void setToolbar(const GString& toolbarID, const GString& name);
  void setKeybarVisible(bool visible);
  void setStatusbarVisible(bool visible);
  void setToolbarVisible(bool visible);
  bool isKeybarVisible() const;
  bool isStatusbarVisible() const;
  bool isToolbarVisible() const;
  int getKeybarHeight() const;

  // --- 3. Menu bar -------------------------------------------------------------------
  // An ID without a menu resource leaves the current menu bar.
  void setMenubar(const GString& menuID, bool useFancyMenus, bool autoMnemonics);
  void removeMenubar();
  // Opens the menu bar at the item of the command.
  void startMenubarMode(const GString& commandID);

  // --- 4. Status bar texts -----------------------------------------------------------
  void setStatusbarText(const GString& text);
  void setStatusbarHint(const GString& text);
  // Saves the current main text and shows the given one; popStatusbarText
  // shows the saved text again (an empty text when none is saved).
  void pushStatusbarText(const GString& text);
  void popStatusbarText();

  // --- 5. Profile --------------------------------------------------------------------
  void setAutoStoreWindowPos(bool flag) { autoStoreWindowPos = flag; }
  bool isAutoStoreWindowPos() const { return autoStoreWindowPos; }
  virtual void writeProfile(const GString& section, bool force) override;
  virtual void queryProfile(const GString& section) override;
  // Applies the "x y width height state" value; a short or malformed one
  // only shows the frame. noMinimize brings a minimized frame back normal.
  void restoreWindowPos(const GString& section, const GString& key, bool noMinimize);
  void storeWindowPos(const char* section, const char* key);
  // Position and size are those of the normal state for a minimized or
  // maximized frame, in desktop coordinates.
  void queryFramePosAndState(GPoint& position, GDimension& size, BYTE& state) const;
  void setFramePosAndState(const GPoint& position, const GDimension& size, BYTE state);
  BYTE getFrameState() const;

  // --- 6. Activation -----------------------------------------------------------------
  // While set, the title bar stays highlighted and the frame keeps its
  // active look when another window is activated.
  void setKeepTitleBarHilite(bool flag);
  bool isKeepTitleBarHilite() const { return keepTitleBarHilite; }

  // --- 7. Hooks ----------------------------------------------------------------------
  // Puts the keyboard focus on the right child; empty here.
  virtual void ensureFocusOK() {}
  // Refreshes the enable and toggle states of the frame's commands; empty
  // here, called when a menu opens.
  virtual void updateCommandStates() {}

  // --- 8. Keys, menus, commands and hints --------------------------------------------
  virtual bool onKey(const GKeyMessage& key) override;
  virtual bool onCommand(int id) override;
  virtual void setCommandEnableState(const char* commandID, bool enable) override;
  virtual void setCommandToggleState(const char* commandID, bool on) override;
  virtual void updateHintString(const GString& commandID) override;
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;

protected:
  virtual bool onDeactivate() override;
  virtual bool onInitMenu() override;
  virtual bool onMenuSelect(int id) override;
  virtual void updateKeybarCommands(GWindow& focused) override;
  virtual HWND getAcceleratorFramePart() const override { return hwndFrame; }

private:
  // The system frame's handle for the geometry calls.
  HWND frameHandle() const { return hwndFrame; }
  GWindow* toolbarWindow() const;
  void destroyBars();
  GWindow* keybarWindow() const;
  GWindow* statusbarWindow() const;
  // Clears the key bar's Shift, Alt and Ctrl display.
  void clearKeybarModifiers();
  static PDLGTEMPLATE DialogTemplate(HPS hps);
  static MRESULT DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
};

#endif
