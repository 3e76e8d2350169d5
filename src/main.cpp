#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "driver/ProgramEntry.h"
#include "layout/InterruptCleanup.h"

int main(int argc, char** argv) {
  // Before any output is opened: an interrupted run removes its temporary files.
  kolvan::installInterruptCleanup();
  try {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kolvan::runProgram(arguments, {std::cin, std::cout, std::cerr});
  } catch (const std::exception& error) {
    std::cerr << "kolvan: " << error.what() << '\n';
    return 1;
  }
}
