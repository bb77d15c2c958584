// Named pipes: names, ends, peeking, end of data and the "waits for input"
// state of a child's standard input.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/DriveFixture.h"
#include "os2.h"

namespace {

// The open's result goes to rc instead of being checked here, so that tests can expect a refusal;
// the handle counts only with NO_ERROR.
HFILE OpenClient(const char* name, ULONG access, APIRET* rc)
{
  HFILE h = 0;
  ULONG action = 0;
  *rc = DosOpen(name, &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, access | OPEN_SHARE_DENYREADWRITE, nullptr);
  return h;
}

// An inbound pipe as the launcher makes one: the server end reads.
struct InboundPipe {
  HPIPE server = 0;
  HFILE client = 0;
  explicit InboundPipe(const char* name)
  {
    // The 1 allows a single instance of the name. NP_NOWAIT makes the connect below return at
    // once, with ERROR_PIPE_NOT_CONNECTED since no client exists yet; a waiting connect would
    // block this thread, which still has to open the client.
    EXPECT_EQ(NO_ERROR, DosCreateNPipe(name, &server, NP_ACCESS_INBOUND, NP_NOWAIT | 1, 1024, 1024, 0));
    EXPECT_EQ(ERROR_PIPE_NOT_CONNECTED, DosConnectNPipe(server));
    // Back to waiting mode, so that a read on an empty pipe blocks until data or the end arrives.
    EXPECT_EQ(NO_ERROR, DosSetNPHState(server, NP_WAIT | NP_READMODE_BYTE));
    APIRET rc = 0;
    client = OpenClient(name, OPEN_ACCESS_WRITEONLY, &rc);
    EXPECT_EQ(NO_ERROR, rc);
  }
  ~InboundPipe()
  {
    // A test that closes an end itself sets its handle to 0, which keeps it from being closed
    // twice.
    if (server != 0)
      (void)DosClose(server);
    if (client != 0)
      (void)DosClose(client);
  }
};

// Peeks with no buffer, which takes nothing out of the pipe, and returns the number of bytes
// waiting. The pipe's state is handed over only if asked for.
ULONG Avail(HPIPE h, ULONG* state = nullptr)
{
  AVAILDATA avail{};
  ULONG got = 0;
  ULONG st = 0;
  EXPECT_EQ(NO_ERROR, DosPeekNPipe(h, nullptr, 0, &got, &avail, &st));
  if (state != nullptr)
    *state = st;
  return avail.cbpipe;
}

TEST(PipeTest, DataFlowsFromClientToServerAndPeekKeepsIt)
{
  InboundPipe p("\\pipe\\test\\flow.pip");
  ULONG written = 0;
  ASSERT_EQ(NO_ERROR, DosWrite(p.client, "hello", 5, &written));
  ULONG state = 0;
  EXPECT_EQ(5u, Avail(p.server, &state));
  EXPECT_EQ(static_cast<ULONG>(NP_STATE_CONNECTED), state);
  char buf[16] = {};
  AVAILDATA avail{};
  ULONG got = 0;
  // Three of the five bytes are copied, and the count after it must still be 5.
  ASSERT_EQ(NO_ERROR, DosPeekNPipe(p.server, buf, 3, &got, &avail, &state));
  EXPECT_EQ(3u, got);
  EXPECT_STREQ("hel", buf);
  EXPECT_EQ(5u, Avail(p.server));
  // Clears the peeked "hel", so that the next comparison sees only what the read delivered, with a
  // zero behind it.
  std::memset(buf, 0, sizeof buf);
  ASSERT_EQ(NO_ERROR, DosRead(p.server, buf, sizeof buf, &got));
  EXPECT_STREQ("hello", buf);
  EXPECT_EQ(0u, Avail(p.server));
  // The end of the client is the end of the data.
  ASSERT_EQ(NO_ERROR, DosClose(p.client));
  p.client = 0;
  EXPECT_EQ(0u, Avail(p.server, &state));
  EXPECT_EQ(static_cast<ULONG>(NP_STATE_CLOSING), state);
  // With the client gone and the pipe empty, the read succeeds with 0 bytes instead of waiting.
  ASSERT_EQ(NO_ERROR, DosRead(p.server, buf, sizeof buf, &got));
  EXPECT_EQ(0u, got);
}

TEST(PipeTest, NamesHaveOneInstanceAndOneDirection)
{
  HPIPE server = 0;
  ASSERT_EQ(NO_ERROR,
            DosCreateNPipe("\\PIPE\\Test\\Name.pip", &server, NP_ACCESS_INBOUND, NP_NOWAIT | 1, 1024, 1024, 0));
  HPIPE other = 0;
  // Names are compared without regard to case, so this is the same pipe, whose only instance is
  // taken.
  EXPECT_EQ(ERROR_PIPE_BUSY, DosCreateNPipe("\\pipe\\test\\name.PIP", &other, NP_ACCESS_INBOUND, 1, 0, 0, 0));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, DosCreateNPipe("\\pipe\\dup", &other, NP_ACCESS_DUPLEX, 1, 0, 0, 0));
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, DosCreateNPipe("\\tmp\\x", &other, NP_ACCESS_INBOUND, 1, 0, 0, 0));
  APIRET rc = 0;
  OpenClient("/pipe/test/none.pip", OPEN_ACCESS_WRITEONLY, &rc);
  EXPECT_EQ(ERROR_PATH_NOT_FOUND, rc);
  // The data of an inbound pipe flows to the server, so a client may only write. The refused open
  // does not use up the instance: the next one succeeds.
  OpenClient("/pipe/test/name.pip", OPEN_ACCESS_READONLY, &rc);
  EXPECT_EQ(ERROR_ACCESS_DENIED, rc);
  HFILE client = OpenClient("/pipe/test/name.pip", OPEN_ACCESS_WRITEONLY, &rc);
  EXPECT_EQ(NO_ERROR, rc);
  OpenClient("\\pipe\\test\\name.pip", OPEN_ACCESS_WRITEONLY, &rc);
  EXPECT_EQ(ERROR_PIPE_BUSY, rc);
  // The client is already there, so the connect succeeds at once even though the pipe does not
  // wait.
  EXPECT_EQ(NO_ERROR, DosConnectNPipe(server));
  EXPECT_EQ(NO_ERROR, DosClose(client));
  EXPECT_EQ(NO_ERROR, DosClose(server));
  // Once the server end is closed, the name is free again.
  EXPECT_EQ(NO_ERROR, DosCreateNPipe("\\pipe\\test\\name.pip", &server, NP_ACCESS_OUTBOUND, 1, 0, 0, 0));
  // Now the pipe is outbound, and the client is the end that reads.
  client = OpenClient("\\pipe\\test\\name.pip", OPEN_ACCESS_READONLY, &rc);
  EXPECT_EQ(NO_ERROR, rc);
  ULONG n = 0;
  EXPECT_EQ(NO_ERROR, DosWrite(server, "x", 1, &n));
  EXPECT_EQ(1u, Avail(client));
  EXPECT_EQ(NO_ERROR, DosClose(client));
  EXPECT_EQ(NO_ERROR, DosClose(server));
}

TEST(PipeTest, BlockingConnectWaitsForTheClient)
{
  HPIPE server = 0;
  ASSERT_EQ(NO_ERROR, DosCreateNPipe("\\pipe\\test\\wait.pip", &server, NP_ACCESS_INBOUND, NP_WAIT | 1, 0, 0, 0));
  HFILE client = 0;
  std::thread opener([&client] {
    // The delay lets the main thread reach the connect first, so that it really has to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    APIRET rc = 0;
    client = OpenClient("\\pipe\\test\\wait.pip", OPEN_ACCESS_WRITEONLY, &rc);
    EXPECT_EQ(NO_ERROR, rc);
  });
  EXPECT_EQ(NO_ERROR, DosConnectNPipe(server));
  // client is written by the other thread; only after the join may it be read here without a lock.
  opener.join();
  EXPECT_EQ(NO_ERROR, DosClose(client));
  EXPECT_EQ(NO_ERROR, DosClose(server));
}

// Runs shell scripts with a pipe as standard input. A test starts the child with start, observes
// it through waitsForInput while it runs, and waits for its end with endsWithin.
class ChildPipeTest : public support::TestDrive
{
protected:
  PID start(const char* script, HFILE in, HFILE out)
  {
    // The argument block is the program name, a zero, the arguments, and two zeros; for "cat" the
    // arguments are "-c cat". A script of several words has to bring its own double quotes, or the
    // shell would take only the first word as the script.
    std::string block = std::string("/bin/sh") + '\0' + "-c " + script + '\0' + '\0';
    LXEXECOPTIONS opts{in, out, LXEXEC_INHERIT, nullptr};
    RESULTCODES codes{};
    char fail[256];
    EXPECT_EQ(NO_ERROR,
              LxExecPgm(fail, sizeof fail, EXEC_ASYNCRESULT, block.c_str(), nullptr, &codes, "/bin/sh", &opts));
    // For an asynchronous start this field carries the child's process id, not a termination code.
    return codes.codeTerminate;
  }

  // True once the child ended within the time.
  static bool endsWithin(PID pid, int millis)
  {
    for (int waited = 0; waited < millis; waited += 10) {
      RESULTCODES codes{};
      PID ended = 0;
      // Polls every 10 ms. Any result other than "not complete" counts as ended, an error
      // included.
      if (DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &codes, &ended, pid) != ERROR_CHILD_NOT_COMPLETE)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Expects two records: the pipe's own, under the key 7 that the test attached with
  // DosSetNPipeSem, and the one that marks the end of the list. The answer is the flag that tells
  // whether the other end is blocked in a read.
  static bool waitsForInput(HEV sem)
  {
    PIPESEMSTATE states[2] = {};
    EXPECT_EQ(NO_ERROR, DosQueryNPipeSemState(sem, states, sizeof states));
    EXPECT_EQ(static_cast<BYTE>(NPSS_WSPACE), states[0].fStatus);
    EXPECT_EQ(7, states[0].usKey);
    EXPECT_EQ(static_cast<BYTE>(NPSS_EOI), states[1].fStatus);
    return (states[0].fFlag & NPSS_WAIT) != 0;
  }
};

TEST_F(ChildPipeTest, ChildSeesTheEndOfItsInputWhenTheParentClosesIt)
{
  InboundPipe p("\\pipe\\test\\eof.pip");
  HFILE out = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen("T:\\out", &out, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                              OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr));
  PID pid = start("cat", p.server, out);
  // The child has its own handle for the file by now, so the parent's can go.
  ASSERT_EQ(NO_ERROR, DosClose(out));
  ULONG n = 0;
  ASSERT_EQ(NO_ERROR, DosWrite(p.client, "abc", 3, &n));
  // No other holder of the writing end exists: not the child, not the parent's
  // own standard handles.
  ASSERT_EQ(NO_ERROR, DosClose(p.client));
  p.client = 0;
  // cat ends only at the end of its input, so a writing end still open anywhere would keep it
  // running past the 5 seconds.
  EXPECT_TRUE(endsWithin(pid, 5000));
  EXPECT_EQ("abc", support::ReadFile(native("out")));
}

TEST_F(ChildPipeTest, ChildBlockedInAReadIsSeenWaitingForInput)
{
  InboundPipe p("\\pipe\\test\\input.pip");
  HEV sem = 0;
  ASSERT_EQ(NO_ERROR, DosCreateEventSem(nullptr, &sem, DC_SEM_SHARED, FALSE));
  ASSERT_EQ(NO_ERROR, DosSetNPipeSem(p.client, sem, 7));
  HFILE out = 0;
  ULONG action = 0;
  ASSERT_EQ(NO_ERROR, DosOpen("T:\\out", &out, &action, 0, 0, OPEN_ACTION_CREATE_IF_NEW,
                              OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr));
  // The child sleeps for half a second before it reads, so the first check below finds it not yet
  // waiting.
  PID pid = start("\"sleep 0.5; read line; echo got $line\"", p.server, out);
  ASSERT_EQ(NO_ERROR, DosClose(out));
  EXPECT_FALSE(waitsForInput(sem));
  bool seen = false;
  // Up to 300 tries 10 ms apart give the child about 3 seconds to get through its sleep and into
  // the read.
  for (int i = 0; i < 300 && !seen; ++i) {
    seen = waitsForInput(sem);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen);
  ULONG n = 0;
  // The newline completes the line that read waits for, after which the child prints it and ends.
  ASSERT_EQ(NO_ERROR, DosWrite(p.client, "x\n", 2, &n));
  EXPECT_TRUE(endsWithin(pid, 5000));
  EXPECT_EQ("got x\n", support::ReadFile(native("out")));
  // The reader has ended, so nothing waits for input any more.
  EXPECT_FALSE(waitsForInput(sem));
  EXPECT_EQ(NO_ERROR, DosCloseEventSem(sem));
}

}  // namespace
