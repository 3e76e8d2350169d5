#include "driver/ProgramEntry.h"

#include <unistd.h>

#include <iostream>

#include "driver/CheckRun.h"
#include "driver/CommandLine.h"
#include "driver/PlanRun.h"
#include "driver/TableRun.h"
#include "layout/TerminalText.h"

namespace kolvan {

int runProgram(const std::vector<std::string>& arguments, const ConsoleStreams& terminal) {
  if (!arguments.empty() && arguments.front() == "plan") {
    // A progress bar only on the program's own standard error, and only on a terminal.
    const bool errorsIsTerminal = &terminal.errors == &std::cerr && isatty(STDERR_FILENO) == 1;
    return runPlan({arguments.begin() + 1, arguments.end()}, terminal, errorsIsTerminal);
  }
  // Messages quote names and identifiers from the user's files: shown escaped.
  TerminalStream errors(terminal.errors);
  const ConsoleStreams console{terminal.in, terminal.out, errors};
  const CommandLine command = parseCommandLine(arguments);
  switch (command.action) {
    case CommandAction::ShowHelp: console.out << helpText(); return 0;
    case CommandAction::ShowVersion: console.out << versionText(); return 0;
    case CommandAction::UsageError:
      console.errors << "kolvan: " << command.usageError << '\n' << usageText();
      return 2;
    case CommandAction::RunCards:
      return runCards(console, {command.ioInstructionsFile, command.common});
    case CommandAction::RunTable: return runTable(console, command.table, command.common);
    case CommandAction::CheckCards:
      return checkCards(console, {command.ioInstructionsFile, command.common});
  }
  return 2;
}

}  // namespace kolvan
