#include <exception>
#include <iostream>

#include "driver/RunDriver.h"

int main() {
  try {
    return kolvan::runConsoleSession(std::cin, std::cout, std::cerr);
  } catch (const std::exception& error) {
    std::cerr << "kolvan: " << error.what() << '\n';
    return 1;
  }
}
