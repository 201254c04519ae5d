#pragma once
// A shared module of the program's own, loaded when a command first needs
// it: the parts that bring large libraries with them (cairo for drawing,
// netCDF with HDF5 and curl) stay out of every other command's start-up.
//
//     const ModuleSymbol s = find_module_symbol("rate-inspect-figures.so",
//                                               "rate_inspect_figures", "../lib/rate-inspect");
//     if (s.address == nullptr) ...s.error...
//
// The module is looked for beside the running executable (a build tree),
// then in `installed_dir`, relative to the executable's folder (an
// installation). It stays loaded until the process ends.

#include <string>

namespace rate {

struct ModuleSymbol {
    void* address = nullptr;
    std::string error;  // why not, when the address is null
};

ModuleSymbol find_module_symbol(const char* file_name, const char* symbol,
                                const char* installed_dir);

}  // namespace rate
