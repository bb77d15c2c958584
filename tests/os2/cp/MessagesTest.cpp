/*
 * Checks the texts, lengths and return codes of DosGetMessage. The tests that look at text go
 * through one helper, which turns the counted, unterminated buffer into a string and catches a
 * length beyond the buffer. Argument errors are tested on the call directly, because the helper
 * always passes valid pointers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os2.h"

namespace {

// The text of a message as DosGetMessage gives it (not zero-terminated).
APIRET GetText(ULONG number, std::string* text, ULONG bufferSize = 512)
{
  // The filler makes bytes that the call counts but did not write show up in the compared text.
  std::string buffer(bufferSize, '\x7F');
  // Larger than either buffer size used here (512 and 10), so a length the call never sets is
  // caught by the check below.
  ULONG length = 12345;
  char file[] = "OSO001.MSG";
  APIRET rc = DosGetMessage(nullptr, 0, buffer.data(), bufferSize, number, file, &length);
  // substr would silently cut an excessive length to the buffer's size, so it has to be refused
  // before that.
  if (length > bufferSize)
    return 0xFFFFFFFF;
  *text = buffer.substr(0, length);
  return rc;
}

TEST(DosGetMessage, GivesTheSystemTextEndingInCrLf)
{
  std::string text;
  ASSERT_EQ(NO_ERROR, GetText(ERROR_FILE_NOT_FOUND, &text));
  EXPECT_EQ("The system cannot find the file specified.\r\n", text);
  ASSERT_EQ(NO_ERROR, GetText(ERROR_TIMEOUT, &text));
  EXPECT_EQ("The time-out period has expired.\r\n", text);
}

TEST(DosGetMessage, KnowsEveryReturnCodeOfTheLayer)
{
  const ULONG codes[] = {
      ERROR_INVALID_FUNCTION,
      ERROR_FILE_NOT_FOUND,
      ERROR_PATH_NOT_FOUND,
      ERROR_TOO_MANY_OPEN_FILES,
      ERROR_ACCESS_DENIED,
      ERROR_INVALID_HANDLE,
      ERROR_NOT_ENOUGH_MEMORY,
      ERROR_INVALID_DRIVE,
      ERROR_CURRENT_DIRECTORY,
      ERROR_NOT_SAME_DEVICE,
      ERROR_NO_MORE_FILES,
      ERROR_WRITE_PROTECT,
      ERROR_NOT_READY,
      ERROR_SHARING_VIOLATION,
      ERROR_LOCK_VIOLATION,
      ERROR_HANDLE_EOF,
      ERROR_NOT_SUPPORTED,
      ERROR_FILE_EXISTS,
      ERROR_CANNOT_MAKE,
      ERROR_INVALID_PARAMETER,
      ERROR_INTERRUPT,
      ERROR_DEVICE_IN_USE,
      ERROR_TOO_MANY_SEMAPHORES,
      ERROR_SEM_OWNER_DIED,
      ERROR_BROKEN_PIPE,
      ERROR_OPEN_FAILED,
      ERROR_BUFFER_OVERFLOW,
      ERROR_DISK_FULL,
      ERROR_INVALID_NAME,
      ERROR_NO_CHILD_PROCESS,
      ERROR_CHILD_NOT_COMPLETE,
      ERROR_DIR_NOT_EMPTY,
      ERROR_FILENAME_EXCED_RANGE,
      ERROR_EAS_NOT_SUPPORTED,
      ERROR_TIMEOUT,
      ERROR_SEM_BUSY,
      ERROR_NOT_OWNER,
      ERROR_ALREADY_POSTED,
      ERROR_ALREADY_RESET,
      ERROR_TOO_MANY_POSTS,
      ERROR_TOO_MANY_SEM_REQUESTS,
      ERROR_MR_MSG_TOO_LONG,
      ERROR_MR_MID_NOT_FOUND,
      ERROR_MR_INV_IVCOUNT,
      // Codes the library produces itself or meets from other calls.
      26,
      29,
      30,
      31,
      39,
      108,
      183,
      191,
      193,
      232,
      250,
      254,
      255,
      287,
      487,
  };
  for (ULONG code : codes) {
    std::string text;
    EXPECT_EQ(NO_ERROR, GetText(code, &text)) << code;
    // At least one character must precede the CR LF. Stopping here also keeps size() - 2 from
    // wrapping around on a shorter text.
    ASSERT_GE(text.size(), 3u) << code;
    EXPECT_EQ("\r\n", text.substr(text.size() - 2)) << code;
    EXPECT_EQ(std::string::npos, text.substr(0, text.size() - 2).find_first_of("\r\n")) << code;
  }
}

TEST(DosGetMessage, UnknownNumberFails)
{
  // Preset so that the empty string below proves that the failing call reported a length of 0.
  std::string text = "unchanged";
  EXPECT_EQ(ERROR_MR_MID_NOT_FOUND, GetText(0, &text));
  EXPECT_EQ("", text);
  EXPECT_EQ(ERROR_MR_MID_NOT_FOUND, GetText(99999, &text));
  // 7 lies between two numbers that do have a text, 6 (ERROR_INVALID_HANDLE) and 8
  // (ERROR_NOT_ENOUGH_MEMORY).
  EXPECT_EQ(ERROR_MR_MID_NOT_FOUND, GetText(7, &text));
}

TEST(DosGetMessage, ShortBufferGetsTheBeginningAndAnError)
{
  std::string text;
  // Ten bytes hold exactly "The system": the text is cut without room being kept for a terminator,
  // and the length is that of the part delivered.
  EXPECT_EQ(ERROR_MR_MSG_TOO_LONG, GetText(ERROR_FILE_NOT_FOUND, &text, 10));
  EXPECT_EQ("The system", text);
}

TEST(DosGetMessage, RefusesBadArguments)
{
  char buffer[64];
  ULONG length = 0;
  PCHAR table[10] = {};
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosGetMessage(nullptr, 0, nullptr, 64, 2, nullptr, &length));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosGetMessage(nullptr, 0, buffer, 64, 2, nullptr, nullptr));
  // The other arguments are valid here, so the refusal comes from the count of ten insertion
  // strings.
  EXPECT_EQ(ERROR_MR_INV_IVCOUNT, DosGetMessage(table, 10, buffer, 64, 2, nullptr, &length));
}

}  // namespace
