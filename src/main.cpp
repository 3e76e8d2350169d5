/*
 * Runs the program on the command-line arguments and standard streams; an exception that gets this
 * far becomes one escaped error line and status 1.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "driver/ProgramEntry.h"
#include "driver/ProcessStart.h"
#include "layout/TerminalText.h"

int main(int argc, char** argv) {
  // Before any file is opened: standard descriptors, write signals, interrupts.
  kolvan::prepareProcess();
  try {
    // Skips the program name; when argc is 0 the range stays empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kolvan::runProgram(arguments, {std::cin, std::cout, std::cerr});
  } catch (const std::exception& error) {
    std::cerr << "kolvan: " << kolvan::escapedForTerminal(error.what()) << '\n';
    return 1;
  }
}
