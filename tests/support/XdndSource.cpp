// A small program that drops files on a window as another program's drag
// would: it offers text/uri-list over XDND on its own connection.
//
//   xdnd_source WINDOW ROOT_X ROOT_Y URI...
//
// It prints what happened ("served accepted finished-ok", each 0 or 1) and
// ends with 0 when the target took the drop, 1 when it refused it and 2
// when the drop could not be offered.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/XdndPeer.h"

int main(int argc, char** argv)
{
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s WINDOW ROOT_X ROOT_Y URI...\n", argv[0]);
    return 2;
  }
  support::XdndPeer peer;
  if (!peer.open())
    return 2;
  peer.makeWindow(0, 0, false);
  std::string list;
  for (int i = 4; i < argc; i++)
    list += std::string(argv[i]) + "\r\n";
  const Window target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const support::DropResult r = support::PeerDrops(peer, target, list, std::atoi(argv[2]), std::atoi(argv[3]));
  std::printf("%d %d %d\n", r.served ? 1 : 0, r.accepted ? 1 : 0, r.finishedOk ? 1 : 0);
  return r.finishedOk ? 0 : r.finished ? 1 : 2;
}
