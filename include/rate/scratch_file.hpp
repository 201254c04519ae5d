#pragma once
// A file for a library that only writes by name (netCDF): made where
// temporary files go (TMPDIR, else /tmp), handed over to a sink in pieces
// once the library is done, and removed when the ScratchFile ends or when a
// terminating signal ends the process first.
//
//     ScratchFile scratch;
//     if (!scratch.made()) ...scratch.error()...
//     nc_create(scratch.path().c_str(), ...); ... nc_close(...);
//     if (!scratch.copy_to(sink)) ...

#include <string>

#include "byte_sink.hpp"

namespace rate {

class ScratchFile {
public:
    ScratchFile();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    [[nodiscard]] bool made() const noexcept { return !path_.empty(); }
    [[nodiscard]] int error() const noexcept { return error_; }  // errno value
    [[nodiscard]] const std::string& path() const noexcept { return path_; }

    // Hands the file's bytes to `sink`, a piece at a time. False when the
    // file could not be read (error() says why) or the sink refused.
    [[nodiscard]] bool copy_to(ByteSink& sink);

private:
    std::string path_;
    int slot_ = -1;  // among the files a signal removes
    int error_ = 0;
};

}  // namespace rate
