// read-rateA5a: converts rateA.dat into rateA-out5.csv in the working
// directory. Arguments are ignored; a normal run prints nothing.

#include "driver.hpp"
#include "signals.hpp"

int main() {
    rate::start_up();
    rate::run_conversion(rate::fixed_shape, rate::fixed_files);
    return 0;
}
