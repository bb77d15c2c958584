#include "vorn/console/VornSepSessionApps.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"

const GString VornSepSessionAppsList::SectionName = "SSA";

VornSepSessionApps::VornSepSessionApps(bool separateSessionForCommand, bool separateSessionForProgramFile)
    : separateSessionForCommand(separateSessionForCommand), separateSessionForProgramFile(separateSessionForProgramFile)
{}

VornSepSessionApps::~VornSepSessionApps() {}

VornSepSessionAppsList::VornSepSessionAppsList() : GKeyBag<VornSepSessionApps>(32, -3, true) {}

VornSepSessionAppsList::~VornSepSessionAppsList() {}

const std::vector<VornSepSessionAppsList::Row>& VornSepSessionAppsList::DefaultRows()
{
  // Programs that need a terminal of their own to be of any use.
  static const std::vector<Row> rows = {
      {"bash", true, true},   {"emacs", true, true},  {"fish", true, true},    {"ftp", true, true},
      {"htop", true, true},   {"less", true, true},   {"man", true, true},     {"mc", true, true},
      {"more", true, true},   {"most", true, true},   {"nano", true, true},    {"nvim", true, true},
      {"passwd", true, true}, {"python", true, true}, {"python3", true, true}, {"sftp", true, true},
      {"sh", true, true},     {"ssh", true, true},    {"su", true, true},      {"sudo", true, true},
      {"telnet", true, true}, {"top", true, true},    {"vi", true, true},      {"vim", true, true},
      {"zsh", true, true},
  };
  return rows;
}

void VornSepSessionAppsList::setDefaults()
{
  removeAll();
  for (const Row& r : DefaultRows())
    (void)put(r.name, new VornSepSessionApps(r.forCommand, r.forProgramFile));
}

VornSepSessionApps* VornSepSessionAppsList::getNoneConsoleProgram(const GString& name) const
{
  if (VornSepSessionApps* app = get(name))
    return app;
  if (VornSepSessionApps* app = get(GFile::GetName(name)))
    return app;
  return get(GFile::GetFileName(name));
}

void VornSepSessionAppsList::queryProfile(const GSectionBag& ini)
{
  const GKeyBag<GString>* section = ini.getSectionBag(SectionName);
  if (section == nullptr) {
    setDefaults();
    return;
  }
  removeAll();
  for (int i = 0; i < section->getCount(); i++) {
    const GString& v = section->getIndexedItem(i);
    // Lenient: only an explicit "0" turns a flag off.
    const bool forCommand = !(v.length() >= 1 && v[0] == '0');
    const bool forProgramFile = !(v.length() >= 3 && v[1] == ',' && v[2] == '0');
    // Of two keys that differ only in case the first stays.
    if (!containsKey(section->getKey(i)))
      (void)put(section->getKey(i), new VornSepSessionApps(forCommand, forProgramFile));
  }
}

void VornSepSessionAppsList::writeProfile(GSectionBag& ini, bool doWrite) const
{
  // An empty list is stored as none, so the next start takes the built-in one.
  if (!doWrite || getCount() == 0) {
    (void)ini.deleteSection(SectionName);
    return;
  }
  // The stored keys the list no longer holds, as spelt, go; the rest is
  // written over, so that a save that changes nothing leaves the file alone.
  if (const GKeyBag<GString>* stored = ini.getSectionBag(SectionName)) {
    for (int i = stored->getCount() - 1; i >= 0; i--) {
      const GString key = stored->getKey(i);
      const int index = findEntryIndex(key);
      if (index < 0 || !getKey(index).equals(key))
        (void)ini.deleteKey(SectionName, key);
    }
  }
  for (int i = 0; i < getCount(); i++) {
    const VornSepSessionApps& app = getIndexedItem(i);
    ini.putString(
        SectionName, getKey(i),
        GString("%c,%c",
                GVArgs(app.separateSessionForCommand ? '1' : '0').add(app.separateSessionForProgramFile ? '1' : '0')));
  }
}
