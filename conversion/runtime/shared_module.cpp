/*
 * Looks for a shared library beside the running executable, whose folder comes from
 * /proc/self/exe. It tries that folder first, then installed_dir under it, opens each candidate
 * that exists with dlopen, and returns the first address of the symbol found. Otherwise the result
 * carries the last dlopen or dlsym failure or, when no candidate existed, both places searched.
 */
#include <dlfcn.h>

#include <filesystem>
#include <rate/shared_module.hpp>
#include <system_error>

namespace rate {

ModuleSymbol find_module_symbol(const char* file_name, const char* symbol,
                                const char* installed_dir) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, "cannot find the program's own folder: " + ec.message()};
    const std::filesystem::path folder = exe.parent_path();
    std::string why;
    for (const std::filesystem::path& candidate :
         {folder / file_name, folder / installed_dir / file_name}) {
        if (!std::filesystem::exists(candidate, ec)) continue;
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            why = ::dlerror();
            continue;
        }
        void* address = ::dlsym(handle, symbol);
        if (address != nullptr) return {address, {}};
        why = candidate.string() + " has no " + symbol;
    }
    if (why.empty()) {
        why = std::string(file_name) + " is neither in " + folder.string() + " nor in " +
              (folder / installed_dir).lexically_normal().string();
    }
    return {nullptr, why};
}

}  // namespace rate
