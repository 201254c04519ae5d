// The floor of a whole conversion: what a run costs that only streams
// rateA.dat through a buffer and writes as many bytes as rateA-out5.csv has,
// in lines of the same length, with no parsing and no formatting.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
constexpr std::size_t output_bytes = 1'009'551;
constexpr std::size_t line_bytes = 479;  // a row line and its CR LF

char buffer[buffer_size];

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main() {
    int in = ::open("rateA.dat", O_RDONLY);
    if (in < 0) return 1;
    for (;;) {
        ssize_t n = ::read(in, buffer, buffer_size);
        if (n < 0) return 1;
        if (n == 0) break;
    }
    ::close(in);

    int out = ::open("rateA-out5.csv", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0) return 1;
    for (std::size_t i = 0; i < buffer_size; ++i) {
        buffer[i] = i % line_bytes == line_bytes - 2   ? '\r'
                    : i % line_bytes == line_bytes - 1 ? '\n'
                                                       : ' ';
    }
    for (std::size_t left = output_bytes; left > 0;) {
        const std::size_t n = left < buffer_size ? left : buffer_size;
        if (!write_all(out, buffer, n)) return 1;
        left -= n;
    }
    return ::close(out) == 0 ? 0 : 1;
}
