// Runs a command line for the tool tests.
#pragma once

#include <string>

// Runs command through the shell; its standard output, and the exit
// status in *status (-1 when it could not be started).
std::string RunCommand(const std::string& command, int* status);
