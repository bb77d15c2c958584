// The local files a `text/uri-list` names, as another program's drop hands
// them over; private to the layer.
#ifndef OS2_DISPLAY_URILIST_H
#define OS2_DISPLAY_URILIST_H

#include <string>
#include <vector>

namespace os2::display {

// The local path of a `file:` URI, or false for anything else: another
// scheme or host, a bad escape, a NUL, a query or fragment, a relative path,
// "." or ".." steps, or a file that does not exist.
bool localPath(std::string uri, std::string& path);

// The local paths of the list's URIs, one a line (LF or CR LF), in order;
// comment lines ("#") and what localPath refuses are left out.
std::vector<std::string> parseUriList(const std::string& data);

}  // namespace os2::display

#endif
