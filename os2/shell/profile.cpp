// The user profile: an INI file of the layer's in the user's configuration
// directory, with the national settings ("PM_National") that it does not hold
// taken from the process locale.
//
// Index: locating the file; reading it; the national settings of the locale;
// PrfQueryProfileString.
//
// Index:
//   1. Locating the file
//   2. Reading it
//   3. The national settings of the locale
//   4. PrfQueryProfileString

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../cp/fd.h"
#include "userdirs.h"
#include "os2/prf.h"

namespace os2 {
namespace {

// --- 1. Locating the file ------------------------------------------------------------

// OS2_USER_PROFILE names the file outright (tests point it at a file of their
// own); otherwise it is tarvo/os2user.ini in the XDG configuration directory.
std::string userProfilePath()
{
  const char* explicitPath = std::getenv("OS2_USER_PROFILE");
  if (explicitPath != nullptr && *explicitPath != '\0')
    return explicitPath;

  std::string configDir = XdgBaseDir("XDG_CONFIG_HOME", "/.config");
  if (configDir.empty())
    return std::string();
  return configDir + "/tarvo/os2user.ini";
}

// --- 2. Reading it -------------------------------------------------------------------

// A profile is a few hundred bytes; anything this large is not one of ours.
constexpr off_t MaxProfileSize = 1024 * 1024;

// The file's bytes, or nothing when it is missing, unreadable or not a file.
[[nodiscard]] std::optional<std::string> readProfileFile(const std::string& path)
{
  if (path.empty())
    return std::nullopt;
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0)
    return std::nullopt;
  struct stat info {};
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxProfileSize)
    return std::nullopt;
  std::string content;
  char chunk[4096];
  for (;;) {
    ssize_t n = read(file.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return std::nullopt;
    }
    if (n == 0)
      break;
    content.append(chunk, static_cast<size_t>(n));
    if (content.size() > static_cast<size_t>(MaxProfileSize))
      return std::nullopt;
  }
  return content;
}

std::string_view trimBlanks(std::string_view text)
{
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos)
    return std::string_view();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// The file holds "[application]" lines and "key=value" lines below them; lines
// that begin with ';' or '#' are comments. Names match exactly, the first
// occurrence counts. The value is everything after the '=' up to the line end,
// blanks included (a thousands separator may be a blank); a value inside
// double quotes loses them, so that a blank can also be written visibly.
std::optional<std::string> findProfileValue(const std::string& content, std::string_view app, std::string_view key)
{
  bool inApp = false;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos)
      end = content.size();
    std::string_view line(content.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);

    std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#')
      continue;
    if (trimmed[0] == '[') {
      size_t close = trimmed.find(']');
      inApp = close != std::string_view::npos && trimmed.substr(1, close - 1) == app;
      continue;
    }
    if (!inApp)
      continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimBlanks(line.substr(0, equals)) != key)
      continue;
    std::string_view value = line.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

// --- 3. The national settings of the locale ------------------------------------------

class LocaleObject
{
public:
  explicit LocaleObject(locale_t handle) : handle(handle) {}
  ~LocaleObject()
  {
    if (handle != locale_t(0))
      freelocale(handle);
  }
  LocaleObject(const LocaleObject&) = delete;
  LocaleObject& operator=(const LocaleObject&) = delete;
  locale_t get() const { return handle; }

private:
  locale_t handle;
};

// The locale name that the C library would take for a category: LC_ALL, then
// the category's own variable, then LANG.
std::string localeNameFor(const char* categoryVariable)
{
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return std::string();
}

bool isPosixLocaleName(const std::string& name)
{
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// The locale of a category as the environment names it, without touching the
// process locale (the program relies on the "C" character classes). The "C"
// locale and a locale that is not installed give nothing, so that the
// profile's own defaults stay.
locale_t openLocaleFor(int categoryMask, const char* categoryVariable)
{
  std::string name = localeNameFor(categoryVariable);
  if (isPosixLocaleName(name))
    return locale_t(0);
  return newlocale(categoryMask, name.c_str(), locale_t(0));
}

// One field of a strftime format: its kind and the literal text before it.
struct FormatField {
  char kind;           // 'D', 'M', 'Y' for dates; 'H' (24-hour), 'I' (12-hour), 'N' minutes, 'S' seconds
  std::string before;  // literal text since the previous field
};

std::vector<FormatField> parseFormat(std::string_view format, int depth = 0)
{
  std::vector<FormatField> fields;
  std::string literal;
  for (size_t i = 0; i < format.size(); i++) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      literal += c;
      continue;
    }
    i++;
    // Flags, a width and the E and O modifiers of glibc.
    while (i < format.size() && std::strchr("-_0^#", format[i]) != nullptr)
      i++;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
      i++;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O'))
      i++;
    if (i >= format.size())
      break;
    const char* expansion = nullptr;
    char kind = 0;
    switch (format[i]) {
    case '%':
      literal += '%';
      continue;
    case 'n':
      literal += '\n';
      continue;
    case 't':
      literal += '\t';
      continue;
    case 'd':
    case 'e':
      kind = 'D';
      break;
    case 'm':
    case 'b':
    case 'B':
    case 'h':
      kind = 'M';
      break;
    case 'y':
    case 'Y':
      kind = 'Y';
      break;
    case 'H':
    case 'k':
      kind = 'H';
      break;
    case 'I':
    case 'l':
      kind = 'I';
      break;
    case 'M':
      kind = 'N';
      break;
    case 'S':
      kind = 'S';
      break;
    case 'D':
      expansion = "%m/%d/%y";
      break;
    case 'F':
      expansion = "%Y-%m-%d";
      break;
    case 'T':
      expansion = "%H:%M:%S";
      break;
    case 'R':
      expansion = "%H:%M";
      break;
    case 'r':
      expansion = "%I:%M:%S %p";
      break;
    default:
      kind = '?';
      break;  // weekday names, AM/PM and the like
    }
    if (expansion != nullptr) {
      if (depth > 0)
        continue;
      std::vector<FormatField> inner = parseFormat(expansion, depth + 1);
      for (size_t k = 0; k < inner.size(); k++) {
        if (k == 0)
          inner[k].before = literal + inner[k].before;
        fields.push_back(inner[k]);
      }
      literal.clear();
      continue;
    }
    fields.push_back({kind, literal});
    literal.clear();
  }
  return fields;
}

struct DateSettings {
  std::optional<int> order;
  std::optional<std::string> separator;
};

DateSettings dateSettingsOf(const char* dateFormat)
{
  DateSettings settings;
  std::vector<FormatField> dateFields;
  for (const FormatField& field : parseFormat(dateFormat)) {
    if (field.kind == 'D' || field.kind == 'M' || field.kind == 'Y')
      dateFields.push_back(field);
  }
  if (dateFields.size() != 3)
    return settings;
  std::string order{dateFields[0].kind, dateFields[1].kind, dateFields[2].kind};
  if (order == "MDY")
    settings.order = 0;
  else if (order == "DMY")
    settings.order = 1;
  else if (order == "YMD")
    settings.order = 2;
  else if (order == "YDM")
    settings.order = 3;
  // The program puts one separator between both pairs; a format with two
  // different ones (a word after each part) has none that fits.
  if (dateFields[1].before == dateFields[2].before && !dateFields[1].before.empty())
    settings.separator = dateFields[1].before;
  return settings;
}

struct TimeSettings {
  std::optional<int> clock;  // 0 for the 12-hour clock, 1 for the 24-hour clock
  std::optional<std::string> separator;
};

TimeSettings timeSettingsOf(const char* timeFormat)
{
  TimeSettings settings;
  std::vector<FormatField> fields = parseFormat(timeFormat);
  for (size_t i = 0; i < fields.size(); i++) {
    if (fields[i].kind != 'H' && fields[i].kind != 'I')
      continue;
    settings.clock = fields[i].kind == 'H' ? 1 : 0;
    if (i + 1 < fields.size() && fields[i + 1].kind == 'N' && !fields[i + 1].before.empty())
      settings.separator = fields[i + 1].before;
    break;
  }
  return settings;
}

std::optional<std::string> nonEmpty(const char* text)
{
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  return std::string(text);
}

// The value of one "PM_National" key as the process locale gives it.
std::optional<std::string> nationalValueFromLocale(std::string_view key)
{
  if (key == "sThousand" || key == "sDecimal") {
    LocaleObject numeric(openLocaleFor(LC_NUMERIC_MASK, "LC_NUMERIC"));
    if (numeric.get() == locale_t(0))
      return std::nullopt;
    if (key == "sDecimal")
      return nonEmpty(nl_langinfo_l(RADIXCHAR, numeric.get()));
    // A locale may group with nothing at all; that is its setting, not a gap.
    const char* separator = nl_langinfo_l(THOUSEP, numeric.get());
    return std::string(separator != nullptr ? separator : "");
  }

  LocaleObject time(openLocaleFor(LC_TIME_MASK, "LC_TIME"));
  if (time.get() == locale_t(0))
    return std::nullopt;
  if (key == "iDate" || key == "sDate") {
    DateSettings settings = dateSettingsOf(nl_langinfo_l(D_FMT, time.get()));
    if (key == "iDate")
      return settings.order ? std::optional<std::string>(std::to_string(*settings.order)) : std::nullopt;
    return settings.separator;
  }
  if (key == "iTime" || key == "sTime") {
    TimeSettings settings = timeSettingsOf(nl_langinfo_l(T_FMT, time.get()));
    if (key == "iTime")
      return settings.clock ? std::optional<std::string>(std::to_string(*settings.clock)) : std::nullopt;
    return settings.separator;
  }
  // A 24-hour locale often has no morning and afternoon texts; the profile's
  // defaults are better than none should the user switch to the 12-hour clock.
  if (key == "s1159")
    return nonEmpty(nl_langinfo_l(AM_STR, time.get()));
  if (key == "s2359")
    return nonEmpty(nl_langinfo_l(PM_STR, time.get()));
  return std::nullopt;
}

ULONG storeString(const char* text, size_t length, PVOID buffer, ULONG bufferMax)
{
  if (buffer == nullptr || bufferMax == 0)
    return 0;
  size_t n = length < bufferMax - 1 ? length : bufferMax - 1;
  std::memcpy(buffer, text, n);
  static_cast<char*>(buffer)[n] = '\0';
  return static_cast<ULONG>(n + 1);
}

}  // namespace
}  // namespace os2

// --- 4. PrfQueryProfileString --------------------------------------------------------

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultValue, PVOID buffer, ULONG bufferMax)
{
  if (buffer != nullptr && bufferMax > 0)
    static_cast<char*>(buffer)[0] = '\0';
  // Listing the applications or keys of a profile is not offered.
  if (app == nullptr || key == nullptr)
    return 0;

  std::optional<std::string> value;
  if (hini == HINI_USERPROFILE || hini == HINI_PROFILE) {
    std::optional<std::string> content = os2::readProfileFile(os2::userProfilePath());
    if (content)
      value = os2::findProfileValue(*content, app, key);
    if (!value && std::strcmp(app, "PM_National") == 0)
      value = os2::nationalValueFromLocale(key);
  } else if (hini != HINI_SYSTEMPROFILE) {
    // Profiles opened by the program are not offered: no such handle exists.
    return 0;
  }

  if (value)
    return os2::storeString(value->data(), value->size(), buffer, bufferMax);
  if (defaultValue != nullptr)
    return os2::storeString(defaultValue, std::strlen(defaultValue), buffer, bufferMax);
  return 0;
}
