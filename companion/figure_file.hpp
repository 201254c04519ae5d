#pragma once
// A picture written to a path only once it is complete: the bytes go to a
// new file that mkstemp makes in the output's own folder (so the rename
// stays within one file system), and that file is renamed over the path
// when everything was written. On any failure the temporary file is
// removed and whatever stood at the path stays as it was.
//
// A stand-in for the companion's output unit, with the same contract; the
// pictures only ever see the ByteWriter, so swapping it changes nothing else.

#include <functional>
#include <string>

#include "figure_surface.hpp"

namespace rate::inspect {

struct FileWriteResult {
    bool ok = false;
    std::string error;  // what failed, naming the path
};

// `produce` hands every byte to its writer and returns an empty string, or
// says what went wrong.
FileWriteResult write_file_whole(const std::string& path,
                                 const std::function<std::string(const ByteWriter&)>& produce);

}  // namespace rate::inspect
