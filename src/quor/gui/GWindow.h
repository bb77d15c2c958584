#ifndef GWINDOW_H
#define GWINDOW_H

#include "os2.h"
#include "quor/gui/GChangeableValueContainer.h"
#include "quor/gui/GColor.h"
#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GDimension.h"
#include "quor/gui/GInsets.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/GPoint.h"
#include "quor/gui/GRectangle.h"
#include "quor/gui/GSystemYConverter.h"
#include "quor/gui/GWindowClass.h"
#include "quor/gui/event/GWindowMessage.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"
#include "quor/util/GKeyBag.h"

class GAbstractCommand;
class GAccelItem;
class GAccelResource;
class GBorder;
class GLayoutManager;
class GMenu;
class GMenuResource;
class GCommandMap;
class GDialogMessage;
class GDialogPanel;
class GGraphics;
class GKeyMessage;
class GMouseEvent;
class GMouseListener;
class GResourceTable;
class GUserMessage;

// The answer of onDragOver: whether a drop is possible (DOR_*) and with
// which operation (DO_*). It enters as "never" and "unknown".
struct DRAGOVERANSWER {
  unsigned char reply = DOR_NEVERDROP;
  unsigned short operation = DO_UNKNOWN;
};

// The base class of every window: one library object per system window. The
// shared window procedure hands each message of the system window to
// handleWindowMessage, which calls one virtual handler; a handler answers
// "handled", and an unhandled message goes to the default procedure.
//
// Index:
//   1. Messages and options
//   2. The dispatch record and timers
//   3. Members
//   4. Construction and life cycle
//   5. Colours and font
//   6. Focus
//   7. Font choice
//   8. Text, string measures, profile and attributes
//   9. Geometry and layout
//   10. The tree, names and owned windows
//   11. Messages out
//   12. Dispatch and the handlers
//   13. Mouse
//   14. Timers and caret
//   15. Keys and accelerators
//   16. Commands
//   17. The popup menu
//   18. Dialog components (GWindow-dialog.cpp)
//   19. The error check and debug texts
class GWindow : public GObject, public GChangeableValueContainer, public GSystemYConverter
{
public:
  // --- 1. Messages and options -------------------------------------------------------
  static constexpr ULONG GM_ABSTRACTCOMMAND = 0x1000;
  static constexpr ULONG GM_PRESPARAMCHANGED = 0x1001;
  static constexpr ULONG GM_USERMESSAGE = 0x1002;
  static constexpr ULONG GM_USERMESSAGE_FROM_THREAD = 0x1003;
  static constexpr ULONG GM_ASYNC_PAINT = 0x1004;
  static constexpr ULONG GM_CREATE_CARET = 0x1005;
  static constexpr ULONG GM_REQUEST_FOCUS = 0x1006;

  // Parameter 2 of GM_ABSTRACTCOMMAND when the message owns a copy of the
  // command (postCommand); 0 when the poster keeps the command alive.
  static constexpr MPARAM CommandCopyOwned = 1;

  enum Options : int {
    OPT_DEFAULT_PAINT = 0x0001,
    OPT_PROFILE_1 = 0x0002,
    OPT_PROFILE_2 = 0x0004,
    OPT_INITIAL_FONT = 0x0008,
    OPT_FILL_BACKGROUND = 0x0010,
    OPT_NO_SYSTEM_WINDOW = 0x0020,
    OPT_NATIVE_Y = 0x0040,
    OPT_KEEP_KEYS = 0x0080,
    OPT_NOT_STATIC = 0x0100,
    OPT_EMPTY_CTRLCHANGED = 0x0200,
    OPT_NO_CTRLCHANGED = 0x0400,
    OPT_PAINT_TEXT = 0x0800
  };

  // The profile key of the font and the reserved name of a window without
  // parent and name.
  static const GString PrfItemName_Font;
  static const GString DesktopWindowName;
  static const GString PrfItemName_FrgColor;
  static const GString PrfItemName_BckColor;
  static const GString DefaultFont;
  static const GString FontCourier;
  static const GString DefaultToolbarFont;
  static const GString SampleTextForAverageCharWidth;

  // --- 2. The dispatch record and timers ---------------------------------------------
  // The record in window word 0 that leads the shared window procedure from
  // a system window to its library window.
  class WinEntry : public GObject
  {
  public:
    USHORT size = 20;
    GWindow* window;
    explicit WinEntry(GWindow* window) : window(window) {}
    virtual ~WinEntry() override;
    // Calls the window's handleWindowMessage and reports whatever escapes it.
    MRESULT dispatchMessage(GWindowMessage& msg);
  };

  class TimerData : public GObject
  {
  public:
    GString name;
    int timerID;
    int timeout;
    GObject* userData;
    bool autoDeleteUserData;
    TimerData(const GString& name, int timerID, int timeout, GObject* userData, bool autoDelete)
        : name(name), timerID(timerID), timeout(timeout), userData(userData), autoDeleteUserData(autoDelete)
    {}
    virtual ~TimerData() override;
  };

  // The highest timer ID a window hands out.
  static constexpr int MaxTimers = 1000;

private:
  // --- 3. Members --------------------------------------------------------------------
  GString name;
  GString fullName;
  int childNameCounter = 0;
  GResourceTable* resourceTable = nullptr;
  GObject* userData = nullptr;
  bool autoDeleteUserData = false;
  GArray<GMouseListener>* mouseListeners = nullptr;
  PFNWP defaultMsgProc = nullptr;
  const GWindowClass* windowClass;
  WinEntry* winEntry = nullptr;
  HWND hwnd = NULLHANDLE;
  GWindow* parent = nullptr;
  GWindow* owner = nullptr;
  GArray<GWindow> ownedModalWindows;
  bool autoDeleteParent = false;
  bool autoDeleteOwner = false;
  GKeyBag<GWindow> childrenByName;
  GArray<GWindow> children;
  GKeyBag<TimerData>* timers = nullptr;
  bool caretOn = false;
  int caretX = 0;
  int caretY = 0;
  int caretWidth = 0;
  int caretHeight = 0;
  bool nativeY = true;
  bool mouseCaptured = false;
  GCommandMap* menuCommandMap = nullptr;
  GMenu* popupMenu = nullptr;
  GAccelResource* accelTable = nullptr;
  bool createdByLibrary = false;
  GString layoutConstraints;
  bool focusable = false;
  bool active = false;
  bool layoutPending = false;
  GColor backgroundColor;
  GColor foregroundColor;
  GString fontNameSize;
  int options = 0;
  bool isStatic_ = true;
  // Three paint handlers that threw in a row end the painting of the window
  // until its next size change, so that a faulty handler cannot flood the
  // screen with error boxes.
  int paintFailures = 0;
  // Geometry and layout.
  GInsets insets;
  GDimension* preferredSize = nullptr;
  GDimension* minimumSize = nullptr;
  GDimension* maximumSize = nullptr;
  GLayoutManager* layoutManager = nullptr;
  bool autoDeleteLayoutManager = false;
  GBorder* border = nullptr;
  bool autoDeleteBorder = false;
  // Text and attributes.
  GString text;
  bool oily = false;
  unsigned char leaderStyle = 0;
  // The dialog-component state (GWindow-dialog.cpp).
  mutable int componentIndex = 0;
  int ctrlChangedFilter = 0;
  bool noInitCtrlChanged = false;
  char hotKeyChar = 0;
  bool initialized = false;
  GDialogMessageHandler* dialogMessageHandler = nullptr;
  bool executingPreparation = false;
  bool executed = false;
  bool dismissing = false;
  GWindow* lastFocusedComponent = nullptr;

  void setUpMembers();
  void releaseSystemWindow();

public:
  // --- 4. Construction and life cycle ------------------------------------------------
  // The main constructor. The undefined colour and an empty font make the
  // window inherit them from its parent, else take the system's.
  GWindow(const GString& name, const GString& constraints, GWindow* parent, GWindow* owner = nullptr,
          const GWindowClass& windowClass = GWindowClass::GENERIC, ULONG winStyle = WS_VISIBLE, int options = 0,
          const GColor& background = GColor::UNDEFINED, const GColor& foreground = GColor::UNDEFINED,
          const GString& font = GString::Empty);
  // For subclasses that finish their own members first and call init.
  GWindow(const GWindowClass& windowClass, const GString& constraints, bool nativeY);
  // Wraps a system window that exists (the parts of frame windows).
  GWindow(const GString& name, HWND hwnd, int options);
  virtual ~GWindow() override;
  GWindow(const GWindow&) = delete;
  GWindow& operator=(const GWindow&) = delete;

protected:
  void init(const GString& name, GWindow* parent, GWindow* owner, ULONG winStyle, int options, const GColor& background,
            const GColor& foreground, const GString& font);
  void setName(const GString& name);
  void setHWND(HWND hwnd) { this->hwnd = hwnd; }
  // Makes a system window that a subclass created itself (with
  // OPT_NO_SYSTEM_WINDOW) this window's: the handle, the subclass and the
  // dispatch record in window word 0.
  void adoptSystemWindow(HWND hwnd);
  void setOption(int option, bool on) { options = on ? (options | option) : (options & ~option); }

  // The system frame part whose accelerator table the keys that no window
  // took are offered to; frame windows answer theirs.
  virtual HWND getAcceleratorFramePart() const { return NULLHANDLE; }

public:
  void createTheWindow(GWindow* parent, GWindow* owner, ULONG winStyle);
  MRESULT callDefaultMsgProc(const GWindowMessage& msg);
  static PFNWP SubclassWindow(HWND hwnd, PFNWP proc);
  void setDefaultMsgProc(PFNWP proc) { defaultMsgProc = proc; }
  PFNWP getDefaultMsgProc() const { return defaultMsgProc; }

  HWND getHWND() const { return hwnd; }
  WinEntry* getWinEntry() const { return winEntry; }
  const GWindowClass& getWindowClass() const { return *windowClass; }
  GString getWindowClassName() const { return windowClass->getName(); }
  virtual bool isAlive() const { return hwnd != NULLHANDLE; }
  virtual bool isNativeYCoordinates() const override { return nativeY; }
  void setNativeYCoordinates(bool flag);
  // The system's bottom-up y and the window's top-down y, both ways.
  virtual int convertY(int y) const override;
  int getOptions() const { return options; }
  bool hasOption(int option) const { return (options & option) != 0; }

  GWindow* getOwnerWindow() const { return owner; }
  void setOwnerWindow(GWindow* owner, bool autoDelete = false);
  virtual GString getName() const { return name; }
  const GString& getLayoutConstraints() const { return layoutConstraints; }
  bool isFocusable() const { return focusable; }
  void setFocusable(bool flag) { focusable = flag; }
  bool isCaretOn() const { return caretOn; }
  bool isStatic() const { return isStatic_; }
  // Visible, and its top-level window is the active one.
  virtual bool isActive() const;
  // The child of that name; throws GNoSuchComponentException.
  virtual GWindow& getComponentByID(const GString& id);
  virtual bool isEmpty() const { return true; }

  // The anchor block of the window system calls.
  static HAB GetHAB();
  // True while the window system handles a keyboard message.
  static bool IsKeyMessageActive();
  // For the life of a modal loop: the keys it dispatches are keys of their
  // own, handled in full even when a key's handler started the loop.
  class NestedKeyLoop
  {
    bool saved;

  public:
    NestedKeyLoop();
    ~NestedKeyLoop();
    NestedKeyLoop(const NestedKeyLoop&) = delete;
    NestedKeyLoop& operator=(const NestedKeyLoop&) = delete;
  };
  // Installs the window system into the threads: each thread's message
  // queue, the delivery of a thread's user messages and the release of a
  // waiting sender whose message was discarded. Done once; the first window
  // does it too.
  static void InstallWindowSystemHooks();

  // --- 5. Colours and font -----------------------------------------------------------
  // The current ones, read from the system window each time, so that what
  // an ancestor has counts; black and empty without a system window. The
  // window keeps only the ones it was created with, which the profile
  // compares against.
  GColor getBackgroundColor() const;
  GColor getForegroundColor() const;
  GString getFontNameSize() const;
  const GColor& getInitialBackgroundColor() const { return backgroundColor; }
  const GColor& getInitialForegroundColor() const { return foregroundColor; }
  const GString& getInitialFontNameSize() const { return fontNameSize; }
  virtual void setBackgroundColor(const GColor& color);
  virtual void setForegroundColor(const GColor& color);
  // An empty font changes nothing.
  virtual void setFontNameSize(const GString& font);

  // --- 6. Focus ----------------------------------------------------------------------
  // The window with the keyboard focus when it is this one or lies below it.
  virtual GWindow* getFocusedWindow() const;
  virtual bool isCtrlActivable() const { return !isStatic_ && isVisible() && isEnabled(); }
  // The root of a Tab order: a window without parent.
  virtual bool isFocusCycleRoot() const { return parent == nullptr; }
  // Activates the window, or the first visible window it has made modal.
  void setActive(bool flag = true);

  // --- 7. Font choice ----------------------------------------------------------------
  // One attribute suffix of a font string and its selection flag.
  class FontAttr : public GObject
  {
  public:
    GString name;
    int flag;
    FontAttr(const GString& name, int flag) : name(name), flag(flag) {}
    virtual ~FontAttr() override;
  };
  // ".Bold", ".Italic", ".Underscore", ".Outline", ".Strikeout", in the order
  // in which font strings are read and written.
  static const FontAttr FontAttrs[5];
  // What the font dialog starts from: the leading digits as points (12
  // without any), and the flags of the suffixes that end the rest, each
  // suffix tested once in table order and cut off.
  static void ParseFontChoice(const GString& font, int& points, int& selection);
  // "<points>.<face>" and the names of the flags set, in table order.
  static GString FormatFontChoice(int points, const GString& face, int selection);
  // Runs the system font dialog over the owner (this window when none),
  // starting from initialFont or the current font, and answers the chosen
  // font string or an empty string when the user cancels. setFont makes the
  // choice this window's font.
  GString userChooseFont(const GString& title, bool setFont, GWindow* owner, const GString& initialFont,
                         bool fixedWidthOnly);
  // Runs the system dialog for opening a file and answers the full path of
  // the chosen file, or an empty string.
  GString userChooseFile(const GString& title, const GString& initialPath);

  // --- 8. Text, string measures, profile and attributes ------------------------------
  // A "%"-prefixed text is the key of a localised text.
  virtual void setText(const GString& text);
  virtual GString getText() const { return text; }
  virtual int getTextLength() const { return text.length(); }
  virtual void updateHintString(const GString& hint);
  // A message box of the library owned by this window; the arguments as
  // GProgram::showMessageBox takes them, the answer as the box gives it.
  GMessageBox::Answer showMessageBox(const GString& message, GMessageBox::Type type = GMessageBox::TYPE_INFO,
                                     const GString& flags = GString::Empty, const GString& title = GString::Empty,
                                     bool monospace = false, const GString& userText1 = GString::Empty,
                                     const GString& userText2 = GString::Empty,
                                     const GString& userText3 = GString::Empty);
  int getFontHeight() const;
  int getHeightOfString(const GString& str) const;
  int getWidthOfString(const GString& str) const;
  GDimension getStringDimension(const GString& str) const;
  // The font and colours that differ from the initial ones, under "Font",
  // "BckColor" and "FrgColor" of the section, the children's in sections of
  // their names below it.
  virtual void queryProfile(const GString& section);
  virtual void writeProfile(const GString& section, bool force);
  virtual void setOily(bool flag) { oily = flag; }
  virtual bool isOily() const { return oily; }
  // The own style, else the parent's, else the default set, else 4.
  int getLeaderStyle() const;
  void setLeaderStyle(int style) { leaderStyle = static_cast<unsigned char>(style); }
  static void SetDefaultLeaderStyle(int style);

  // --- 9. Geometry and layout --------------------------------------------------------
  // Sizes are the preferred, minimum or maximum size, else the layout
  // manager's, else the defaults, always plus the insets.
  virtual int getPreferredWidth() const;
  virtual int getPreferredHeight() const;
  GDimension getPreferredSize() const { return GDimension(getPreferredWidth(), getPreferredHeight()); }
  virtual int getMinimumWidth() const;
  virtual int getMinimumHeight() const;
  GDimension getMinimumSize() const { return GDimension(getMinimumWidth(), getMinimumHeight()); }
  virtual int getMaximumWidth() const;
  virtual int getMaximumHeight() const;
  GDimension getMaximumSize() const { return GDimension(getMaximumWidth(), getMaximumHeight()); }
  void setPreferredSize(const GDimension& size);
  bool hasPreferredSize() const { return preferredSize != nullptr; }
  const GInsets& getInsets() const { return insets; }
  // Different insets lay the window out again.
  void setInsets(const GInsets& insets);
  GRectangle getInnerRect() const;

  // Positions are the system's, bottom-up, relative to the parent.
  virtual GPoint getWindowPos() const;
  GPoint getWindowPosOnScreen() const;
  virtual GDimension getWindowSize() const;
  virtual GRectangle getWindowRect() const;
  // The y is in the parent's direction: top-down, to the window's top edge,
  // when the parent's coordinates are not native.
  virtual void setWindowPos(int x, int y);
  virtual void setWindowSize(int width, int height);
  virtual void setWindowBounds(int x, int y, int width, int height);
  void setWindowPosOnScreen(int x, int y, bool keepOnScreen);

  // The window's own visibility bit, whatever its parents show.
  virtual bool isVisible() const;
  // Hiding releases a mouse capture held by the window or below it.
  virtual void setVisible(bool flag = true);
  virtual bool isEnabled() const;
  virtual void setEnabled(bool enable = true, bool repaint = true);
  virtual bool isMinimized() const;
  virtual bool isMaximized() const;
  virtual void setMinimized(bool flag);
  virtual void setMaximized(bool flag);
  bool isWindowStyleBit8() const;
  void setWindowStyleBit8(bool flag);

  GLayoutManager* getLayoutManager() const { return layoutManager; }
  void setLayoutManager(GLayoutManager* manager, bool autoDelete = true);
  void setLayoutConstraints(const GString& constraints, bool relayoutParent = false);
  // The first child whose constraints equal the text, with case.
  GWindow* getChildWindowByLayoutConstraints(const GString& constraints) const;
  virtual void layout();
  // One layout 250 ms after the first of any number of calls.
  void postLayout();
  bool isLayoutPending() const { return layoutPending; }

  void invalidateRect(const GRectangle* rect) const;
  void validateRect(const GRectangle* rect) const;
  void invalidateAll(bool includeChildren) const;
  void validateAll(bool includeChildren) const;
  void updateWindow() const;
  void scrollWindow(int dx, int dy, bool invalidate = true, const GRectangle* scrollRect = nullptr,
                    const GRectangle* clipRect = nullptr);
  GBorder* getBorder() const { return border; }
  void setBorder(GBorder* border, bool autoDelete = true);

  static int GetVScrollbarWidth();

  // Lets the user drag a split bar with the mouse or the keys; the new
  // position, or noChange when the drag was cancelled or ended where it
  // started.
  int trackHSplit(int minPos, int maxPos, int curPos, int noChange);
  int trackVSplit(int minPos, int maxPos, int curPos, int noChange);

private:
  int trackSplit(bool horizontal, int minPos, int maxPos, int curPos, int noChange);

public:
  // --- 10. The tree, names and owned windows -----------------------------------------
  const GString& getFullName();
  void addChildWindow(GWindow& child);
  void removeChildWindow(GWindow& child);
  void setParentWindow(GWindow* newParent);
  GWindow* getParentWindow() const { return parent; }
  int getChildWindowCount() const { return children.getCount(); }
  GWindow& getChildWindow(int index) const;
  GWindow& getChildWindow(const GString& name) const;
  bool isDescendant(const GWindow& w) const;
  bool isParentOf(HWND hwnd) const;
  bool containsFocusedWindow() const;
  bool hasFocus() const;
  virtual void grabFocus(bool force = false);
  // The topmost window of the parent chain.
  GWindow& getTopLevelWindow();
  static GWindow* GetWindowFromHWND(HWND hwnd);
  void addOwnedWindow(GWindow& w);
  void removeModalDialog(GWindow& w);
  GWindow* getFirstVisibleOwnedWindow() const;
  // An owned attachment that is replaced by another object is deleted.
  void setUserData(GObject* data, bool autoDelete = false);
  GObject* getUserData() const { return userData; }
  GResourceTable* getResourceTable() const;
  virtual bool isExecuting() const;
  static GWindow& GetHiddenDummy();
  USHORT getWindowID() const;
  static ERRORID ClearLastSystemError();

  // --- 11. Messages out --------------------------------------------------------------
  // Any thread may post; the result is not reported.
  void postMessage(ULONG id, MPARAM mp1 = 0, MPARAM mp2 = 0) const;
  MRESULT sendMessage(ULONG id, MPARAM mp1 = 0, MPARAM mp2 = 0) const;
  void postUserMessage(GUserMessage* msg, bool autoDelete);
  void postUserMessage(const GString& name);
  void postUserMessage(const GString& name, GObject* param2, bool autoDeleteParam2);
  // Handles the message at once on the calling (main) thread.
  bool sendUserMessage(GUserMessage& msg);
  bool sendUserMessage(const GString& name, GObject* param2 = nullptr);

  // --- 12. Dispatch and the handlers -------------------------------------------------
  static MRESULT GenericWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
  virtual MRESULT handleWindowMessage(GWindowMessage& msg);

protected:
  virtual bool onActivate() { return false; }
  virtual bool onDeactivate() { return false; }
  virtual bool onBackgroundColorChanged(const GColor&) { return false; }
  virtual bool onForegroundColorChanged(const GColor&) { return false; }
  virtual bool onFontNameSizeChanged(const GString& font);
  virtual bool onBeginDrag(const GPoint&, bool) { return false; }
  virtual bool onButton1Click(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton1DblClk(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton1Down(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton1Up(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton2Click(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton2DblClk(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton2Down(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onButton2Up(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onMouseMove(int, int, const GWindowMessage::InputFlags&) { return false; }
  virtual bool onClose() { return false; }
  virtual bool onControl(int, int, MPARAM) { return false; }
  // Drags over the window: x and y are the pointer in the window's native
  // coordinates. The information is freed after onDragOver and onDragLeave;
  // after onDrop it is the handler's to free.
  virtual bool onDragOver(DRAGINFO&, GGraphics&, int, int, DRAGOVERANSWER&) { return false; }
  virtual bool onDragLeave(DRAGINFO&, GGraphics&) { return false; }
  virtual bool onDrop(DRAGINFO&, GGraphics&, int, int) { return false; }
  virtual void onFocusChanged(bool gained);
  virtual void onFocusKill();
  virtual void onFocusSet();
  virtual bool onHide() { return false; }
  virtual bool onShow() { return false; }
  virtual bool onInitMenu() { return false; }
  virtual bool onMenuSelect(int id);
  virtual bool onPaint(GGraphics&, const GRectangle&) { return false; }
  virtual bool onPaintBackground(GGraphics& g, const GRectangle& rect);
  virtual bool onPaintBorder(GGraphics& g);
  virtual bool onPaintText(GGraphics& g, const GRectangle& rect);
  virtual bool onPresParamChanged(int paramID);
  virtual bool onSize(int, int);
  virtual bool onTimer(const GString&, GObject*) { return false; }
  virtual bool onUserMessage(GUserMessage& msg);
  // The handler's answer when the window is initialized and has a handler.
  virtual bool onDialogMessage(GDialogMessage& msg);
  // Called on a window that just gained the focus, with itself; frame
  // windows show its commands in their key bar.
  virtual void updateKeybarCommands(GWindow& focused);

private:
  MRESULT handlePaint(GWindowMessage& msg);
  MRESULT handleTimer(GWindowMessage& msg);
  MRESULT handleChar(GWindowMessage& msg);
  MRESULT handleActivate(GWindowMessage& msg);
  MRESULT handleMouse(GWindowMessage& msg);
  MRESULT handleUserMessageFromThread(GWindowMessage& msg);
  MRESULT handleDrag(GWindowMessage& msg);

public:
  // --- 13. Mouse ---------------------------------------------------------------------
  void addMouseListener(GMouseListener* listener, bool autoDelete = false);
  bool fireMouseMoved(const GMouseEvent& ev);
  bool fireMouseClicked(const GMouseEvent& ev);
  bool fireMouseDoubleClicked(const GMouseEvent& ev);
  bool fireMouseButtonDown(const GMouseEvent& ev);
  bool fireMouseReleased(const GMouseEvent& ev);
  bool captureMouse(bool capture);
  bool isMouseCaptured() const { return mouseCaptured; }

  // --- 14. Timers and caret ----------------------------------------------------------
  void startTimer(const GString& name, int millis, GObject* userData = nullptr, bool autoDelete = false);
  void stopTimer(const GString& name);
  bool isTimerStarted(const GString& name) const;
  TimerData* getTimerData(const GString& name, bool throwIfMissing) const;
  void setCaretPos(int x, int y);
  void setCaretSize(int width, int height);
  void setCaretOn(bool flag);
  int getCaretXPos() const { return caretX; }
  int getCaretYPos() const { return caretY; }
  void showCaret(bool flag);

protected:
  void createCaret_();
  void destroyCaret_();
  void setCaretPos_();

private:
  int caretSystemY() const;

public:
  // --- 15. Keys and accelerators -----------------------------------------------------
  virtual bool onKey(const GKeyMessage& key);
  virtual bool onKeyDown(const GKeyMessage&) { return false; }
  virtual bool onKeyUp(const GKeyMessage&) { return false; }
  bool callDefaultKeyHandler(const GKeyMessage& key, bool callSystem, bool useAccelerators);
  void setAccelTable(const GString& resourceID);
  void setAccelTable(GAccelResource* table) { setAccelTable_(table); }
  GAccelResource* getAccelTable() const { return accelTable; }
  GAccelItem* getAccelItemByKeyName(const GString& keyName) const;
  GAccelItem* getAccelItemByCommandID(const GString& commandID) const;

protected:
  virtual void setAccelTable_(GAccelResource* table) { accelTable = table; }

public:
  // --- 16. Commands ------------------------------------------------------------------
  virtual bool executeCommandFromMap(GAbstractCommand*) { return false; }
  virtual bool executeAbstractCommand(GAbstractCommand* cmd);
  // Posts a copy of the command (ID and user data) that the message owns,
  // so that the command may die before the message is handled.
  void postCommand(const GAbstractCommand* cmd);
  virtual bool onCommand(int id);
  // The numeric item IDs of the window's menu; the menu sets it.
  void setMenuCommandMap(GCommandMap* map) { menuCommandMap = map; }
  GCommandMap* getMenuCommandMap() const { return menuCommandMap; }
  // The window's popup menu's items of the command; frames add theirs.
  virtual void setCommandEnableState(const char* commandID, bool enable);
  virtual void setCommandToggleState(const char* commandID, bool toggleOn);

  // --- 17. The popup menu ------------------------------------------------------------
  // The menu of that ID in the window's resource table, or the resource,
  // replaces the popup menu; an unknown ID leaves the current one, a null
  // resource removes it.
  void setPopupMenu(const GString& menuID, bool useFancyMenus);
  void setPopupMenu(const GMenuResource* resource, bool useFancyMenus);
  GMenu* getPopupMenu() const { return popupMenu; }
  // Shows the popup menu at (x, y), top-down in this window, or hides it.
  void setVisiblePopupMenu(bool show, int x, int y);
  bool isVisiblePopupMenu() const;

  // --- 18. Dialog components (GWindow-dialog.cpp) ------------------------------------
  // The value of a control as text; a plain window has none.
  virtual void changeValue(const GString&, bool /*notify*/ = true) override {}
  virtual GString queryValue() const override { return GString::Empty; }
  // Reports the window's value as changed to its dialog.
  virtual void fireValueChangeListeners();

  // Returns the previous handler.
  GDialogMessageHandler* setDialogMessageHandler(GDialogMessageHandler* handler);
  GDialogMessageHandler* getDialogMessageHandler() const { return dialogMessageHandler; }
  // Prepares the components depth first, then tells a dialog panel with
  // GM_INITDIALOG and the initial GM_CTRLCHANGED reports. False when a
  // component failed, or when the dialog was dismissed meanwhile and this
  // is a nested panel.
  virtual bool prepareForExecution(GObject* initArg, bool* dismissRequested);
  // Any window starts the dismissal, which climbs to the top-level window
  // and comes down again through every component.
  virtual void dismiss(const GString& argument);
  // Hands the message to this window at once; false when the dialog does not
  // run, this window prepares its components, or nobody handled it.
  bool sendDialogMessage(GDialogMessage& msg);
  // These three are for dialog panels only: on another window the cast to
  // GDialogPanel throws std::bad_cast.
  bool sendDialogMessage(GDialogMessageHandler::MessageID id, const GString& param1, const GString& param2);
  bool sendDialogMessage(GDialogMessageHandler::MessageID id, const GString& param1, GObject* param2 = nullptr);
  bool sendDialogMessage(GDialogMessageHandler::MessageID id, GObject* param1 = nullptr, GObject* param2 = nullptr);
  // GM_CTRLCHANGED with the window's name and value to its dialog panel,
  // unless filtered, switched off by option or not yet initialized.
  virtual void sendCtrlChanged();
  // A password field answers true: its value never reaches the log.
  virtual bool isValueHidden() const { return false; }
  void enterCtrlChangedFilter() { ctrlChangedFilter++; }
  void exitCtrlChangedFilter() { ctrlChangedFilter--; }
  // Runs set inside the filter, which it leaves also when set throws, then
  // tells the value-change listeners when notify is true: how a control
  // takes a value from its program.
  template <class Set>
  void changeValueFiltered(Set set, bool notify)
  {
    enterCtrlChangedFilter();
    try {
      set();
    } catch (...) {
      exitCtrlChangedFilter();
      throw;
    }
    exitCtrlChangedFilter();
    if (notify)
      fireValueChangeListeners();
  }
  bool isInCtrlChangedFilter() const { return ctrlChangedFilter != 0; }
  void setNoInitCtrlChanged(bool flag) { noInitCtrlChanged = flag; }
  // GM_CTRLCHANGED then carries no value, so that a value kept from the log
  // is not traced with the message; the handler reads the component.
  void setCtrlChangedWithoutValue(bool on) { setOption(OPT_EMPTY_CTRLCHANGED, on); }
  bool isNoInitCtrlChanged() const { return noInitCtrlChanged; }
  // The upper-case hot-key character the dialog panel gave the window, or 0.
  char getHotKeyChar() const { return hotKeyChar; }
  // Takes the first free character of text as the window's hot key; its
  // index in text, or -1.
  int autoAssocAHotKey(const GString& text);
  // What Alt with the hot key does: by default the focus goes to the next
  // component that is not static.
  virtual void hotKeyAction();
  bool isInitialized() const { return initialized; }
  // The dialog frame marks its top-level panel initialized while the
  // handler writes its settings after the dismissal.
  void setInitialized(bool flag) { initialized = flag; }
  bool isDismissing() const { return dismissing; }
  bool isPreparingComponents() const { return executingPreparation; }
  bool isHandlingInitDialog() const { return executed; }
  GWindow* getLastFocusedComponent() const { return lastFocusedComponent; }
  void setLastFocusedComponent(GWindow* w) { lastFocusedComponent = w; }

  // Components are the children of a plain window; it counts none.
  virtual int getComponentCount() const { return 0; }
  // Throws GNoSuchComponentException for an index out of range.
  virtual GWindow& getComponentByIndex(int index);
  // The index of the component of that name (with case), or -1. The search
  // starts where the last one stopped.
  int getComponentIndex(const GString& id) const;
  bool setComponentFocus(int index);
  bool setComponentFocus(const GString& id);
  // The nearest ancestor, not this window, that is a dialog panel.
  GDialogPanel* getParentDialogPanel() const;

protected:
  void setDismissing(bool flag) { dismissing = flag; }

private:
  bool deliverDialogMessage(GDialogMessage& msg, const GString& traceText);

public:
  // --- 19. The error check and debug texts -------------------------------------------
  // Logs the pending window-system error of this thread, if any, at the
  // production level; never throws.
  static void CheckSystemErrorLevel(const GWindow* window, const char* sourceFile, int line, bool flag = false);
  // The line that the check writes for an error ID; empty for no error.
  static GString FormatSystemError(ERRORID error, const GWindow* window, const char* sourceFile, int line);
  // The symbolic name of a window-system error code.
  static GString GetSystemErrorName(USHORT code);
  GString getDebugName();
  void logTrace(const char* file, int line, const char* method, const GString& text);
  GString getWindowInfoString();
  GString getWindowTreeString(int depth = 0);
};

#endif
