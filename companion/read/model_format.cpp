/*
 * Tells a model file's format from its content and maps formats to and from their names.
 * detect_model_format tries NetCDF, then FSP, then SRF, each test looking only at the start of the
 * text, and falls back to rate. problem_text renders a ReadProblem as a diagnostic line.
 */
#include "read/model_format.hpp"

#include "read/text_scan.hpp"

namespace rate::inspect {

namespace {

constexpr std::string_view hdf5_signature = "\x89HDF\r\n\x1a\n";

bool is_netcdf(std::string_view bytes) {
    if (bytes.starts_with(hdf5_signature)) return true;
    // At least four bytes are needed: the three letters and the version byte after them.
    if (bytes.size() < 4 || !bytes.starts_with("CDF")) return false;
    return bytes[3] == '\x01' || bytes[3] == '\x02' || bytes[3] == '\x05';
}

bool is_fsp(std::string_view bytes) {
    TextScan scan(bytes);
    // An empty text has no first token, so it is not FSP.
    const std::optional<Token> first = scan.next();
    return first && first->text.starts_with("%");
}

bool is_srf(std::string_view bytes) {
    TextScan scan(bytes);
    const std::optional<Token> version = scan.next();
    if (!version) return false;
    const std::optional<double> v = number_of(version->text);
    // The version is compared as a number, so '2' and '2.0' both pass, but it must stand alone on
    // its line.
    if (!v || (*v != 1.0 && *v != 2.0) || scan.next_on_line()) return false;
    for (std::optional<Token> word = scan.next(); word; word = scan.next()) {
        // Comment lines are skipped whole, and the first other word decides, so any other word
        // there means the file is not SRF.
        if (!word->text.starts_with("#")) return word->text == "PLANE" || word->text == "POINTS";
        scan.skip_line();
    }
    return false;
}

}  // namespace

ModelFormat detect_model_format(std::string_view bytes) noexcept {
    if (is_netcdf(bytes)) return ModelFormat::netcdf;
    if (is_fsp(bytes)) return ModelFormat::fsp;
    if (is_srf(bytes)) return ModelFormat::srf;
    // Reached by anything the three tests reject, an empty input included.
    return ModelFormat::rate;
}

const char* format_name(ModelFormat format) noexcept {
    switch (format) {
        case ModelFormat::rate:
            return "rate";
        case ModelFormat::fsp:
            return "fsp";
        case ModelFormat::srf:
            return "srf";
        case ModelFormat::netcdf:
            return "netcdf";
    }
    // Reached only for a value outside the four enumerators.
    return "rate";
}

std::optional<ModelFormat> format_named(std::string_view name) noexcept {
    for (ModelFormat f :
         {ModelFormat::rate, ModelFormat::fsp, ModelFormat::srf, ModelFormat::netcdf}) {
        // The comparison is exact and case-sensitive, so 'FSP' gives nullopt.
        if (name == format_name(f)) return f;
    }
    return std::nullopt;
}

std::string problem_text(const std::string& path, const ReadProblem& problem) {
    if (problem.line == 0) return path + ": " + problem.message;
    return path + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
           problem.message;
}

}  // namespace rate::inspect
