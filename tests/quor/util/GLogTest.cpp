// GLog: the filter, module names and the log file.
//
// Index:
//   1. Record columns, the test option and the file fixture
//   2. Classes whose signatures the log takes apart
//   3. Filter and module names
//   4. The file: opening, records, columns, filters, failures, throws, rights,
//      links and threads
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os2.h"
#include "quor/exceptions/GFileNotFoundException.h"
#include "quor/exceptions/GIOException.h"
#include "quor/util/GLog.h"

namespace fs = std::filesystem;

// Read before any test can change it.
static const int FilterAtStart = GLog::GetFilterLevel();

namespace {

// The columns of one record, split at the tabs.
using Record = std::vector<std::string>;

// The enumerators index a Record, so their order must match the tab-separated columns of the file.
// A full record has ten.
enum Column { ColIndex, ColDate, ColTime, ColTID, ColModule, ColLine, ColObject, ColClass, ColMethod, ColMessage };

// std::getline yields no part after a final separator, so the empty one is added by hand: "a\t"
// gives "a" and "". Without that, a record with an empty message would have nine columns instead
// of ten. An empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator)
{
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    parts.push_back(part);
  if (!text.empty() && text.back() == separator)
    parts.push_back("");
  return parts;
}

// A missing file reads as an empty text, so records() then returns an empty list instead of
// failing.
std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A log-file option that names a fixed file and reports its fate.
class TestOption : public GLog::FileOption
{
public:
  GString name;
  // The counter and the flag live in the test, because GLog deletes the option and the test still
  // has to read them afterwards.
  int* resolved;
  bool* deleted;
  bool throws;

  TestOption(const GString& name, int* resolved, bool* deleted, bool throws = false)
      : name(name), resolved(resolved), deleted(deleted), throws(throws)
  {}
  virtual ~TestOption() override { *deleted = true; }
  virtual GString resolveFileName() override
  {
    // Counted before the throw, so that a failed attempt is seen too.
    ++*resolved;
    if (throws)
      throw GIOException("no name");
    return name;
  }
};

// The fixture works with native paths, while the option and GetLogFileName use the converted form.
// Expected names therefore have to pass through here before they are compared.
GString Os2Path(const fs::path& native)
{
  char buffer[CCHMAXPATH];
  APIRET rc = LxFromNativePath(native.c_str(), buffer, sizeof(buffer));
  EXPECT_EQ(NO_ERROR, rc) << native;
  return GString(buffer);
}

// The log is process-wide and opens one file per run; ctest runs each test in
// a process of its own. Run in one process, only the first file test runs.
class GLogFile : public ::testing::Test
{
protected:
  // Stays empty when SetUp skips the test, which tells TearDown that there is nothing to remove.
  fs::path dir;
  fs::path logPath;
  int resolved = 0;
  bool optionDeleted = false;

  void SetUp() override
  {
    // A name is also set after an open that failed, so a process whose only attempt was used up is
    // recognised here as well.
    if (!GLog::GetLogFileName().isEmpty())
      GTEST_SKIP() << "the log of this process is already open; run each GLog test in its own process";
    std::random_device random;
    // Tests may run at the same time in separate processes; the random numbers keep their
    // directories apart.
    dir = fs::temp_directory_path() / ("tarvo-glog-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir);
    logPath = dir / "tarvo.log";
    // The record counts in the tests include the platform record, which is written at PROD but not
    // at LOGGING_MAX.
    GLog::SetFilterLevel(GLog::PROD);
  }

  void TearDown() override
  {
    // With an error code, remove_all reports a failed cleanup here instead of throwing out of
    // TearDown.
    std::error_code ignored;
    if (!dir.empty())
      fs::remove_all(dir, ignored);
  }

  void useLogFile(const fs::path& path, bool throws = false)
  {
    // GLog takes over the option and deletes it. Nothing is opened yet: the name is resolved when
    // the first record is written, so a test can still change the filter or prepare the path after
    // this call.
    GLog::SetFileOption(new TestOption(Os2Path(path), &resolved, &optionDeleted, throws));
  }

  // Every line after the header, split into columns.
  std::vector<Record> records()
  {
    std::vector<std::string> lines = Split(ReadFile(logPath), '\n');
    std::vector<Record> result;
    // Starts at 1 to pass over the header. The empty-line test drops the part that Split adds
    // after the last line feed.
    for (size_t i = 1; i < lines.size(); i++) {
      if (!lines[i].empty())
        result.push_back(Split(lines[i], '\t'));
    }
    return result;
  }

  std::vector<Record> recordsWithMessage(const std::string& prefix)
  {
    std::vector<Record> result;
    for (const Record& record : records()) {
      // rfind with position 0 can match only at the start, which makes this a prefix test. The
      // size check keeps a short record from being indexed past its end.
      if (record.size() > ColMessage && record[ColMessage].rfind(prefix, 0) == 0)
        result.push_back(record);
    }
    return result;
  }
};

// Classes whose compiler-made signature texts the log must take apart.
class GLogTestFile
{
public:
  // A nested class, so that the class column has to keep both names, GLogTestFile::List.
  class List
  {
  public:
    void fill() { GTRACE_(GLog::PROD, "fill"); }
  };
};

class GLogTestProgram
{
public:
  GLogTestProgram(bool, bool, bool) { GTRACE_(GLog::PROD, "constructor"); }
  ~GLogTestProgram() { GTRACE_(GLog::PROD, "destructor"); }
  // The return type begins with const and ends in a pointer, so the class name is not simply what
  // follows the first blank. The static macro is needed as there is no object to log.
  static const char* StaticHelper(const GString&)
  {
    GSTATIC_TRACE_(GLog::PROD, "static");
    return "";
  }
  const GString* constMethod(int) const
  {
    GTRACE_(GLog::PROD, "const");
    return nullptr;
  }
  bool operator==(const GLogTestProgram&) const
  {
    GTRACE_(GLog::PROD, "operator");
    return true;
  }
  virtual void virtualMethod() { GTRACE_(GLog::PROD, "virtual"); }
};

// The signature of a template member can carry template arguments and a list of their values; the
// class column is expected to show the bare GLogTestBox.
template <class T>
class GLogTestBox
{
public:
  T get(const T& fallback) const
  {
    GTRACE_(GLog::PROD, "template");
    return fallback;
  }
};

}  // namespace

// Stands outside the unnamed namespace, so its signature has no scope before the function name and
// the class column falls back to {UnknownClass}.
static void FreeFunction(int, const char*[])
{
  GSTATIC_TRACE_(GLog::PROD, "free");
}

// Filter -------------------------------------------------------------------

TEST(GLogFilter, IsProdFromProcessStart)
{
  EXPECT_EQ(GLog::PROD, FilterAtStart);
}

TEST(GLogFilter, AdmitsLevelsFromTheFilterUpAndNothingAtMax)
{
  // Rows: filter OFF to MAX; columns: record levels 0 to 3.
  const bool expected[5][4] = {
      {true, true, true, true},    {false, true, true, true},    {false, false, true, true},
      {false, false, false, true}, {false, false, false, false},
  };
  // A record passes when its level is at least the filter: at filter 2, levels 2 and 3 pass. Since
  // 3 is the highest record level, filter 4 stops them all. A level of -1 is refused even at
  // filter 0.
  for (int filter = 0; filter <= 4; filter++) {
    GLog::SetFilterLevel(filter);
    EXPECT_EQ(filter, GLog::GetFilterLevel());
    for (int level = 0; level <= 3; level++)
      EXPECT_EQ(expected[filter][level], GLog::Filter(level)) << "filter " << filter << " level " << level;
    EXPECT_FALSE(GLog::Filter(-1));
  }
  // The filter is process-wide, so it is put back for tests that run later in the same process.
  GLog::SetFilterLevel(GLog::PROD);
}

TEST(GLogFilter, ParsesTheFirstNameTheTextBeginsWith)
{
  // The text only has to begin with a name, in either case, so "Offline" counts as OFF. A leading
  // blank is not skipped and "of" is too short; both give PROD, as does a null pointer.
  const struct {
    const char* text;
    int level;
  } cases[] = {
      {"OFF", GLog::LOGGING_OFF},     {"off", GLog::LOGGING_OFF}, {"Offline", GLog::LOGGING_OFF},
      {"DEBUG", GLog::DEBUG},         {"debugging", GLog::DEBUG}, {"test", GLog::TEST},
      {"PROD", GLog::PROD},           {"production", GLog::PROD}, {"MAX", GLog::LOGGING_MAX},
      {"maximum", GLog::LOGGING_MAX}, {"", GLog::PROD},           {"xyz", GLog::PROD},
      {" off", GLog::PROD},           {"of", GLog::PROD},         {nullptr, GLog::PROD},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.level, GLog::ParseFilterLevel(c.text)) << (c.text ? c.text : "(null)");
}

TEST(GLogModuleName, IsThePathAfterItsLastSeparator)
{
  // Both slash kinds count, whichever comes last: "src/a\\b/c.cpp" gives "c.cpp". When nothing
  // follows the last separator the whole path is returned, so the column does not become empty.
  const struct {
    const char* path;
    const char* module;
  } cases[] = {
      {"C:\\src\\quor\\GLog.cpp", "GLog.cpp"},
      {"/work/src/quor/util/GLog.cpp", "GLog.cpp"},
      {"src/a\\b/c.cpp", "c.cpp"},
      {"GLog.cpp", "GLog.cpp"},
      {"C:\\dir\\", "C:\\dir\\"},
      {"dir/", "dir/"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GString(c.module), GLog::GetModuleName(c.path)) << c.path;
  EXPECT_EQ(GString(""), GLog::GetModuleName(nullptr));
}

// The file --------------------------------------------------------------------

TEST_F(GLogFile, NothingIsOpenedBeforeTheOptionExists)
{
  // Without an option the record is lost, not kept for later. It does not use up the single
  // attempt to open the file either, as the next call shows.
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "dropped");
  EXPECT_TRUE(GLog::GetLogFileName().isEmpty());
  useLogFile(logPath);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "kept");
  EXPECT_EQ(1, resolved);
  EXPECT_TRUE(optionDeleted);
  EXPECT_EQ(Os2Path(logPath), GLog::GetLogFileName());
  EXPECT_TRUE(recordsWithMessage("dropped").empty());
  EXPECT_EQ(1u, recordsWithMessage("kept").size());
}

TEST_F(GLogFile, HeaderOnceThenPlatformRecordThenOneRecordPerCall)
{
  useLogFile(logPath);
  for (int i = 0; i < 3; i++)
    GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", GString("record ") + i);
  std::string text = ReadFile(logPath);
  std::vector<std::string> lines = Split(text, '\n');
  ASSERT_EQ(6u, lines.size());  // header, platform, three records, the empty rest after the last LF
  EXPECT_EQ("Index\tDate\tTime\tTID\tModule\tLine\tObject\tClass\tMethod\tMessage", lines[0]);
  // The search starts at position 1 because the header itself stands at 0; a second header
  // anywhere would be found.
  EXPECT_EQ(std::string::npos, text.find("Index\tDate", 1));
  EXPECT_EQ("", lines[5]);

  std::vector<Record> all = records();
  ASSERT_EQ(4u, all.size());
  const Record& platform = all[0];
  // The log writes the platform record itself while opening the file, ahead of the record that
  // caused the opening. The caller's records therefore start at index 2.
  EXPECT_EQ("1", platform[ColIndex]);
  EXPECT_EQ("GLog.cpp", platform[ColModule]);
  // The two blanks pad the text to ten characters, the width of an address such as 0x0012ABCD, so
  // the column keeps its width.
  EXPECT_EQ("{Static}  ", platform[ColObject]);
  EXPECT_EQ("GLog", platform[ColClass]);
  EXPECT_EQ("OpenLogFile()", platform[ColMethod]);
  EXPECT_TRUE(std::regex_match(platform[ColMessage], std::regex("Operating System detected: '.+'")))
      << platform[ColMessage];
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(std::to_string(i + 2), all[i + 1][ColIndex]);
    EXPECT_EQ("record " + std::to_string(i), all[i + 1][ColMessage]);
  }
}

TEST_F(GLogFile, RecordColumnsHaveTheirFormats)
{
  useLogFile(logPath);
  int object = 0;
  // Holds the number of the line below, so the Log call must stay directly under this one.
  int line = __LINE__ + 1;
  GLog::Log(&typeid(object), &object, __FILE__, line, "void GFile::List::fill()", "the message");
  std::vector<Record> found = recordsWithMessage("the message");
  ASSERT_EQ(1u, found.size());
  const Record& r = found[0];
  ASSERT_EQ(10u, r.size());
  EXPECT_TRUE(std::regex_match(r[ColIndex], std::regex("[0-9]+")));
  EXPECT_TRUE(std::regex_match(r[ColDate], std::regex("[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}"))) << r[ColDate];
  EXPECT_TRUE(std::regex_match(r[ColTime], std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"))) << r[ColTime];
  EXPECT_TRUE(std::regex_match(r[ColTID], std::regex("0x[0-9A-F]{8}"))) << r[ColTID];
  EXPECT_EQ("GLogTest.cpp", r[ColModule]);
  EXPECT_EQ(std::to_string(line), r[ColLine]);
  char address[16];
  // The column has room for eight hex digits, so on a 64-bit system only the low 32 bits of the
  // address are expected.
  std::snprintf(address, sizeof(address), "0x%08X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(&object)));
  EXPECT_EQ(address, r[ColObject]);
  // The class comes from the signature text, although the type passed to Log was int. The type is
  // used only when the text names no class.
  EXPECT_EQ("GFile::List", r[ColClass]);
  EXPECT_EQ("fill()", r[ColMethod]);
}

TEST_F(GLogFile, ClassAndMethodColumnsFromCompilerSignatures)
{
  useLogFile(logPath);
  GLogTestFile::List().fill();
  {
    // The inner block ends the life of the object before the template call. That puts the
    // destructor record after the virtual one and before the template one, the order the table
    // below relies on.
    GLogTestProgram program(true, true, true);
    (void)GLogTestProgram::StaticHelper("x");
    (void)program.constMethod(1);
    (void)(program == program);
    program.virtualMethod();
  }
  (void)GLogTestBox<GString>().get("y");
  FreeFunction(0, nullptr);

  const struct {
    const char* message;
    const char* className;
    const char* method;
  } cases[] = {
      {"fill", "GLogTestFile::List", "fill()"},
      {"constructor", "GLogTestProgram", "GLogTestProgram()"},
      {"static", "GLogTestProgram", "StaticHelper()"},
      {"const", "GLogTestProgram", "constMethod()"},
      {"operator", "GLogTestProgram", "operator==()"},
      {"virtual", "GLogTestProgram", "virtualMethod()"},
      {"destructor", "GLogTestProgram", "~GLogTestProgram()"},
      {"template", "GLogTestBox", "get()"},
      {"free", "{UnknownClass}", "FreeFunction()"},
  };
  std::vector<Record> all = records();
  // One platform record plus one for each case. The records are matched to the cases by position,
  // so the calls above and the table must stay in the same order.
  ASSERT_EQ(1u + std::size(cases), all.size());
  for (size_t i = 0; i < std::size(cases); i++) {
    const Record& r = all[i + 1];
    EXPECT_EQ(cases[i].message, r[ColMessage]);
    // The test's classes live in an unnamed namespace, which the compilers
    // name in their own ways; the rest of the column must match.
    std::string className = r[ColClass];
    // Only one of the two spellings can stand at the front, so at most one is removed;
    // FreeFunction has neither and passes unchanged.
    for (const char* scope : {"(anonymous namespace)::", "{anonymous}::"}) {
      if (className.rfind(scope, 0) == 0)
        className.erase(0, std::string(scope).size());
    }
    EXPECT_EQ(cases[i].className, className) << cases[i].message;
    EXPECT_EQ(cases[i].method, r[ColMethod]) << cases[i].message;
  }
}

TEST_F(GLogFile, ClassAndMethodColumnsFromSignatureTexts)
{
  useLogFile(logPath);
  // The return type, the arguments, a trailing const and template arguments are cut away. The hard
  // cases are signs with two meanings: the parenthesis of "(anonymous namespace)" does not open
  // the arguments, the "<" of operator< does not open a template list, and operator() keeps its
  // own pair before the added one. Blanks inside "operator const char*" belong to the name. A
  // lambda is recorded under the method that encloses it, here Outer and method().
  const struct {
    const char* text;
    const char* className;
    const char* method;
  } cases[] = {
      {"GProgram::GProgram(bool, bool, bool)", "GProgram", "GProgram()"},
      {"main(int, const char *[])", "{UnknownClass}", "main()"},
      {"int main(int, const char **)", "{UnknownClass}", "main()"},
      {"void GFile::List::fill()", "GFile::List", "fill()"},
      {"GException::logForGThrow(const char *, int) const", "GException", "logForGThrow()"},
      {"static void GLog::OpenLogFile()", "GLog", "OpenLogFile()"},
      {"virtual GProgram::~GProgram()", "GProgram", "~GProgram()"},
      {"const GString& GKeyBag<T>::Entry::key() const [with T = GString]", "GKeyBag::Entry", "key()"},
      {"GArray<GString, int>* Foo::make(std::map<int, int>, const std::string&)", "Foo", "make()"},
      {"std::string Foo::bar(std::vector<int>)", "Foo", "bar()"},
      {"GString::operator const char*() const", "GString", "operator const char*()"},
      {"bool GString::operator<(const GString&) const", "GString", "operator<()"},
      {"GString& GString::operator<<=(int)", "GString", "operator<<=()"},
      {"void GFunctor::operator()(int)", "GFunctor", "operator()()"},
      {"void (anonymous namespace)::Helper::run()", "(anonymous namespace)::Helper", "run()"},
      {"void {anonymous}::Helper::run()", "{anonymous}::Helper", "run()"},
      {"auto Outer::method()::(anonymous class)::operator()() const", "Outer", "method()"},
      {"static const char *GSystem::Name(const int &)", "GSystem", "Name()"},
      {"const int *(anonymous namespace)::P::get(int) const", "(anonymous namespace)::P", "get()"},
      {"GString &GString::operator<<=(int)", "GString", "operator<<=()"},
      {"plainName", "{UnknownClass}", "plainName()"},
  };
  for (const auto& c : cases)
    GLog::Log(nullptr, nullptr, __FILE__, __LINE__, c.text, c.text);
  std::vector<Record> all = records();
  ASSERT_EQ(1u + std::size(cases), all.size());
  for (size_t i = 0; i < std::size(cases); i++) {
    const Record& r = all[i + 1];
    EXPECT_EQ(cases[i].className, r[ColClass]) << cases[i].text;
    EXPECT_EQ(cases[i].method, r[ColMethod]) << cases[i].text;
  }
}

TEST_F(GLogFile, StaticRecordsAndRecordsWithoutClassText)
{
  useLogFile(logPath);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "helper(int)", "static");
  // typeid of the pointer variable gives the pointer type and does not dereference it, so the null
  // value does no harm here.
  GLogTestProgram* noObject = nullptr;
  GString typed("value");
  // The signature names no class, so the class column is filled from the type information instead.
  GLog::Log(&typeid(typed), &typed, __FILE__, __LINE__, "helper(int)", "typed");
  GLog::Log(&typeid(typed), &typed, __FILE__, __LINE__, nullptr, "no method");
  // A null object counts as static even when a type is given. A null message leaves the last
  // column empty, but the column is still there because Split adds a part after the final tab.
  GLog::Log(&typeid(noObject), nullptr, __FILE__, __LINE__, nullptr, static_cast<const char*>(nullptr));

  std::vector<Record> all = records();
  ASSERT_EQ(5u, all.size());
  EXPECT_EQ("{Static}  ", all[1][ColObject]);
  EXPECT_EQ("{UnknownClass}", all[1][ColClass]);
  EXPECT_EQ("helper()", all[1][ColMethod]);
  EXPECT_EQ("GString", all[2][ColClass]);
  EXPECT_EQ("helper()", all[2][ColMethod]);
  EXPECT_EQ("GString", all[3][ColClass]);
  EXPECT_EQ("", all[3][ColMethod]);
  EXPECT_EQ("{Static}  ", all[4][ColObject]);
  EXPECT_EQ("", all[4][ColMessage]);
}

TEST_F(GLogFile, FiltersDecideWhatTracesWrite)
{
  useLogFile(logPath);
  // In the messages below, the word is the filter in force and the digit is the level of the
  // record. A message is expected in the file when its digit is not below the filter: debug-1 is
  // written, debug-0 is not.
  GLog::SetFilterLevel(GLog::LOGGING_OFF);
  GSTATIC_TRACE_(GLog::LOGGING_OFF, "off-0");
  GSTATIC_TRACE_(GLog::DEBUG, "off-1");
  GLog::SetFilterLevel(GLog::DEBUG);
  GSTATIC_TRACE_(GLog::LOGGING_OFF, "debug-0");
  GSTATIC_TRACE_(GLog::DEBUG, "debug-1");
  GSTATIC_TRACE_(GLog::PROD, "debug-3");
  GLog::SetFilterLevel(GLog::TEST);
  GSTATIC_TRACE_(GLog::DEBUG, "test-1");
  GSTATIC_TRACE_(GLog::TEST, "test-2");
  GLog::SetFilterLevel(GLog::PROD);
  GSTATIC_TRACE_(GLog::TEST, "prod-2");
  GSTATIC_TRACE_(GLog::PROD, "prod-3");
  GLog::SetFilterLevel(GLog::LOGGING_MAX);
  GSTATIC_TRACE_(GLog::PROD, "max-3");
  GLog::SetFilterLevel(GLog::PROD);

  // The library's own traces (of the platform query, at OFF) are left out.
  std::vector<std::string> written;
  for (const Record& r : records()) {
    if (std::regex_match(r[ColMessage], std::regex("(off|debug|test|prod|max)-[0-3]")))
      written.push_back(r[ColMessage]);
  }
  EXPECT_EQ(std::vector<std::string>({"off-0", "off-1", "debug-1", "debug-3", "test-2", "prod-3"}), written);
}

TEST_F(GLogFile, FailedOpenCreatesNothingAndIsNeverRetried)
{
  // The parent directory does not exist and the log does not create it, so the open fails. The
  // resolved name is still reported by GetLogFileName afterwards.
  fs::path missing = dir / "missing" / "tarvo.log";
  useLogFile(missing);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "first");
  EXPECT_EQ(1, resolved);
  EXPECT_TRUE(optionDeleted);
  EXPECT_EQ(Os2Path(missing), GLog::GetLogFileName());
  EXPECT_FALSE(fs::exists(missing));

  // Neither the directory appearing nor a new option brings a second attempt.
  fs::create_directories(missing.parent_path());
  // The second option has its own counter and flag, so it can be told apart from the first. It is
  // deleted inside SetFileOption, before another record is logged, and its name is never resolved.
  int secondResolved = 0;
  bool secondDeleted = false;
  GLog::SetFileOption(new TestOption(Os2Path(logPath), &secondResolved, &secondDeleted));
  EXPECT_TRUE(secondDeleted);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "second");
  EXPECT_EQ(0, secondResolved);
  EXPECT_EQ(1, resolved);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(logPath));
}

TEST_F(GLogFile, OptionThatFailsToResolveIsTriedOnce)
{
  // The exception from the option must not leave Log, or the test would end here. The option is
  // deleted all the same, and the second call finds nothing left to try.
  useLogFile(logPath, true);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "first");
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "second");
  EXPECT_EQ(1, resolved);
  EXPECT_TRUE(optionDeleted);
  EXPECT_FALSE(fs::exists(logPath));
}

TEST_F(GLogFile, ThrowAtProdWritesOneRecordNamingFileLineAndMessage)
{
  useLogFile(logPath);
  int line = 0;
  try {
    // Like the throw, the reported place is the line of the gthrow_ call, so the two lines must
    // stay together.
    line = __LINE__ + 1;
    gthrow_(GFileNotFoundException("Unexpected EOF"));
  } catch (const GFileNotFoundException& e) {
    EXPECT_EQ(GString("Unexpected EOF"), e.getMessage());
  }
  try {
    // An empty message is replaced in the record by "No further information."
    gthrow_(GIOException(""));
  } catch (const GIOException&) {}
  GIOException noSite("no site");
  // Without a file name the record leaves out the place and has only the class and the message.
  noSite.logForGThrow(nullptr, 0);

  std::vector<Record> all = records();
  ASSERT_EQ(4u, all.size());
  const Record& thrown = all[1];
  EXPECT_EQ("GFileNotFoundException thrown at GLogTest.cpp#" + std::to_string(line) + ": Unexpected EOF",
            thrown[ColMessage]);
  // The class column names GException because the record is written in its logForGThrow method;
  // the class actually thrown appears only in the message. The object column holds an address, as
  // the call has an exception object.
  EXPECT_EQ("GException", thrown[ColClass]);
  EXPECT_EQ("logForGThrow()", thrown[ColMethod]);
  EXPECT_EQ("GException.cpp", thrown[ColModule]);
  EXPECT_NE("{Static}  ", thrown[ColObject]);
  EXPECT_TRUE(std::regex_match(all[2][ColMessage],
                               std::regex("GIOException thrown at GLogTest\\.cpp#[0-9]+: No further information\\.")))
      << all[2][ColMessage];
  EXPECT_EQ("GIOException: no site", all[3][ColMessage]);
}

TEST_F(GLogFile, ThrowAtMaxWritesNothing)
{
  GLog::SetFilterLevel(GLog::LOGGING_MAX);
  useLogFile(logPath);
  try {
    gthrow_(GIOException("quiet"));
  } catch (const GIOException&) {}
  // The filter is tested before the file is touched, so a refused record neither resolves the name
  // nor creates the file.
  EXPECT_FALSE(fs::exists(logPath));
  EXPECT_EQ(0, resolved);

  // A record written without a filter test still opens the file; the
  // platform record is filtered.
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "untested");
  std::vector<Record> all = records();
  ASSERT_EQ(1u, all.size());
  // The filtered platform record takes no number, so the first record written still has index 1.
  EXPECT_EQ("1", all[0][ColIndex]);
  EXPECT_EQ("untested", all[0][ColMessage]);
  GLog::SetFilterLevel(GLog::PROD);
}

TEST_F(GLogFile, IsReadableByTheUserOnly)
{
  useLogFile(logPath);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "private");
  ASSERT_TRUE(fs::exists(logPath));
  // The mask leaves out special bits such as the sticky bit. Equality then demands that group and
  // others have no rights and that the owner has no execute right.
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(logPath).permissions() & fs::perms::all);
}

TEST_F(GLogFile, ReplacesAnExistingFile)
{
  {
    // The inner block closes the stream, so the old text is in the file before the log opens it.
    std::ofstream old(logPath);
    old << "an older run's log, much longer than the new one will be at first\n";
  }
  useLogFile(logPath);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "new");
  std::string text = ReadFile(logPath);
  // The header at position 0 shows that the log starts afresh and does not append to the old text.
  EXPECT_EQ(0u, text.find("Index\t"));
  EXPECT_EQ(std::string::npos, text.find("older run"));
}

TEST_F(GLogFile, SymbolicLinkAtTheLogNameIsNotFollowed)
{
  fs::path target = dir / "precious.txt";
  {
    std::ofstream out(target);
    out << "keep";
  }
  fs::create_symlink(target, logPath);
  useLogFile(logPath);
  GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "main()", "must not land in the target");
  // The log must neither write through the link nor replace it with a file of its own. The count
  // of 1 below shows that the name was resolved, so the target was not spared merely because no
  // attempt was made.
  EXPECT_EQ("keep", ReadFile(target));
  EXPECT_TRUE(fs::is_symlink(logPath));
  EXPECT_EQ(1, resolved);
}

TEST_F(GLogFile, RecordsOfManyThreadsStayWholeAndInIndexOrder)
{
  useLogFile(logPath);
  const int threads = 4;
  const int perThread = 50;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++) {
    // The thread number is captured by value, because the loop changes its variable while the
    // workers run.
    workers.emplace_back([t] {
      for (int i = 0; i < perThread; i++)
        GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "worker()", GString("thread ") + t + " record " + i);
    });
  }
  // The file is read only after all workers have ended; otherwise records could still be missing.
  for (std::thread& worker : workers)
    worker.join();

  std::vector<Record> all = records();
  // 4 threads with 50 records each, plus one platform record, make 201. A file opened twice by
  // competing threads would change this sum.
  ASSERT_EQ(1u + threads * perThread, all.size());
  for (size_t i = 0; i < all.size(); i++) {
    // Ten columns in each line show that no record was broken up by another. Index and position
    // must agree too, so taking a number and writing the record have to happen as one step under
    // the same lock.
    ASSERT_EQ(10u, all[i].size()) << i;
    EXPECT_EQ(std::to_string(i + 1), all[i][ColIndex]);
  }
}
