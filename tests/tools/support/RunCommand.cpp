/*
 * Reads a command's standard output through a pipe until it closes; *status is the wait status
 * from pclose, not the bare exit code.
 */
#include "RunCommand.h"

#include <array>
#include <cstdio>

std::string RunCommand(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return out;
    }
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    *status = ::pclose(pipe);
    return out;
}
