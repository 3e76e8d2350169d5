/*
 * Pins down what parseCommandLine makes of an argument list, and the texts printed for help, usage
 * and version. Accepted lists start from a default record, which a function in the case changes to
 * what the arguments should give; the decoded record is then compared as a whole, so a field set
 * by accident fails as well as one left out. Refused lists go through the same parser and are
 * judged by isUsageError and a part of the message. The describe and joined helpers serve the
 * failure output and decide no result. The version test also reads the man page from disk, so that
 * file must be readable where the tests run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/CommandLine.h"
#include "driver/Version.h"

namespace kolvan {
namespace {

using Arguments = std::vector<std::string>;

// Puts brackets around the arguments so that empty ones and inner blanks stay visible: {"--json",
// ""} becomes " [--json] []". The leading blank separates the text from the word printed before
// it.
std::string joined(const Arguments& arguments) {
  std::string text;
  for (const auto& argument : arguments) text += " [" + argument + "]";
  return text;
}

// Keeps an absent value apart from an empty one: no value gives none, while a present empty string
// gives ''.
std::string describe(const std::optional<std::string>& value) {
  return value ? "'" + *value + "'" : "none";
}

// Quotes the names one by one, so {"a", "b"} gives {'a' 'b' } and an empty list gives {}. A name
// that contains a comma or a blank can thus be told from two names.
std::string describe(const std::vector<std::string>& names) {
  std::string text = "{";
  for (const auto& name : names) text += "'" + name + "' ";
  return text + "}";
}

// The whole record as text, so that a failing case shows what was decoded.
std::string describe(const CommandLine& line) {
  // The overloads of describe for optional values and for lists do the formatting here. A field
  // without a value therefore still leaves a mark in the text, and the decoded and expected
  // records can be read side by side.
  std::ostringstream text;
  const auto& common = line.common;
  const auto& table = line.table;
  // Enumerations are cast to int for printing, so a failure shows their numbers and not their
  // names.
  text << "action " << int(line.action) << " error '" << line.usageError << "' io "
       << describe(line.ioInstructionsFile) << "\njson " << describe(common.jsonFile) << " csv "
       << describe(common.csvFolder) << " report " << describe(common.reportFile) << " threads "
       << common.threadCount << " quiet " << common.quiet << " lashley-bond "
       << common.lashleyBondTests << " range ";
  // The range is optional and may be dereferenced only when it is present; otherwise the word none
  // takes its place.
  if (common.scoreRange) {
    text << common.scoreRange->low << ":" << common.scoreRange->high;
  } else {
    text << "none";
  }
  text << "\ntable '" << table.tableFile << "' group '" << table.groupColumn << "' actor '"
       << table.actorColumn << "' partner '" << table.partnerColumn << "' vars "
       << describe(table.variableColumns) << " self " << table.selfRatings << " persons "
       << describe(table.personsFile) << " person-vars " << describe(table.personVariableColumns)
       << " person-column " << describe(table.personColumn) << " constructs "
       << describe(table.constructDefinitions) << " reverse " << describe(table.reversedColumns)
       << " limit " << table.reverseLimit << " jackknife " << table.jackknife << " no-reciprocity "
       << table.noReciprocity << " multivariate " << table.multivariate << " group-reports "
       << table.groupReports << " technical " << table.technical << " print-effects "
       << int(table.effectsListed) << " print-dyads " << int(table.dyadsListed) << " effects "
       << describe(table.effectsFile) << " construct-results "
       << describe(table.constructResultsFile) << " listing '" << table.listingFile
       << "' save-cards " << describe(table.saveCardsFolder) << " missing "
       << int(table.missingRatings) << " min-data " << table.minimumRatings << " title "
       << describe(table.title);
  return text.str();
}

// The record of a run with nothing but defaults; a case changes what its arguments set.
CommandLine defaults(CommandAction action) {
  CommandLine line;
  line.action = action;
  // The thread count is asked from defaultThreadCount() and not written as a number, because it
  // may differ between machines. The parser has to put the same value into a record when --threads
  // is not given.
  line.common.threadCount = defaultThreadCount();
  return line;
}

// One accepted argument list and how its record differs from the defaults. The test loop calls
// setExpected for all cases, so a case with nothing to change still needs a function with an empty
// body; calling an empty std::function would throw.
struct DecodingCase {
  Arguments arguments;
  CommandAction action;
  std::function<void(CommandLine&)> setExpected;
};

// Runs the whole table through the parser in one test. The checks do not stop at the first
// failure, so a change in the parser shows all the cases it affects in a single run.
TEST(CommandLineDecoding, ArgumentsGiveTheRecord) {
  using enum CommandAction;
  // The entries follow the field order of DecodingCase: arguments, action, then the change to the
  // expected record. A new field of CommandLine needs a case that sets it, since cases that leave
  // it at its default say nothing about its decoding.
  const std::vector<DecodingCase> cases = {
      // Without arguments the console dialogue runs as ever.
      {{}, RunCards, [](CommandLine&) {}},
      {{"io.txt"}, RunCards, [](CommandLine& e) { e.ioInstructionsFile = "io.txt"; }},
      {{"-q", "io.txt"},
       RunCards,
       [](CommandLine& e) {
         // The short form -q takes no value, so the word after it is still the positional file
         // name.
         e.ioInstructionsFile = "io.txt";
         e.common.quiet = true;
       }},
      {{"--quiet", "--json", "r.json", "--csv", "out", "--report", "r.html", "--threads", "3",
        "--range", "1:7", "io.txt"},
       RunCards,
       [](CommandLine& e) {
         e.ioInstructionsFile = "io.txt";
         e.common.quiet = true;
         e.common.jsonFile = "r.json";
         e.common.csvFolder = "out";
         e.common.reportFile = "r.html";
         e.common.threadCount = 3;
         // "1:7" is split at the colon into low 1.0 and high 7.0.
         e.common.scoreRange = ScoreRange{1.0, 7.0};
       }},
      // The positional may come first; values may be joined with '='.
      {{"io.txt", "--json=r.json", "--threads=256"},
       RunCards,
       [](CommandLine& e) {
         e.ioInstructionsFile = "io.txt";
         e.common.jsonFile = "r.json";
         // 256 is the highest count accepted; 257 is among the usage errors further down.
         e.common.threadCount = 256;
       }},
      {{"--threads", "+1"}, RunCards, [](CommandLine& e) { e.common.threadCount = 1; }},
      // A negative LOW is a value, not an option; a range of one point is allowed.
      {{"--range", "-3:3"},
       RunCards,
       [](CommandLine& e) {
         e.common.scoreRange = ScoreRange{-3.0, 3.0};
       }},
      {{"--range=-2.5:+2.5"},
       RunCards,
       [](CommandLine& e) {
         // Joining with '=' works for values that begin with a sign too, and a leading plus is
         // accepted: "-2.5:+2.5" gives low -2.5 and high 2.5.
         e.common.scoreRange = ScoreRange{-2.5, 2.5};
       }},
      {{"--range", "4:4"},
       RunCards,
       [](CommandLine& e) {
         e.common.scoreRange = ScoreRange{4.0, 4.0};
       }},
      {{"--check", "io.txt"}, CheckCards, [](CommandLine& e) { e.ioInstructionsFile = "io.txt"; }},
      {{"--test", "lashley-bond", "io.txt"},
       RunCards,
       [](CommandLine& e) {
         e.ioInstructionsFile = "io.txt";
         // The name of the test is matched exactly as written here; "Lashley-Bond" is refused in
         // the table of faults.
         e.common.lashleyBondTests = true;
       }},
      {{"table", "r.csv", "--test=lashley-bond"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         // Without --listing the name is built by appending ".listing.txt" to the whole FILE,
         // extension included: r.csv gives r.csv.listing.txt.
         e.table.listingFile = "r.csv.listing.txt";
         e.common.lashleyBondTests = true;
       }},
      {{"--check", "--range", "1:5"},
       CheckCards,
       [](CommandLine& e) {
         // --check goes together with --range and needs no file name: ioInstructionsFile stays
         // without a value. Options that name output files are refused with it.
         e.common.scoreRange = ScoreRange{1.0, 5.0};
       }},
      // After "--" a file named like the subcommand is an I/O instructions file.
      {{"--", "table"}, RunCards, [](CommandLine& e) { e.ioInstructionsFile = "table"; }},
      {{"--", "-odd name.txt"},
       RunCards,
       [](CommandLine& e) { e.ioInstructionsFile = "-odd name.txt"; }},
      // Table runs.
      {{"table", "ratings.csv"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "ratings.csv";
         e.table.listingFile = "ratings.csv.listing.txt";
       }},
      {{"table", "data/v1.2/ratings"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "data/v1.2/ratings";
         // The dot in the folder v1.2 has no effect on the name, because the suffix goes to the
         // end of the path and nothing is cut off.
         e.table.listingFile = "data/v1.2/ratings.listing.txt";
       }},
      {{"table",
        "study.sav",
        "--group",
        "team",
        "--actor",
        "rater",
        "--partner",
        "target",
        "--vars",
        "like,trust",
        "--self",
        "--persons",
        "persons.csv",
        "--person-vars",
        "extraversion,age",
        "--constructs",
        "WARMTH=like,trust",
        "--reverse",
        "trust",
        "--reverse-limit",
        "8",
        "--jackknife",
        "--no-reciprocity",
        "--multivariate",
        "--group-reports",
        "--effects",
        "effects.txt",
        "--construct-results",
        "constructs.txt",
        "--listing",
        "out.txt",
        "--save-cards",
        "cards",
        "--missing",
        "impute",
        "--min-data",
        "2",
        "--title",
        "Team study 2024",
        "--json",
        "r.json",
        "--csv",
        "csv",
        "--report",
        "r.html",
        "--threads",
        "2",
        "--range",
        "1:7",
        "--quiet"},
       RunTable,
       [](CommandLine& e) {
         auto& t = e.table;
         t.tableFile = "study.sav";
         t.groupColumn = "team";
         t.actorColumn = "rater";
         t.partnerColumn = "target";
         // A list value is split at its commas, and the order of the columns is kept.
         t.variableColumns = {"like", "trust"};
         t.selfRatings = true;
         t.personsFile = "persons.csv";
         t.personVariableColumns = {"extraversion", "age"};
         // The construct definition stays one string, commas included, unlike the lists of --vars
         // and --reverse. The command line therefore does not take it apart.
         t.constructDefinitions = "WARMTH=like,trust";
         t.reversedColumns = {"trust"};
         // The limit and the reversed columns depend on each other: giving one without the other
         // is a usage error.
         t.reverseLimit = 8.0;
         t.jackknife = true;
         t.noReciprocity = true;
         t.multivariate = true;
         t.groupReports = true;
         t.effectsFile = "effects.txt";
         t.constructResultsFile = "constructs.txt";
         // An explicit listing name replaces the derived one completely; nothing is appended to
         // it.
         t.listingFile = "out.txt";
         t.saveCardsFolder = "cards";
         t.missingRatings = MissingRatings::Impute;
         // A minimum is accepted here because --missing impute is present. Without it, or with
         // --missing drop, the same option is a fault.
         t.minimumRatings = 2;
         t.title = "Team study 2024";
         e.common.jsonFile = "r.json";
         e.common.csvFolder = "csv";
         e.common.reportFile = "r.html";
         e.common.threadCount = 2;
         e.common.scoreRange = ScoreRange{1.0, 7.0};
         e.common.quiet = true;
       }},
      // Shared options before the subcommand; FILE after table options; lists accumulate.
      {{"-q", "--json", "r.json", "table", "--vars", "a,b", "--vars", "c", "r.csv", "--threads",
        "1"},
       RunTable,
       [](CommandLine& e) {
         // Options read before the word table must survive the switch to a table run, so quiet and
         // jsonFile are expected although the subcommand comes after them.
         e.common.quiet = true;
         e.common.jsonFile = "r.json";
         e.common.threadCount = 1;
         // --vars takes exactly one argument. After "--vars c" the next word, r.csv, is therefore
         // the FILE and not a further column.
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         // The second --vars adds to the first, so "a,b" and then "c" give three columns in that
         // order. Naming a column again in a later list is a fault, and so is repeating an option
         // such as --group.
         e.table.variableColumns = {"a", "b", "c"};
       }},
      {{"table", "r.csv", "--drop-incomplete"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         // --drop-incomplete on its own gives the same setting as --missing drop.
         e.table.missingRatings = MissingRatings::DropPersons;
       }},
      {{"table", "r.csv", "--missing", "drop", "--drop-incomplete"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         // Both options ask for the same treatment here, so giving them together is no conflict.
         // Combined with --missing impute, --drop-incomplete is refused.
         e.table.missingRatings = MissingRatings::DropPersons;
       }},
      {{"table", "r.csv", "--reverse", "a,b", "--reverse-limit", "-1.5"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         e.table.reversedColumns = {"a", "b"};
         // The limit may be negative: "-1.5" is read as the value although it begins with a dash.
         e.table.reverseLimit = -1.5;
       }},
      {{"table", "r.csv", "--title", "-- draft --", "--listing", "./-q"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         // The prefix "./" lets a file called -q be named, since a bare -q after --listing is
         // refused as a forgotten value.
         e.table.listingFile = "./-q";
         // A title may begin with dashes; this one is kept unchanged, with its blanks.
         e.table.title = "-- draft --";
       }},
      {{"table", "r.csv", "--persons", "p.csv"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         // A persons file is accepted alone. The dependency runs the other way: --person-vars and
         // --person-column need --persons.
         e.table.personsFile = "p.csv";
       }},
      {{"table", "r.csv", "--persons", "p.csv", "--person-column", "who", "--technical",
        "--print-effects", "estimates-with-mean", "--print-dyads", "both"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         e.table.personsFile = "p.csv";
         e.table.personColumn = "who";
         e.table.technical = true;
         // The words of --print-effects and --print-dyads are mapped to enumerators here and in
         // the next two cases. An unknown word is a usage error whose message lists the accepted
         // ones.
         e.table.effectsListed = EffectsListed::EstimatesWithGroupMean;
         e.table.dyadsListed = DyadsListed::Both;
       }},
      {{"table", "r.csv", "--print-effects", "means", "--print-dyads", "effects"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         e.table.effectsListed = EffectsListed::MarginalMeans;
         e.table.dyadsListed = DyadsListed::RelationshipEffects;
       }},
      {{"table", "r.csv", "--print-dyads", "raw", "--effects", "e.out"},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         e.table.dyadsListed = DyadsListed::RawScores;
         e.table.effectsFile = "e.out";
       }},
      // How a text table is read.
      {{"table", "r.csv", "--delimiter", ";", "--decimal", ",", "--na", "n/a, -99", "--na=."},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.csv";
         e.table.listingFile = "r.csv.listing.txt";
         e.table.delimiter = ';';
         e.table.decimalComma = true;
         // Codes are split at commas and the blank after a comma is dropped, so "n/a, -99" gives
         // "n/a" and "-99". The second --na adds "." to the same list.
         e.table.missingCodes = {"n/a", "-99", "."};
       }},
      {{"table", "r.txt", "--delimiter", "tab", "--decimal", "."},
       RunTable,
       [](CommandLine& e) {
         e.table.tableFile = "r.txt";
         e.table.listingFile = "r.txt.listing.txt";
         // The word tab stands for the tab character; other values must be a single character, as
         // ";;" in the table of faults shows. "--decimal ." leaves decimalComma at its default, so
         // no line here sets it.
         e.table.delimiter = '\t';
       }},
      // Help and version win over everything else on the line, faults included.
      {{"--help"}, ShowHelp, [](CommandLine&) {}},
      {{"-h"}, ShowHelp, [](CommandLine&) {}},
      {{"io.txt", "--help"}, ShowHelp, [](CommandLine&) {}},
      {{"--help", "--no-such-option"}, ShowHelp, [](CommandLine&) {}},
      {{"--threads", "0", "--help"}, ShowHelp, [](CommandLine&) {}},
      {{"table", "--help"}, ShowHelp, [](CommandLine&) {}},
      {{"table", "r.csv", "-h"}, ShowHelp, [](CommandLine&) {}},
      {{"--version"}, ShowVersion, [](CommandLine&) {}},
      {{"--version", "io.txt"}, ShowVersion, [](CommandLine&) {}},
  };
  for (const auto& testCase : cases) {
    CommandLine expected = defaults(testCase.action);
    // Help and version are expected to give a fresh record with nothing but the action set. In
    // {"io.txt", "--help"} the file name must not remain, and the thread count is the one a new
    // CommandLine holds, not the one defaults() fills in. This has to happen before setExpected
    // runs, as it replaces the whole record.
    if (testCase.action == CommandAction::ShowHelp ||
        testCase.action == CommandAction::ShowVersion) {
      expected = CommandLine{};
      expected.action = testCase.action;
    }
    testCase.setExpected(expected);
    const CommandLine decoded = parseCommandLine(testCase.arguments);
    // Compares with the record's own operator==, so a field is guarded only as far as that
    // operator covers it. The texts after it merely explain a failure.
    EXPECT_TRUE(decoded == expected)
        << "arguments" << joined(testCase.arguments) << "\ndecoded:  " << describe(decoded)
        << "\nexpected: " << describe(expected);
  }
}

// One refused argument list. The part is looked up anywhere in the message, so a longer part such
// as "--json: the name is empty" pins the wording more tightly than "--csv" does.
struct UsageErrorCase {
  Arguments arguments;
  std::string messagePart;  // a part of the message that names the fault
};

// Checks that faulty lists are reported through the returned record, not by an exception or an
// exit: parseCommandLine must return normally for all of these cases.
TEST(CommandLineDecoding, FaultsAreUsageErrors) {
  // The cases near a limit show how values are judged. For --threads, 0 and 257 lie just outside 1
  // to 256, and a number too long for an integer gets the same message. For --range, "1:7:9" fails
  // for its shape, while "1:" has the right shape but an empty HIGH and is reported as "'' is not
  // a number". "1:1e999" has a HIGH beyond the range of a double, which also counts as not a
  // number. Values that look like options are refused instead of being consumed.
  const std::vector<UsageErrorCase> cases = {
      {{"--no-such-option"}, "--no-such-option"},
      {{"-x"}, "-x"},
      {{"io.txt", "second.txt"}, "second.txt"},
      {{"--json"}, "--json"},
      {{"--json", ""}, "--json: the name is empty"},
      {{"--csv="}, "--csv"},
      {{""}, "the name of IO-FILE is empty"},
      {{"--json", "a.json", "--json", "b.json"}, "--json is given more than once"},
      {{"table", "r.csv", "--group", "g", "--group", "h"}, "--group is given more than once"},
      // A value that is an option means the value was forgotten.
      {{"--json", "--quiet", "io.txt"}, "--json: '--quiet' looks like an option"},
      {{"table", "r.csv", "--listing", "-q"}, "--listing: '-q' looks like an option"},
      {{"table", "r.csv", "--vars", "--self"}, "--vars: '--self' looks like an option"},
      {{"--threads", "0"}, "--threads '0': expected a whole number from 1 to 256"},
      {{"--test", "Lashley-Bond", "io.txt"}, "--test 'Lashley-Bond': expected lashley-bond"},
      {{"--threads", "257"}, "from 1 to 256"},
      {{"--threads", "-2"}, "from 1 to 256"},
      {{"--threads", "2x"}, "--threads '2x'"},
      {{"--threads", "1.5"}, "--threads '1.5'"},
      {{"--threads", "99999999999999999999"}, "from 1 to 256"},
      {{"--threads", ""}, "--threads ''"},
      {{"--range", "7:1"}, "LOW is greater than HIGH"},
      {{"--range", "1-7"}, "expected LOW:HIGH"},
      {{"--range", "1:7:9"}, "expected LOW:HIGH"},
      {{"--range", "a:7"}, "'a' is not a number"},
      {{"--range", "1:"}, "'' is not a number"},
      {{"--range", ":7"}, "'' is not a number"},
      {{"--range", "1 :7"}, "'1 ' is not a number"},
      {{"--range", "nan:1"}, "'nan' is not a number"},
      {{"--range", "1:inf"}, "'inf' is not a number"},
      {{"--range", "1:1e999"}, "'1e999' is not a number"},
      {{"--check", "--json", "r.json", "io.txt"}, "--check writes no file"},
      {{"--check", "--report", "r.html"}, "--check writes no file"},
      // Table options belong to the subcommand.
      {{"--self", "io.txt"}, "--self"},
      {{"--vars", "a", "io.txt"}, "--vars"},
      // The subcommand and the card run do not mix.
      {{"io.txt", "table", "r.csv"}, "'io.txt': kolvan table takes one FILE"},
      {{"table", "r.csv", "second.csv"}, "'second.csv': kolvan table takes one FILE"},
      {{"table", "r.csv", "--check"}, "--check applies to card runs"},
      {{"--check", "table", "r.csv"}, "--check applies to card runs"},
      {{"table"}, "kolvan table: the FILE of the table is missing"},
      {{"table", "--self"}, "the FILE of the table is missing"},
      {{"table", ""}, "kolvan table: the name of FILE is empty"},
      {{"table", "r.csv", "--group", ""}, "--group: the name is empty"},
      {{"table", "r.csv", "--listing", ""}, "--listing: the name is empty"},
      {{"table", "r.csv", "--title"}, "--title"},
      {{"table", "r.csv", "--constructs", ""}, "--constructs: SPEC is empty"},
      {{"table", "r.csv", "--missing", "maybe"}, "--missing 'maybe': expected drop or impute"},
      {{"table", "r.csv", "--missing"}, "--missing needs drop or impute"},
      {{"table", "r.csv", "--missing", "--self"}, "--missing needs drop or impute"},
      {{"table", "r.csv", "--delimiter", ";;"}, "--delimiter ';;': expected one character"},
      {{"table", "r.csv", "--delimiter", "."}, "--delimiter '.'"},
      {{"table", "r.csv", "--delimiter", "\""}, "--delimiter"},
      {{"table", "r.csv", "--decimal", ";"}, "--decimal ';': expected '.' or ','"},
      {{"table", "r.csv", "--na", "n/a,,x"}, "--na: empty code"},
      {{"table", "r.csv", "--missing", "impute", "--drop-incomplete"},
       "--drop-incomplete contradicts --missing impute"},
      {{"table", "r.csv", "--min-data", "2"}, "--min-data needs --missing impute"},
      {{"table", "r.csv", "--missing", "drop", "--min-data", "2"},
       "--min-data needs --missing impute"},
      {{"table", "r.csv", "--missing", "impute", "--min-data", "0"}, "--min-data '0'"},
      {{"table", "r.csv", "--missing", "impute", "--min-data", "two"}, "--min-data 'two'"},
      {{"table", "r.csv", "--reverse", "a"}, "--reverse needs --reverse-limit"},
      {{"table", "r.csv", "--reverse-limit", "8"}, "--reverse-limit needs --reverse"},
      {{"table", "r.csv", "--reverse", "a", "--reverse-limit", "eight"},
       "--reverse-limit 'eight': not a number"},
      {{"table", "r.csv", "--vars", "a,,b"}, "--vars: empty column name"},
      {{"table", "r.csv", "--vars", "a,"}, "--vars: empty column name"},
      {{"table", "r.csv", "--vars", ""}, "--vars: empty column name"},
      {{"table", "r.csv", "--vars", "a", "b"}, "'b': kolvan table takes one FILE"},
      {{"table", "r.csv", "--vars", "a,b", "--vars", "a"}, "--vars: column 'a' is named twice"},
      {{"table", "r.csv", "--reverse", "a,a", "--reverse-limit", "8"},
       "--reverse: column 'a' is named twice"},
      {{"table", "r.csv", "--person-vars", "x"}, "--person-vars needs --persons"},
      {{"table", "r.csv", "--person-column", "x"}, "--person-column needs --persons"},
      {{"table", "r.csv", "--print-effects", "all"},
       "--print-effects 'all': expected one of none, means, estimates, both, estimates-with-mean"},
      {{"table", "r.csv", "--print-dyads", "scores"},
       "--print-dyads 'scores': expected one of none, raw, effects, both"},
      {{"table", "r.csv", "--print-dyads"}, "--print-dyads"},
      {{"table", "r.csv", "--construct-results", "c.txt"},
       "--construct-results needs --constructs"},
  };
  for (const auto& testCase : cases) {
    const CommandLine decoded = parseCommandLine(testCase.arguments);
    // These are EXPECT checks, so a list that is wrongly accepted is reported with its decoded
    // record and the loop goes on to the next case.
    EXPECT_TRUE(decoded.isUsageError()) << "arguments" << joined(testCase.arguments) << "\n"
                                        << describe(decoded);
    EXPECT_NE(decoded.usageError.find(testCase.messagePart), std::string::npos)
        << "arguments" << joined(testCase.arguments) << "\nmessage: " << decoded.usageError;
    // The message must stay on one line, even where it quotes the argument at fault.
    EXPECT_EQ(decoded.usageError.find('\n'), std::string::npos) << decoded.usageError;
  }
}

// Covers the overload that takes the count and array of main. It has to drop the first entry;
// otherwise the program's path would be read as the positional file name.
TEST(CommandLineDecoding, MainArgumentsSkipTheProgramName) {
  // The array ends with a null pointer, as the one passed to main does. The count of 3 used below
  // leaves that entry out.
  const char* const argv[] = {"/usr/local/bin/kolvan", "--quiet", "io.txt", nullptr};
  CommandLine expected = defaults(CommandAction::RunCards);
  expected.ioInstructionsFile = "io.txt";
  expected.common.quiet = true;
  EXPECT_TRUE(parseCommandLine(3, argv) == expected);
  // With a count of 1 the same array must give plain defaults: the count ends the reading, and the
  // entries after it are ignored.
  EXPECT_TRUE(parseCommandLine(1, argv) == defaults(CommandAction::RunCards));
}

TEST(CommandLineDecoding, ThreadsDefaultToTheCores) {
  // The default must lie in the range that --threads accepts, 1 to 256, even on a machine with
  // more cores or one whose core count cannot be determined.
  EXPECT_GE(defaultThreadCount(), 1);
  EXPECT_LE(defaultThreadCount(), 256);
  EXPECT_EQ(parseCommandLine(Arguments{}).common.threadCount, defaultThreadCount());
}

TEST(CommandLineTexts, HelpNamesEveryOptionAndTheExitStatuses) {
  const std::string help = helpText();
  // rfind with position 0 can match only at the very start, so this tests that the help begins
  // with the usage line.
  EXPECT_EQ(help.rfind("Usage: kolvan [OPTIONS] [IO-FILE]\n", 0), 0u);
  // The options are written as the help shows them, with the placeholder of their value. The list
  // is kept by hand: an option added to the parser is not checked here until it is entered.
  const std::vector<std::string> options = {"-h, --help",
                                            "--version",
                                            "-q, --quiet",
                                            "--check",
                                            "--range LOW:HIGH",
                                            "--json FILE",
                                            "--csv DIR",
                                            "--report FILE.html",
                                            "--threads N",
                                            "--test lashley-bond",
                                            "--group COL",
                                            "--actor COL",
                                            "--partner COL",
                                            "--vars COL,...",
                                            "--self",
                                            "--persons FILE",
                                            "--person-vars COL,...",
                                            "--person-column COL",
                                            "--technical",
                                            "--print-effects WHAT",
                                            "--print-dyads WHAT",
                                            "--constructs SPEC",
                                            "--reverse COL,...",
                                            "--reverse-limit X",
                                            "--jackknife",
                                            "--no-reciprocity",
                                            "--multivariate",
                                            "--group-reports",
                                            "--effects FILE",
                                            "--construct-results FILE",
                                            "--listing FILE",
                                            "--save-cards DIR",
                                            "--missing drop",
                                            "--missing impute",
                                            "--drop-incomplete",
                                            "--min-data K",
                                            "--title TEXT",
                                            "--na CODES",
                                            "--delimiter CHAR",
                                            "--decimal CHAR",
                                            "kolvan table FILE"};
  for (const auto& option : options) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The line break and the two blanks in front tie a status to the start of a help line. Without
  // them a digit elsewhere in the text, such as the one in 256, could satisfy the search.
  for (const auto& status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  129, 130, 143 "}) {
    EXPECT_NE(help.find(status), std::string::npos) << status;
  }
  // Fits a terminal of 80 columns.
  std::istringstream lines(help);
  // getline removes the line break, so the 80 counts the text alone. size() counts bytes, which
  // equals columns as long as the help is plain ASCII.
  std::string line;
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLineTexts, UsageShowsTheTwoFormsAndPointsToHelp) {
  const std::string usage = usageText();
  // The whole text is compared, so a change to either form of the call or to the final line break
  // has to be made here too.
  EXPECT_EQ(usage,
            "Usage: kolvan [OPTIONS] [IO-FILE]\n"
            "       kolvan table FILE [TABLE OPTIONS] [OPTIONS]\n"
            "Try 'kolvan --help' for more information.\n");
}

// Ties three places together: the constant kProgramVersion, the text of versionText() and the
// header of the man page. Raising the version in one of them alone makes this test fail.
TEST(CommandLineTexts, VersionIsTheManPageVersion) {
  const std::string version(kProgramVersion);
  // regex_match must cover the whole string, so three numbers with dots between them are accepted
  // and any suffix after the third is not.
  EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << version;
  EXPECT_EQ(versionText(), "kolvan " + version + "\n");

  std::ifstream manPage(KOLVAN_MAN_PAGE);
  // Stops here if the man page cannot be opened, with its path in the message; the header read
  // below would otherwise be empty.
  ASSERT_TRUE(manPage) << KOLVAN_MAN_PAGE;
  // Only the first line is read, so the .TH line must be the first one of the man page, before any
  // comment.
  std::string header;
  std::getline(manPage, header);
  std::smatch match;
  // The first quoted field may hold any text without a quote; the part after "KOLVAN " in the
  // second is captured as group 1. The assertion guards the use of match[1] below. The match
  // refers into header and does not copy it, so header must stay alive and unchanged until then.
  ASSERT_TRUE(std::regex_search(header, match,
                                std::regex("^\\.TH KOLVAN 1 \"[^\"]*\" \"KOLVAN ([^\"]*)\"")))
      << header;
  EXPECT_EQ(match[1].str(), version);
}

}  // namespace
}  // namespace kolvan
