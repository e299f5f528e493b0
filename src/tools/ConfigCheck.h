// duomira3d config check: reads a remote-configuration document (a JSON object of keys, as the
// studio publishes it) with the game's own readers and says, key by key, whether the value parses
// and what it makes the game do; faults name the key and what is wrong, and values outside what
// the game can play are flagged. Keys the document leaves out are shown with their built-in value.
#pragma once

#include <ostream>
#include <string_view>

namespace tools {

/// Levels listed beyond 1 … 100; `last` < `first` lists none.
struct LevelRange {
    int first = 1, last = 0;
};

/// Writes the check of `document` to `out`: one line per key ("Key: ok: …", "Key: not set: …",
/// "Key: error: …"), indented lines under it, "warning: …" lines for doubtful but playable values,
/// and a closing summary. 0 when nothing is in error, 1 otherwise (an unreadable document too).
int CheckConfig(std::string_view document, LevelRange extra, std::ostream& out);

/// The command line after "config check": FILE [--levels A-B]. Returns the exit status (2 for
/// bad arguments or an unreadable file).
int RunConfigCheck(int argc, char** argv);

}  // namespace tools
