// rate-inspect's whole command line, in-process: the input is an argument
// vector, one argument a line, run by run_command_line (what main() runs) in
// a folder of its own that holds a small rate file of 2 x 3 subfaults
// (tiny.dat), one of 1 x 1 (rateA.dat, what FILE is by default), an empty
// file, a fault description of the 2 x 3 grid (fault.toml) and a broken one
// (bad.toml). Properties:
//
// - the exit status is 0, 1 or 2, and nothing escapes run_command_line;
// - no temporary file (".OUT.XXXXXX", unless an argument names it) is left
//   in the folder.
//
// Between runs the folder is put back as it was. Arguments that hold a '/'
// are not taken, so nothing outside the folder is read or written, nor a
// --grid of more than 4096 subfaults, so a run stays in milliseconds.
// Drawing and NetCDF are modules rate-inspect loads from beside itself;
// beside the fuzz target there are none, so their commands end in "cannot
// load" after their options are parsed and their inputs read. Standard
// input is empty; standard output and error go to /dev/null while a command
// runs (the sanitizers keep reporting to the real standard error).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "commands/whole_run.hpp"

extern "C" __attribute__((weak)) void __sanitizer_set_report_fd(void* fd);

namespace {

namespace fs = std::filesystem;

int real_stderr = 2;

[[noreturn]] void violated(const char* property, const std::string& detail = {}) {
    dprintf(real_stderr, "property violated: %s %s\n", property, detail.c_str());
    std::abort();
}

// One subfault's 14 read steps, its values `seed` apart from the next one's.
std::string subfault_text(int seed) {
    std::string text = "1 2 3 4 5\n1 2 3 4 5\n";
    for (int component = 0; component < 2; ++component) {
        for (int k = 1; k <= 49; ++k) {
            text += std::to_string((seed * 7 + k * (component + 1)) % 13) + ".25";
            text += k == 49 || k % 10 == 0 ? "\n" : " ";
        }
        if (component == 0) text += "skipped\nskipped\n";
    }
    return text;
}

std::string rate_text(int subfaults) {
    std::string text;
    for (int i = 0; i < subfaults; ++i)
        text += subfault_text(i);
    return text;
}

const std::map<std::string, std::string>& folder_files() {
    static const std::map<std::string, std::string> files = {
        {"tiny.dat", rate_text(6)},
        {"rateA.dat", rate_text(1)},
        {"empty.dat", ""},
        {"fault.toml",
         "rows = 2\ncolumns = 3\nstrike_deg = 312.0\ndip_deg = 16.0\n"
         "subfault_length_km = 2.0\nsubfault_width_km = 2.0\ntop_depth_km = 2.4\n"
         "sample_interval_s = 1.0\nrigidity_pa = 3.0e10\nvs_km_s = 3.5\n"
         "density_g_cm3 = 2.7\n[hypocentre]\nw = 1\nl = 2\nlatitude_deg = 38.1\n"
         "longitude_deg = 142.86\n"},
        {"bad.toml", "rows = 2\ncolumns = 3\ndip_deg = 95\n"},
    };
    return files;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// ".OUT.XXXXXX", as ReplacedFile names its temporary file beside OUT.
bool temporary_name(std::string_view name) {
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    return std::all_of(name.end() - 6, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether an argument names `name` as an output: "-o NAME", "-oNAME",
// "--output=NAME" or FILE; such a file is the run's own.
bool named_in(const std::vector<std::string>& args, std::string_view name) {
    return std::any_of(args.begin(), args.end(), [&](std::string_view arg) {
        for (const std::string_view prefix : {"-o", "--output="}) {
            if (arg.starts_with(prefix) && arg.substr(prefix.size()) == name) return true;
        }
        return arg == name;
    });
}

struct Folder {
    fs::path path;
    int dev_null = -1;

    Folder() {
        std::string pattern = (fs::temp_directory_path() / "command-line-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) violated("a folder of its own");
        path = pattern;
        for (const auto& [name, bytes] : folder_files())
            write_all(path / name, bytes);
        dev_null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(dev_null, STDIN_FILENO);
        ::dup2(dev_null, STDOUT_FILENO);
        real_stderr = ::dup(STDERR_FILENO);
        if (__sanitizer_set_report_fd != nullptr) {
            __sanitizer_set_report_fd(
                reinterpret_cast<void*>(static_cast<std::intptr_t>(real_stderr)));
        }
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }

    // Finds what a run left, and puts the folder back as it was.
    void check_and_restore(const std::vector<std::string>& args) const {
        const auto& files = folder_files();
        for (const auto& entry : fs::directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            if (temporary_name(name) && !named_in(args, name)) {
                violated("no temporary file is left behind", name);
            }
            if (!files.contains(name)) fs::remove_all(entry.path());
        }
        for (const auto& [name, bytes] : files) {
            if (!fs::is_regular_file(path / name) || read_all(path / name) != bytes) {
                fs::remove_all(path / name);
                write_all(path / name, bytes);
            }
        }
    }
};

std::vector<std::string> arguments_of(std::string_view input) {
    std::vector<std::string> args;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        args.emplace_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return args;
}

// Rows times columns of an argument that reads as a grid, "--grid=" or not.
std::int64_t subfaults_of(std::string_view arg) {
    if (arg.starts_with("--grid=")) arg.remove_prefix(7);
    const std::size_t x = arg.find_first_of("xX");
    if (x == std::string_view::npos) return 0;
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    const auto number = [](std::string_view digits, std::int64_t& value) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Too many digits for 64 bits is certainly too many subfaults.
        if (error == std::errc::result_out_of_range) value = INT64_MAX / 2;
        return end != digits.data();
    };
    if (!number(arg.substr(0, x), rows) || !number(arg.substr(x + 1), columns)) return 0;
    if (rows <= 0 || columns <= 0) return 0;
    return rows > INT64_MAX / 2 / columns ? INT64_MAX : rows * columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const std::vector<std::string> args =
        arguments_of(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos || arg.find('\0') != std::string::npos ||
            subfaults_of(arg) > 4096)
            return -1;
    }

    const fs::path back = fs::current_path();
    fs::current_path(folder.path);
    ::dup2(folder.dev_null, STDERR_FILENO);
    const int status = rate::inspect::run_command_line(args);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(real_stderr, STDERR_FILENO);
    fs::current_path(back);

    if (status != 0 && status != 1 && status != 2) {
        violated("the exit status is 0, 1 or 2", std::to_string(status));
    }
    folder.check_and_restore(args);
    return 0;
}
