// File icons: a file's or directory's desktop icon as a pointer with a
// picture, found by its content type in the installed icon themes.
//
// The content type comes from the shared MIME database through GIO; the
// icon from the icon themes as the freedesktop.org rules look them up: the
// user's theme and the themes it inherits, then hicolor, then the other
// installed themes, each asked for every name of the type before the next
// theme. Only PNG pictures are read (through cairo). Pictures are cached by
// content type and size; every call still makes a pointer of its own, so
// freeing one never takes another caller's.
//
// Index:
//   1. Icon themes
//   2. Pictures
//   3. The calls
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../cp/paths.h"
#include "../gpi/libraries.h"
#include "../pm/pm.h"
#include "../pm/pointer.h"
#include "os2/dosfile.h"
#include "os2/wps.h"
#include "userdirs.h"

namespace {

// --- 1. Icon themes ------------------------------------------------------------------

std::vector<std::string> split(const std::string& s, char sep)
{
  std::vector<std::string> out;
  // A blank-only or empty part is dropped, so "a, b,," with a comma gives just "a" and "b". The
  // carriage return is stripped too, for index files with DOS line ends.
  for (std::string part : os2::SplitPathList(s, sep)) {
    while (!part.empty() && (part.back() == ' ' || part.back() == '\r'))
      part.pop_back();
    while (!part.empty() && part.front() == ' ')
      part.erase(part.begin());
    if (!part.empty())
      out.push_back(std::move(part));
  }
  return out;
}

bool isFile(const std::string& p)
{
  // stat follows symbolic links, so an icon that is a link to another picture counts as a file,
  // while a dangling link does not.
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folders that hold themes, in the order the rules give.
std::vector<std::string> baseFolders()
{
  std::vector<std::string> out;
  const std::string home = os2::UserHomeDir();
  const std::string dataHome = os2::XdgBaseDir("XDG_DATA_HOME", "/.local/share");
  // Without this test an empty home would turn into "/.icons" at the root of the file system.
  if (!home.empty())
    out.push_back(home + "/.icons");
  if (!dataHome.empty())
    out.push_back(dataHome + "/icons");
  for (const std::string& d : os2::XdgDataDirs())
    out.push_back(d + "/icons");
  return out;
}

// For the Scalable and Threshold types, minSize to maxSize is the inclusive range of wanted sizes
// the folder serves without penalty; Fixed looks at size alone.
struct ThemeDir {
  std::string path;  // relative to the theme's folder
  int size = 0, minSize = 0, maxSize = 0;
  enum Type { Fixed, Scalable, Threshold } type = Threshold;
};

struct Theme {
  std::string name;
  std::vector<std::string> inherits;
  std::vector<ThemeDir> dirs;
};

// Reads a theme's index file from the first base folder that has one.
bool readTheme(const std::vector<std::string>& bases, const std::string& name, Theme& out)
{
  // Only the first index found counts, but find() looks for the pictures in every base folder, so
  // a user's folder can add icons to a theme whose index is installed system-wide.
  for (const std::string& base : bases) {
    std::ifstream in(base + "/" + name + "/index.theme");
    if (!in)
      continue;
    out = Theme{};
    out.name = name;
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string line, section;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (line.empty() || line[0] == '#')
        continue;
      if (line[0] == '[') {
        // The name is the text between the brackets: for "[48x48/apps]" the bracket is at 11, so
        // 10 characters from position 1 give "48x48/apps". Without a closing bracket the rest of
        // the line is taken.
        section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
        continue;
      }
      size_t eq = line.find('=');
      if (eq == std::string::npos)
        continue;
      std::string key = line.substr(0, eq), value = line.substr(eq + 1);
      while (!key.empty() && key.back() == ' ')
        key.pop_back();
      while (!value.empty() && value.front() == ' ')
        value.erase(value.begin());
      sections[section][key] = value;
    }
    // Looking up a missing section or key creates an empty one, so an index without this section
    // gives a theme with no folders. The reference stays valid while the loop below adds sections,
    // because a std::map never moves its elements.
    auto& head = sections["Icon Theme"];
    out.inherits = split(head["Inherits"], ',');
    for (const std::string& d : split(head["Directories"], ',')) {
      auto& s = sections[d];
      ThemeDir td;
      td.path = d;
      td.size = std::atoi(s["Size"].c_str());
      // A missing Size reads as 0 and drops the folder. Folders for another scale than 1 are
      // dropped too, since their pictures are drawn for scaled displays.
      if (td.size <= 0 || (!s["Scale"].empty() && std::atoi(s["Scale"].c_str()) != 1))
        continue;
      std::string type = s["Type"];
      td.type = type == "Fixed" ? ThemeDir::Fixed : type == "Scalable" ? ThemeDir::Scalable : ThemeDir::Threshold;
      int threshold = s["Threshold"].empty() ? 2 : std::atoi(s["Threshold"].c_str());
      td.minSize = s["MinSize"].empty() ? td.size : std::atoi(s["MinSize"].c_str());
      td.maxSize = s["MaxSize"].empty() ? td.size : std::atoi(s["MaxSize"].c_str());
      // A threshold replaces any MinSize and MaxSize. With Size=48 and no other key the range is
      // 46 to 50, so a wanted 47 has distance 0 and a wanted 52 has distance 2.
      if (td.type == ThemeDir::Threshold) {
        td.minSize = td.size - threshold;
        td.maxSize = td.size + threshold;
      }
      out.dirs.push_back(td);
    }
    return true;
  }
  return false;
}

// How far a folder is from the wanted size, 0 being a fit: for 40, a Fixed folder of 48 gives 8
// and a Scalable one from 16 to 256 gives 0.
int sizeDistance(const ThemeDir& d, int size)
{
  switch (d.type) {
  case ThemeDir::Fixed:
    return std::abs(d.size - size);
  default:
    if (size < d.minSize)
      return d.minSize - size;
    if (size > d.maxSize)
      return size - d.maxSize;
    return 0;
  }
}

// The user's theme, as the desktop's settings name it.
std::string userTheme()
{
  const std::string config = os2::XdgBaseDir("XDG_CONFIG_HOME", "/.config");
  if (config.empty())
    return std::string();
  for (const char* file : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"}) {
    // A file that does not exist makes the first getline fail, so the search simply goes on to the
    // next file.
    std::ifstream in(config + file);
    std::string line;
    while (std::getline(in, line)) {
      size_t eq = line.find('=');
      if (eq == std::string::npos)
        continue;
      std::vector<std::string> key = split(line.substr(0, eq), ' ');
      if (key.size() == 1 && key[0] == "gtk-icon-theme-name") {
        std::vector<std::string> v = split(line.substr(eq + 1), ' ');
        if (!v.empty())
          return v[0];
      }
    }
  }
  return "";
}

// The themes in the order they are asked.
struct Themes {
  std::vector<std::string> bases;
  std::vector<Theme> chain;

  void add(const std::string& name, std::set<std::string>& seen, int depth)
  {
    // The name is recorded before its index is read, so themes that inherit each other in a circle
    // end here, and a theme reached twice keeps its first place in the chain.
    if (name.empty() || depth > 16 || !seen.insert(name).second)
      return;
    Theme t;
    if (!readTheme(bases, name, t))
      return;
    // Copied because t is moved away on the next line, and because the recursive calls grow chain,
    // which may move its elements and leave a reference into it dangling.
    std::vector<std::string> parents = t.inherits;
    chain.push_back(std::move(t));
    for (const std::string& p : parents)
      add(p, seen, depth + 1);
  }

  Themes()
  {
    // Must come before the first add(), which reads the index files through bases.
    bases = baseFolders();
    std::set<std::string> seen;
    add(userTheme(), seen, 0);
    add("hicolor", seen, 0);
    std::vector<std::string> others;
    for (const std::string& base : bases) {
      DIR* d = ::opendir(base.c_str());
      if (d == nullptr)
        continue;
      // Plain files and repeated names may land in the list: add() drops what was seen already and
      // what has no index.
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.')
          others.emplace_back(e->d_name);
      (void)::closedir(d);
    }
    // readdir gives no fixed order; sorting makes the same icon win on each run.
    std::sort(others.begin(), others.end());
    for (const std::string& o : others)
      add(o, seen, 0);
  }

  // The PNG of the first name any theme has, the nearest size in that theme.
  std::string find(const std::vector<std::string>& names, int size) const
  {
    // The theme loop is outside the name loop, so a general name in the user's theme beats the
    // exact name in a later theme.
    for (const Theme& t : chain)
      for (const std::string& name : names) {
        std::string best;
        int bestDistance = 1 << 30;
        for (const ThemeDir& d : t.dirs) {
          int distance = sizeDistance(d, size);
          // Only a strictly smaller distance replaces the best, so a tie keeps the folder listed
          // first: with Fixed folders 16, 32 and 48 and a wanted 40 the distances are 24, 8 and 8,
          // and 32 wins. The test also spares the file checks for folders that cannot win.
          if (distance >= bestDistance)
            continue;
          for (const std::string& base : bases) {
            std::string p = base + "/" + t.name + "/" + d.path + "/" + name + ".png";
            if (isFile(p)) {
              best = p;
              bestDistance = distance;
              break;
            }
          }
        }
        if (!best.empty())
          return best;
      }
    return "";
  }
};

// --- 2. Pictures ---------------------------------------------------------------------

// A PNG scaled to size x size, as 0xAARRGGBB without premultiplied alpha.
bool readPicture(const std::string& path, int size, std::vector<uint32_t>& out)
{
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked,
  // and the surface is destroyed below on every path.
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) > 0 &&
            cairo_image_surface_get_height(png) > 0;
  cairo_surface_t* dst = ok ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size) : nullptr;
  if (ok && cairo_surface_status(dst) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(dst);
    // Each axis has its own factor, so a picture that is not square is stretched to fill the
    // square.
    double sx = double(size) / cairo_image_surface_get_width(png);
    double sy = double(size) / cairo_image_surface_get_height(png);
    // The scale must be set before the source, because cairo fixes the source pattern to the
    // coordinates in force when it is set.
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Drawing may still be pending; cairo requires the flush before the pixels are read directly.
    cairo_surface_flush(dst);
    const unsigned char* data = cairo_image_surface_get_data(dst);
    int stride = cairo_image_surface_get_stride(dst);
    out.resize(size_t(size) * size_t(size));
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++) {
        uint32_t p;
        // Rows start stride bytes apart, which need not be size * 4. A pixel is a 32-bit number in
        // the machine's byte order, so copying it whole puts alpha in the top byte everywhere.
        std::memcpy(&p, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
        uint32_t a = p >> 24;
        // Undoes cairo's premultiplied alpha: 0x80400000 has alpha 128 and red 64, and 64 * 255 /
        // 128 = 127 gives 0x807F0000. Alpha 0 would divide by zero, and the cap keeps a channel
        // from spilling into its neighbour.
        auto un = [&](int shift) { return a == 0 ? 0u : std::min(255u, ((p >> shift) & 0xFF) * 255 / a) << shift; };
        out[size_t(y) * size_t(size) + size_t(x)] = a == 0 ? 0 : (a << 24) | un(16) | un(8) | un(0);
      }
  } else
    ok = false;
  if (dst != nullptr)
    cairo_surface_destroy(dst);
  cairo_surface_destroy(png);
  return ok;
}

// A cache entry. One with found false records that the search failed, so it is not repeated; an
// empty mini means that only the normal picture exists.
struct Picture {
  bool found = false;
  int size = 0, miniSize = 0;
  std::vector<uint32_t> normal, mini;
};

// Guards cache() and also the first use of themes(), both of which are reached only with it held.
std::mutex cacheLock;
std::map<std::string, Picture>& cache()
{
  static auto* c = new std::map<std::string, Picture>();
  return *c;
}

Themes& themes()
{
  // Built once, by reading the index of every installed theme; a theme installed or chosen later
  // is not seen by a running process. It is never freed, so it stays usable while the process
  // exits.
  static auto* t = new Themes();
  return *t;
}

// The names to look for, most specific first: a directory and a program
// have their own, other files those of their content type.
std::vector<std::string> iconNames(const std::string& native, const struct stat& st, std::string& key)
{
  std::vector<std::string> names;
  if (S_ISDIR(st.st_mode)) {
    key = "inode/directory";
    return {"folder", "inode-directory"};
  }
  const os2::gpi::GioLibrary& gio = os2::gpi::gioLibrary();
  GFile* file = gio.g_file_new_for_path(native.c_str());
  GFileInfo* info =
      gio.g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
  const char* type = info != nullptr ? gio.g_file_info_get_content_type(info) : nullptr;
  key = type != nullptr ? type : "application/octet-stream";
  bool program = S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
  if (program) {
    // A program and a plain file can share a content type but look for different names, so the
    // prefix keeps their cache entries apart.
    key = "x-program:" + key;
    names.emplace_back("application-x-executable");
  }
  if (type != nullptr) {
    // Only a themed icon has names, hence the type check. The names belong to the icon and are
    // copied before it is released.
    GIcon* icon = gio.g_content_type_get_icon(type);
    if (icon != nullptr &&
        gio.g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(icon), gio.g_themed_icon_get_type()))
      for (const gchar* const* n = gio.g_themed_icon_get_names(reinterpret_cast<GThemedIcon*>(icon));
           n != nullptr && *n != nullptr; n++)
        names.emplace_back(*n);
    if (icon != nullptr)
      gio.g_object_unref(icon);
    gchar* generic = gio.g_content_type_get_generic_icon_name(type);
    if (generic != nullptr) {
      names.emplace_back(generic);
      gio.g_free(generic);
    }
  }
  // type points into info, so info can be released only after its last use above.
  if (info != nullptr)
    gio.g_object_unref(info);
  gio.g_object_unref(file);
  return names;
}

}  // namespace

// --- 3. The calls --------------------------------------------------------------------

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL)
{
  char native[4096];
  if (pszFileName == nullptr || LxToNativePath(pszFileName, native, sizeof native) != 0) {
    os2::pm::setError(PMERR_INVALID_STRING_PARM);
    return NULLHANDLE;
  }
  struct stat st {};
  // lstat lets a dangling symbolic link through; its mode is then the link's own, neither a
  // directory nor a program.
  if (::stat(native, &st) != 0 && ::lstat(native, &st) != 0) {
    os2::pm::setError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  int size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  int miniSize = std::max(1, size / 2);
  if (size <= 0)
    return NULLHANDLE;
  std::string key;
  std::vector<std::string> names = iconNames(native, st, key);
  // The size is part of the key, as in "text/plain:40", so a changed icon size leads to a new
  // search rather than a picture of the old size.
  key += ":" + std::to_string(size);
  Picture pic;
  {
    std::lock_guard<std::mutex> g(cacheLock);
    auto it = cache().find(key);
    // Copied out, so that the pointer is made after the lock is released.
    if (it != cache().end())
      pic = it->second;
    else {
      // Searched separately, because the nearest folder for 40 and for 20 can differ.
      std::string normal = themes().find(names, size), mini = themes().find(names, miniSize);
      pic.size = size;
      pic.miniSize = miniSize;
      pic.found = !normal.empty() && readPicture(normal, size, pic.normal);
      // A missing or unreadable small picture is no failure; only the normal one decides whether
      // an icon was found.
      if (pic.found && (mini.empty() || !readPicture(mini, miniSize, pic.mini)))
        pic.mini.clear();
      cache()[key] = pic;
    }
  }
  if (!pic.found) {
    os2::pm::setError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  return os2::pm::createImagePointer(pic.size, pic.size, pic.normal.data(), POINTL{0, 0}, pic.miniSize,
                                     pic.mini.empty() ? nullptr : pic.mini.data());
}

BOOL WinFreeFileIcon(HPOINTER hptr)
{
  // The cache holds pixels and not pointers, so it is untouched here and the next load of the same
  // type needs no new search.
  return WinDestroyPointer(hptr);
}
