// The command-line frame: one command against a project on the simulated device.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/CommandLineFrame.h"
#include "host/ProcessHeap.h"

int main(int argc, char** argv) {
    host::prepareProcessHeap();
    host::CommandLineFrame::Options options;
    options.progressInPlace = isatty(STDERR_FILENO) != 0;
    host::CommandLineFrame frame(std::cin, std::cout, std::cerr, options);
    return frame.run(std::vector<std::string>(argv + 1, argv + argc));
}
