// The program over drive W: with both panels in folders of the test's own,
// for the command line's own commands: what they write to the console, and
// the program's environment put back after the test.
#ifndef TESTS_VORN_CONSOLE_COMMANDLINEFIXTURE_H
#define TESTS_VORN_CONSOLE_COMMANDLINEFIXTURE_H

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GCmdLineParameters.h"
#include "vorn/VornFixture.h"
#include "vorn/console/VornCmdLineEntry.h"
#include "vorn/console/VornConsoleMonitor.h"
#include "vorn/panel/VornFilePanel.h"

namespace vorntest {

class CommandLineFixture : public VornDriveFixture
{
protected:
  std::string iniSwitch;
  std::map<std::string, GString> savedVars;

  void SetUp() override
  {
    VornDriveFixture::SetUp();
    std::filesystem::create_directories(root / "left/sub");
    std::filesystem::create_directories(root / "right");
    char os2Ini[4096];
    ASSERT_EQ(NO_ERROR, LxFromNativePath(iniPath.c_str(), os2Ini, sizeof(os2Ini)));
    iniSwitch = std::string(" -iniFile \"") + os2Ini + "\"";
  }

  void TearDown() override
  {
    if (vorn) {
      for (const auto& [name, value] : savedVars)
        GProgram::GetProgram().setEnvironmentVar(GString(name.c_str()) + "=" + value);
    }
    VornDriveFixture::TearDown();
  }

  // Starts the program with the left panel current.
  void startProgram()
  {
    EXPECT_EQ(NO_ERROR, GFile::SetCurrentDir(savedDir));
    const std::string line = std::string("-leftDir W:\\left -rightDir W:\\right") + iniSwitch;
    start(line.c_str());
    ASSERT_EQ(0, runToEnd());
    vorn->curPanel = vorn->leftPanel;
    pump();
    vorn->conMon->removeAllText();
  }

  VornCmdLineEntry& entry() { return VornCmdLineEntry::GetCmdLineEntry(); }
  VornFilePanel& left() { return *vorn->leftPanel; }

  // A variable of the program's environment for this test only.
  void setVar(const char* name, const GString& value)
  {
    if (savedVars.count(name) == 0)
      savedVars[name] = GProgram::GetProgram().getEnvironmentVar(name, GString::Empty);
    GProgram::GetProgram().setEnvironmentVar(GString(name) + "=" + value);
  }

  // The console's text, its lines joined by line feeds, without the line
  // end of the last one; the console is emptied for the next command.
  std::string takeConsole()
  {
    pump();
    std::string text;
    VornConsoleMonitor& m = *vorn->conMon;
    for (int i = 0; i < m.getLinesCount(); i++) {
      if (i > 0)
        text += "\n";
      text += m.getLine(i).cstring();
    }
    m.removeAllText();
    if (!text.empty() && text.back() == '\n')
      text.pop_back();
    return text;
  }

  // One of the program's own commands as the dispatcher hands it over.
  struct Outcome {
    bool result;
    bool goesOn;
    int flags;
  };
  Outcome own(const char* upperName, const char* params, const char* typed = nullptr)
  {
    const GString paramStr(params);
    GCmdLineParameters words(paramStr);
    Outcome o{false, false, 0};
    const GString orig = typed != nullptr ? GString(typed) : GString(upperName) + (*params ? " " : "") + paramStr;
    o.result = entry().runOwnCommand(upperName, orig, paramStr, words, o.flags, o.goesOn);
    return o;
  }

  // A text of the resources as the console shows it.
  static std::string Plain(const GString& text)
  {
    std::string s;
    for (int i = 0; i < text.length(); i++)
      if (text[i] != '\r')
        s += text[i];
    if (!s.empty() && s.back() == '\n')
      s.pop_back();
    return s;
  }
  static std::string Text(const char* key) { return Plain(GStringl(key)); }

  void writeFile(const std::filesystem::path& p, bool executable)
  {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    std::filesystem::permissions(p, executable
                                        ? std::filesystem::perms::owner_all
                                        : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
};

}  // namespace vorntest

#endif
