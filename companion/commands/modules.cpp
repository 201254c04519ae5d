/*
 * Loads the optional drawing, map and NetCDF modules from shared libraries on first request, at
 * most once a process each. load finds an entry symbol in a file under RATE_INSPECT_MODULE_DIR; on
 * failure it reports why and yields null, else it calls the entry, which returns the module's
 * table.
 */
#include "commands/modules.hpp"

#include <rate/shared_module.hpp>
#include <string>

#include "commands/delivery.hpp"

#ifndef RATE_INSPECT_MODULE_DIR
#define RATE_INSPECT_MODULE_DIR "../lib/rate-inspect"
#endif

namespace rate::inspect {

namespace {

template <class Module>
const Module* load(const char* file, const char* entry) {
    const ModuleSymbol symbol = find_module_symbol(file, entry, RATE_INSPECT_MODULE_DIR);
    if (symbol.address == nullptr) {
        report("rate-inspect: cannot load " + std::string(file) + ": " + symbol.error);
        return nullptr;
    }
    using Entry = const Module* (*)();
    return reinterpret_cast<Entry>(symbol.address)();
}

}  // namespace

const FiguresModule* figures_module() {
    // A function-local static: the first call loads, and later calls return the same pointer, null
    // included, without trying again.
    static const FiguresModule* const module =
        load<FiguresModule>(figures_module_file, figures_module_entry);
    return module;
}

const MapModule* map_module() {
    static const MapModule* const module = load<MapModule>(map_module_file, map_module_entry);
    return module;
}

const NetcdfModule* netcdf_module() {
    static const NetcdfModule* const module =
        load<NetcdfModule>(netcdf_module_file, netcdf_module_entry);
    return module;
}

}  // namespace rate::inspect
