// GWindow: text, current font and colours, string measures, the window
// profile and the small attributes.

#include <algorithm>
#include <atomic>
#include <cstring>

#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GMessageBox.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"

namespace {

// 0 until the main window sets one.
std::atomic<int> defaultLeaderStyle{0};

// The last resort of getLeaderStyle, when neither the window, its ancestors nor the process
// default names a style.
constexpr int FallbackLeaderStyle = 4;

// The colour parameter of the window or the nearest ancestor that has one;
// black when none has.
GColor QueryColor(HWND hwnd, ULONG id)
{
  ULONG value = 0;
  if (hwnd != NULLHANDLE)
    (void)WinQueryPresParam(hwnd, id, 0, nullptr, sizeof value, &value, QPF_PURERGBCOLOR);
  return GColor(static_cast<int>(value));
}

// A colour the window only inherits, as the system-painted title bar does,
// is nobody's setting and belongs in no settings file.
bool HasOwnColor(HWND hwnd, ULONG id)
{
  // The value itself is not used: the query returns the length of what it found, so 0 means the
  // window has no colour of its own.
  ULONG value = 0;
  return hwnd != NULLHANDLE &&
         WinQueryPresParam(hwnd, id, 0, nullptr, sizeof value, &value, QPF_NOINHERIT | QPF_PURERGBCOLOR) != 0;
}

// Copies a text field of a fixed size that need not end in a zero into a
// zeroed buffer, at most size - 1 bytes of it.
void CopyField(char* to, size_t size, const char* from, size_t fromSize)
{
  // The terminator comes from the zeroed target, which is why one byte stays untouched: a full
  // 32-byte source into a 32-byte buffer gives 31 characters. A size of 0 would wrap around in
  // size - 1.
  size_t n = strnlen(from, std::min(fromSize, size - 1));
  std::memcpy(to, from, n);
}

}  // namespace

GWindow::FontAttr::~FontAttr() {}

// The same flags serve as bits of fsSelection on the way into the font dialog and of flStyle on
// the way out.
const GWindow::FontAttr GWindow::FontAttrs[5] = {
    {".Bold", 0x0020}, {".Italic", 0x0001}, {".Underscore", 0x0002}, {".Outline", 0x0008}, {".Strikeout", 0x0010}};

// Splits a font text into point size and style bits; the face name is not handed back.
// "10.Helv.Bold" gives points 10 and selection 0x0020, and a text without leading digits gets 12
// points.
void GWindow::ParseFontChoice(const GString& font, int& points, int& selection)
{
  int i = 0;
  int value = 0;
  // The bound keeps value from overflowing: the last digit is taken while value is below 100000,
  // so it ends at 999999 at most.
  while (i < font.length() && font.charAt(i) >= '0' && font.charAt(i) <= '9' && value < 100000)
    value = value * 10 + (font.charAt(i++) - '0');
  points = i > 0 ? value : 12;
  if (i > 0 && i < font.length() && font.charAt(i) == '.')
    i++;
  GString rest = font.substring(i);
  selection = 0;
  for (const FontAttr& attr : FontAttrs) {
    if (rest.endsWith(attr.name, true)) {
      selection |= attr.flag;
      rest = rest.substring(0, rest.length() - attr.name.length());
    }
  }
}

// Joins size, face and style names with dots, the styles in table order: 10, "Helv" and 0x0020
// give "10.Helv.Bold". Bits without a table entry are dropped.
GString GWindow::FormatFontChoice(int points, const GString& face, int selection)
{
  GString result = GString("%d", GVArgs(points)) + "." + face;
  for (const FontAttr& attr : FontAttrs)
    if ((selection & attr.flag) != 0)
      result += attr.name;
  return result;
}

// Runs the system font dialog and returns the choice as a font text, or an empty string when the
// user cancels or the dialog fails. With setFont the choice is also applied to this window, even
// if another window is the owner.
GString GWindow::userChooseFont(const GString& title, bool setFont, GWindow* owner, const GString& initialFont,
                                bool fixedWidthOnly)
{
  if (owner == nullptr)
    owner = this;
  GString start = initialFont.isEmpty() ? getFontNameSize() : initialFont;
  GString resolvedTitle = GStringl::LoadText(title.cstring(), 1, 0);
  GGraphics g(*this);
  FONTMETRICS metrics;
  std::memset(&metrics, 0, sizeof metrics);
  (void)GpiQueryFontMetrics(g.getHandle(), sizeof metrics, &metrics);

  // The dialog reads and writes this buffer through pszFamilyname, so it must live until
  // WinFontDlg returns, as must the title and the preview text.
  char family[FACESIZE];
  std::memset(family, 0, sizeof family);
  CopyField(family, sizeof family, metrics.szFamilyname, sizeof metrics.szFamilyname);
  char preview[] = "Tarvo";
  FONTDLG fd;
  std::memset(&fd, 0, sizeof fd);
  fd.cbSize = sizeof fd;
  fd.hpsScreen = g.getHandle();
  fd.pszTitle = const_cast<char*>(resolvedTitle.cstring());
  fd.pszPreview = preview;
  fd.pszFamilyname = family;
  fd.usFamilyBufLen = sizeof family;
  fd.clrFore = CLR_BLACK;
  fd.clrBack = CLR_WHITE;
  // FNTS_INITFROMFATTRS makes the dialog start from fAttrs, so the fields filled in below matter.
  fd.fl = FNTS_CENTER | FNTS_HELPBUTTON | FNTS_RESETBUTTON | FNTS_INITFROMFATTRS;
  if (fixedWidthOnly)
    fd.fl |= FNTS_FIXEDWIDTHONLY;
  fd.fAttrs.usRecordLength = sizeof(FATTRS);
  fd.fAttrs.lMatch = metrics.lMatch;
  CopyField(fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename, metrics.szFacename, sizeof metrics.szFacename);
  int points = 0;
  int selection = 0;
  ParseFontChoice(start, points, selection);
  // FIXED holds the whole points in its upper 16 bits: 12 becomes 0x000C0000. The result is
  // shifted back the same way, which drops any fraction.
  fd.fxPointSize = static_cast<FIXED>(points) << 16;
  fd.fAttrs.fsSelection = static_cast<USHORT>(selection);

  (void)WinFontDlg(HWND_DESKTOP, owner->getHWND(), &fd);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  // The structure was zeroed, so a dialog that never opened leaves a value other than DID_OK here
  // too.
  if (fd.lReturn != DID_OK)
    return GString::Empty;
  char face[FACESIZE];
  std::memset(face, 0, sizeof face);
  CopyField(face, sizeof face, fd.fAttrs.szFacename, sizeof fd.fAttrs.szFacename);
  GString result = FormatFontChoice(static_cast<int>(fd.fxPointSize >> 16), face, static_cast<int>(fd.flStyle));
  if (setFont)
    setFontNameSize(result);
  return result;
}

GString GWindow::userChooseFile(const GString& title, const GString& initialPath)
{
  GString resolvedTitle = GStringl::LoadText(title.cstring(), 1, 0);
  FILEDLG fl;
  std::memset(&fl, 0, sizeof fl);
  fl.cbSize = sizeof fl;
  fl.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  fl.pszTitle = const_cast<char*>(resolvedTitle.cstring());
  // The target's size also serves as the source's limit; reading stops at the path's terminator,
  // and a longer path is cut to fit.
  if (!initialPath.isEmpty())
    CopyField(fl.szFullFile, sizeof fl.szFullFile, initialPath.cstring(), sizeof fl.szFullFile);
  HWND dlg = WinFileDlg(HWND_DESKTOP, hwnd, &fl);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  if (dlg == NULLHANDLE || fl.lReturn != DID_OK)
    return GString::Empty;
  fl.szFullFile[sizeof fl.szFullFile - 1] = '\0';
  return GString(fl.szFullFile);
}

// Asks the system window for the colour in effect, inherited or not. The backgroundColor member is
// a different thing: writeProfile compares against it as the default.
GColor GWindow::getBackgroundColor() const
{
  return QueryColor(hwnd, PP_BACKGROUNDCOLOR);
}

GColor GWindow::getForegroundColor() const
{
  return QueryColor(hwnd, PP_FOREGROUNDCOLOR);
}

GString GWindow::getFontNameSize() const
{
  // The query may fill all but the last byte, so the text stays terminated. Without a system
  // window or a font setting the result is empty.
  char buffer[128];
  std::memset(buffer, 0, sizeof buffer);
  if (hwnd != NULLHANDLE)
    (void)WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer - 1, buffer, 0);
  return GString(buffer);
}

void GWindow::setText(const GString& newText)
{
  // The resolved text is kept even without a system window, and onPaintText draws from this
  // member.
  text = GStringl::LoadText(newText.cstring(), 0, 0);
  if (hwnd == NULLHANDLE)
    return;
  (void)WinSetWindowText(hwnd, text.cstring());
  invalidateRect(nullptr);
}

GMessageBox::Answer GWindow::showMessageBox(const GString& message, GMessageBox::Type type, const GString& flags,
                                            const GString& title, bool monospace, const GString& userText1,
                                            const GString& userText2, const GString& userText3)
{
  GMessageBox box(type, message, title, flags, monospace, userText1, userText2, userText3);
  return box.show(this);
}

// Hands the hint up the parent chain; a window without a parent drops it.
void GWindow::updateHintString(const GString& hint)
{
  if (parent != nullptr)
    parent->updateHintString(hint);
}

// Draws the text centred in the whole window, whatever rectangle the caller passes.
bool GWindow::onPaintText(GGraphics& g, const GRectangle&)
{
  g.drawText(text, getWindowRect(), getForegroundColor(), GColor::UNDEFINED, GGraphics::HCENTER, GGraphics::VCENTER);
  return true;
}

// Like the three measures below, this makes a GGraphics for the one call, so measuring many
// strings this way sets one up for each.
int GWindow::getFontHeight() const
{
  GGraphics g(*this);
  return g.getFontHeight();
}

int GWindow::getHeightOfString(const GString& str) const
{
  GGraphics g(*this);
  return g.getHeightOfString(str);
}

int GWindow::getWidthOfString(const GString& str) const
{
  GGraphics g(*this);
  return g.getWidthOfString(str);
}

GDimension GWindow::getStringDimension(const GString& str) const
{
  GGraphics g(*this);
  return g.getTextDim(str);
}

// Applies stored settings to this window, then to its children, each under a section named by its
// path: child "List" of section "Main" reads "Main.List". The profile options skip only the
// window's own font or colours; its children are still visited.
void GWindow::queryProfile(const GString& section)
{
  GSectionBag& ini = GProgram::GetProgram().getIniProperties();
  if (!hasOption(OPT_PROFILE_2)) {
    const GString font = ini.getString(section, PrfItemName_Font, getFontNameSize());
    if (!font.isEmpty())
      setFontNameSize(font);
  }
  if (!hasOption(OPT_PROFILE_1)) {
    // Only a stored colour is applied: taking the inherited one as the
    // window's own would pin it, and a later save would store it.
    if (!ini.getString(section, PrfItemName_BckColor).isEmpty())
      setBackgroundColor(ini.getColor(section, PrfItemName_BckColor, getBackgroundColor()));
    if (!ini.getString(section, PrfItemName_FrgColor).isEmpty())
      setForegroundColor(ini.getColor(section, PrfItemName_FrgColor, getForegroundColor()));
  }
  // The count is taken once, so the list of children must not shrink during the walk.
  for (int i = 0, n = children.getCount(); i < n; i++) {
    GWindow& child = children.get(i);
    child.queryProfile(section + "." + child.getName());
  }
}

// Stores only what differs from the window's initial font and colours and deletes the key
// otherwise, so a setting put back to its default leaves no stale entry. Deletion does not depend
// on force or the auto-save options.
void GWindow::writeProfile(const GString& section, bool force)
{
  GProgram& program = GProgram::GetProgram();
  GSectionBag& ini = program.getIniProperties();
  if (!hasOption(OPT_PROFILE_2)) {
    const GString font = getFontNameSize();
    if (!font.isEmpty() && font != fontNameSize)
      ini.putString(section, PrfItemName_Font, font, force || program.isAutoSaveFontOptions());
    else
      (void)ini.deleteKey(section, PrfItemName_Font);
  }
  if (!hasOption(OPT_PROFILE_1)) {
    const bool write = force || program.isAutoSaveColorOptions();
    const GColor bck = getBackgroundColor();
    // Both tests are needed: createTheWindow sets the initial colour on the window itself, so
    // having an own colour does not yet mean that it was changed.
    if (HasOwnColor(hwnd, PP_BACKGROUNDCOLOR) && bck.getValue() != backgroundColor.getValue())
      ini.putObject(section, PrfItemName_BckColor, bck, write);
    else
      (void)ini.deleteKey(section, PrfItemName_BckColor);
    const GColor frg = getForegroundColor();
    if (HasOwnColor(hwnd, PP_FOREGROUNDCOLOR) && frg.getValue() != foregroundColor.getValue())
      ini.putObject(section, PrfItemName_FrgColor, frg, write);
    else
      (void)ini.deleteKey(section, PrfItemName_FrgColor);
  }
  for (int i = 0, n = children.getCount(); i < n; i++) {
    GWindow& child = children.get(i);
    child.writeProfile(section + "." + child.getName(), force);
  }
}

// The nearest non-zero style wins: a window with 0 below a parent with 2 answers 2. The process
// default counts only when the whole chain has 0.
int GWindow::getLeaderStyle() const
{
  if (leaderStyle != 0)
    return leaderStyle;
  if (parent != nullptr)
    return parent->getLeaderStyle();
  // Loaded once, so that the value tested is the value returned even if another thread stores a
  // new one in between.
  const int def = defaultLeaderStyle.load();
  return def != 0 ? def : FallbackLeaderStyle;
}

// Affects windows with no style in their parent chain, from their next query on; 0 brings the
// fallback back.
void GWindow::SetDefaultLeaderStyle(int style)
{
  defaultLeaderStyle.store(style);
}
