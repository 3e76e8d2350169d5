#include <iostream>

#include "setup/RunDriver.h"

int main() { return kolvan::MAIN(std::cin, std::cout, std::cerr); }
