// Index: 1. construction and destruction - 2. forwarding to the system
// frame - 3. layout - 4. activation.
//
// Index:
//   1. Construction and destruction
//   2. Forwarding to the system frame
//   3. Layout
//   4. Activation

#include "quor/gui/GFrameWindow.h"

#include <cstring>
#include <string>

#include "quor/gui/GWindow-private.h"
#include "quor/sys/GSystem.h"

namespace {

constexpr ULONG FrameCreateFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                                   FCF_SHELLPOSITION | FCF_TASKLIST | FCF_NOBYTEALIGN | FCF_ICON;

// The template of every dialog-way frame: one frame item of 5, 5, 171, 63
// dialog units with a title bar and a system menu, 49 bytes in all.
constexpr USHORT TemplateSize = 49;
constexpr USHORT TemplateTextOffset = 44;
constexpr USHORT TemplateCtlDataOffset = 45;

// Makes the frame's client the library window's. Its class is the
// library's, whose procedure is the shared one already: subclassing it would
// make that procedure its own default.
void AdoptClient(GWindow& window, HWND hwnd)
{
  (void)WinSetWindowPtr(hwnd, QWL_USER, window.getWinEntry());
  gwindow::WindowMap()[hwnd] = &window;
}

}  // namespace

// --- 1. Construction and destruction -------------------------------------------------

GFrameWindow::FrameWin::FrameWin(GFrameWindow& frameWindow, HWND hwndFrame)
    : GWindow("Frame", hwndFrame, OPT_DEFAULT_PAINT | OPT_PROFILE_1 | OPT_PROFILE_2 | OPT_INITIAL_FONT),
      frameWindow(frameWindow)
{}

GFrameWindow::FrameWin::~FrameWin() = default;

GFrameWindow::GFrameWindow(const GString& name, const GString& titleText, GWindow*, ULONG winStyle, int options,
                           bool isDialog)
    : GWindow(GWindowClass::GENERIC, GString::Empty, true), statusTextStack(3), isDialog(isDialog)
{
  const GColor background = GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND);
  const GColor foreground = GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT);
  winStyle |= WS_CLIPCHILDREN;
  options |= OPT_NATIVE_Y | OPT_INITIAL_FONT;
  HWND handle = NULLHANDLE;
  if (!isDialog) {
    init(name, nullptr, nullptr, winStyle, options | OPT_NO_SYSTEM_WINDOW, background, foreground, "9.WarpSans");
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
    getWindowClass().ensureRegistered(GetHAB());
    ULONG flags = FrameCreateFlags;
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, winStyle | WS_ANIMATE, &flags, getWindowClassName().cstring(),
                                   titleText.cstring(), 0, 0, 1, &handle);
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  } else {
    init(name, nullptr, nullptr, 0, options | OPT_NO_SYSTEM_WINDOW | OPT_DEFAULT_PAINT, background, foreground,
         "9.WarpSans");
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
    const HPS hps = WinGetPS(HWND_DESKTOP);
    PDLGTEMPLATE dlgTemplate = DialogTemplate(hps);
    (void)WinReleasePS(hps);
    hwndFrame = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, DialogProc, dlgTemplate, this);
    if (hwndFrame != NULLHANDLE)
      (void)WinSetWindowBits(hwndFrame, QWL_STYLE, FS_NOBYTEALIGN, FS_NOBYTEALIGN);
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
    // The dialog's messages reach this object through the shared window
    // procedure; the dialog procedure is its default.
    if (hwndFrame != NULLHANDLE)
      adoptSystemWindow(hwndFrame);
  }
  if (handle != NULLHANDLE) {
    AdoptClient(*this, handle);
    setHWND(handle);
  }
  if (hwndFrame != NULLHANDLE)
    hwndTitleBar = WinWindowFromID(hwndFrame, FID_TITLEBAR);
  setBackgroundColor(background);
  setForegroundColor(foreground);
  if (!isDialog && hwndFrame != NULLHANDLE)
    frameWin = new FrameWin(*this, hwndFrame);
  if (hwndTitleBar != NULLHANDLE)
    titleBar = new GWindow("TitleBar", hwndTitleBar, OPT_DEFAULT_PAINT);
}

GFrameWindow::~GFrameWindow()
{
  destroyBars();
  delete titleBar;
  titleBar = nullptr;
  delete frameWin;
  frameWin = nullptr;
  const HWND handle = getHWND();
  if (hwndFrame != NULLHANDLE) {
    (void)WinDestroyWindow(hwndFrame);
    hwndFrame = NULLHANDLE;
  }
  // The system frame took its client along: the base must not reach the
  // dead handle, nor may the map lead a reused handle here.
  if (handle != NULLHANDLE) {
    auto it = gwindow::WindowMap().find(handle);
    if (it != gwindow::WindowMap().end() && it->second == this)
      gwindow::WindowMap().erase(it);
    setHWND(NULLHANDLE);
  }
}

PDLGTEMPLATE GFrameWindow::DialogTemplate(HPS hps)
{
  // Built on first use and kept for the rest of the run.
  alignas(DLGTEMPLATE) static unsigned char bytes[TemplateSize];
  static bool built = false;
  if (!built) {
    DLGTEMPLATE t;
    std::memset(&t, 0, sizeof t);
    t.cbTemplate = TemplateSize;
    t.type = 0;
    t.codepage = static_cast<USHORT>(GpiQueryCp(hps));
    t.offadlgti = offsetof(DLGTEMPLATE, adlgti);
    t.fsTemplateStatus = 1;
    t.iItemFocus = 0xFFFF;
    t.coffPresParams = 0;
    DLGTITEM& item = t.adlgti[0];
    item.fsItemStatus = 0;
    item.cChildren = 0;
    // Class name length 0: offClassName is the number of a predefined class.
    item.cchClassName = 0;
    item.offClassName = LOUSHORT(reinterpret_cast<uintptr_t>(WC_FRAME));
    item.cchText = 0;
    item.offText = TemplateTextOffset;
    item.flStyle = WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER;
    item.x = 5;
    item.y = 5;
    item.cx = 171;
    item.cy = 63;
    item.id = 1;
    item.offPresParams = 0xFFFF;
    item.offCtlData = TemplateCtlDataOffset;
    static_assert(sizeof(DLGTEMPLATE) == TemplateTextOffset, "the text follows the one item");
    std::memcpy(bytes, &t, sizeof t);
    bytes[TemplateTextOffset] = 0;
    const ULONG ctlData = FCF_TITLEBAR | FCF_SYSMENU;
    std::memcpy(bytes + TemplateCtlDataOffset, &ctlData, sizeof ctlData);
    built = true;
  }
  return reinterpret_cast<PDLGTEMPLATE>(bytes);
}

MRESULT GFrameWindow::DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// --- 2. Forwarding to the system frame -----------------------------------------------

GWindow& GFrameWindow::getFrameWindow()
{
  if (frameWin != nullptr)
    return *frameWin;
  return *this;
}

GPoint GFrameWindow::getWindowPos() const
{
  return frameWin != nullptr ? frameWin->getWindowPos() : GWindow::getWindowPos();
}

bool GFrameWindow::isActive() const
{
  // The system frame part passes every activation on to this window, also
  // the deactivation whose default processing it skips to keep the title
  // bar lit; so this window's own state is the true one in both ways.
  return GWindow::isActive();
}

bool GFrameWindow::isMaximized() const
{
  return frameWin != nullptr ? frameWin->isMaximized() : GWindow::isMaximized();
}

bool GFrameWindow::isMinimized() const
{
  return frameWin != nullptr ? frameWin->isMinimized() : GWindow::isMinimized();
}

bool GFrameWindow::isVisible() const
{
  return frameWin != nullptr ? frameWin->isVisible() : GWindow::isVisible();
}

void GFrameWindow::setEnabled(bool enable, bool repaint)
{
  if (frameWin != nullptr)
    frameWin->setEnabled(enable, repaint);
  else
    GWindow::setEnabled(enable, repaint);
}

void GFrameWindow::setMaximized(bool flag)
{
  if (frameWin != nullptr)
    frameWin->setMaximized(flag);
  else
    GWindow::setMaximized(flag);
}

void GFrameWindow::setMinimized(bool flag)
{
  if (frameWin != nullptr)
    frameWin->setMinimized(flag);
  else
    GWindow::setMinimized(flag);
}

void GFrameWindow::setVisible(bool flag)
{
  if (frameWin != nullptr)
    frameWin->setVisible(flag);
  else
    GWindow::setVisible(flag);
}

void GFrameWindow::setWindowBounds(int x, int y, int width, int height)
{
  if (frameWin != nullptr)
    frameWin->setWindowBounds(x, y, width, height);
  else
    GWindow::setWindowBounds(x, y, width, height);
}

void GFrameWindow::setWindowPos(int x, int y)
{
  if (frameWin != nullptr)
    frameWin->setWindowPos(x, y);
  else
    GWindow::setWindowPos(x, y);
}

void GFrameWindow::setWindowSize(int width, int height)
{
  if (frameWin != nullptr)
    frameWin->setWindowSize(width, height);
  else
    GWindow::setWindowSize(width, height);
}

void GFrameWindow::setText(const GString& text)
{
  if (titleBar != nullptr)
    titleBar->setText(text);
}

GString GFrameWindow::getText() const
{
  // The system's text, so that the title the frame was built with counts.
  if (hwndTitleBar == NULLHANDLE)
    return GString::Empty;
  const LONG length = WinQueryWindowTextLength(hwndTitleBar);
  if (length <= 0)
    return GString::Empty;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const LONG n = WinQueryWindowText(hwndTitleBar, length + 1, buffer.data());
  buffer.resize(static_cast<size_t>(n > 0 ? n : 0));
  return GString(buffer.c_str());
}

// --- 3. Layout -----------------------------------------------------------------------

void GFrameWindow::layout()
{
  const GDimension size = getWindowSize();
  const GInsets& in = getInsets();
  // The client area counts y from the bottom: the larger y is the upper edge.
  int top = size.height - 1 - in.top;
  int bottom = in.bottom;
  const int left = in.left;
  const int right = size.width - 1 - in.right;
  const int width = right - left + 1;
  // A hidden bar's preferred height is 0; it still gets its bounds.
  if (GWindow* bar = toolbarWindow(); bar != nullptr) {
    const int h = bar->getPreferredHeight();
    bar->setWindowBounds(left, top - h + 1, width, h);
    top -= h;
  }
  if (GWindow* bar = statusbarWindow(); bar != nullptr) {
    const int h = bar->getPreferredHeight();
    bar->setWindowBounds(left, bottom, width, h);
    bottom += h;
  }
  if (GWindow* bar = keybarWindow(); bar != nullptr) {
    const int h = bar->getPreferredHeight();
    bar->setWindowBounds(left, bottom, width, h);
    bottom += h;
  }
  clientRect = GRectangle(left, bottom, width, top - bottom + 1);
  if (autoLayoutClientWin != nullptr)
    autoLayoutClientWin->setWindowBounds(clientRect.x, clientRect.y, clientRect.width, clientRect.height);
  invalidateAll(true);
}

void GFrameWindow::setAutoLayoutClientWin(GWindow* win)
{
  autoLayoutClientWin = win;
  if (isVisible())
    layout();
}

// --- 4. Activation -------------------------------------------------------------------

MRESULT GFrameWindow::FrameWin::handleWindowMessage(GWindowMessage& msg)
{
  // The close box and the window manager's close reach the system frame,
  // whose own procedure hands them to the client, this frame window.
  if (msg.getID() == WM_CLOSE)
    return callDefaultMsgProc(msg);
  if (msg.getID() != WM_ACTIVATE)
    return GWindow::handleWindowMessage(msg);
  const bool active = msg.getParam1LoUShort() != 0;
  const bool keep = frameWindow.keepTitleBarHilite;
  if (frameWindow.titleBar != nullptr)
    (void)frameWindow.titleBar->sendMessage(TBM_SETHILITE, MPFROMSHORT(active || keep ? 1 : 0), 0);
  (void)frameWindow.sendMessage(WM_ACTIVATE, MPFROMSHORT(active ? TRUE : FALSE), msg.getParam2());
  // The system frame would take its active look away.
  if (!active && keep)
    return 0;
  return GWindow::handleWindowMessage(msg);
}

MRESULT GFrameWindow::handleWindowMessage(GWindowMessage& msg)
{
  if (msg.getID() == WM_ACTIVATE && msg.getParam1LoUShort() == 0 && isDialog && keepTitleBarHilite)
    return 0;
  return GWindow::handleWindowMessage(msg);
}

void GFrameWindow::setKeepTitleBarHilite(bool flag)
{
  keepTitleBarHilite = flag;
  if (!flag && frameWin != nullptr)
    (void)frameWin->sendMessage(WM_ACTIVATE, MPFROMSHORT(isActive() ? TRUE : FALSE), 0);
}
