// The texts of the command line: the usage lines of a usage error and the full help.
#include <string>

#include "driver/CommandLine.h"

namespace kolvan {
namespace {

// Both usageText() and helpText() begin with this text, so a change to the synopsis reaches the
// short usage message and the full help together. The compiler joins the two adjacent literals
// into one string. The seven spaces that open the second line match the width of "Usage: ", which
// puts the two "kolvan" words under each other. The closing line end has to stay, because both
// functions append their own text directly after it.
constexpr const char* kUsageLines =
    "Usage: kolvan [OPTIONS] [IO-FILE]\n"
    "       kolvan table FILE [TABLE OPTIONS] [OPTIONS]\n";

// A raw string keeps each character as typed, so quotes need no escapes, but source indentation
// would be printed as well. The line break right after the opening parenthesis yields the blank
// line below the usage lines, and the one before the closing parenthesis ends the help with a line
// end. A closing parenthesis directly followed by a double quote would end the literal early.
// Options without a short form are indented by six columns to line up with --help after "-h, ".
constexpr const char* kHelpBody = R"(
Social relations analysis of round-robin designs, in which every person of a
group rates every other person: kolvan splits the ratings into actor, partner
and relationship effects and estimates their variances and covariances.

A card run reads the I/O instructions file IO-FILE: one file name per line,
the setup file, the data file, the listing, then the result files that the
problems ask for. Without IO-FILE, kolvan asks for its name on the console.
A table run reads FILE, a table with one row per rating (CSV, TSV, SPSS
.sav/.zsav, Stata .dta or SAS .sas7bdat), and runs the same analysis.
`kolvan plan` plans a study by simulation (power by number of groups and
group size); see `kolvan plan --help`.

Options:
  -h, --help                 show this help and exit
      --version              show the version and exit
  -q, --quiet                write nothing on the console except errors
      --check                show how cards and data are read; write no file
      --range LOW:HIGH       warn about scores outside LOW..HIGH, such as 1:7
      --json FILE            also write all results to FILE as JSON
      --csv DIR              also write all results as CSV files into folder DIR
      --report FILE.html     also write a results page with charts to FILE.html
      --threads N            use N threads, 1 to 256 (default: all cores)
      --test lashley-bond    also test every component with Lashley-Bond
                             standard errors, per group and pooled

Table options:
      --group COL            column of the group identifier (default: group)
      --actor COL            column of the rater (default: actor)
      --partner COL          column of the person rated (default: partner)
      --vars COL,...         dyadic variables (default: other numeric columns)
      --self                 rows with actor = partner hold self ratings
      --na CODES             texts that mean a missing value, such as 'n/a,-99'
      --delimiter CHAR       field separator of a text table, such as ';' or tab
                             (default: ',' for .csv, tab for .tsv and .tab)
      --decimal CHAR         decimal mark of a text table: '.' (default) or ','
      --persons FILE         personality values, one row per person
      --person-vars COL,...  personality variables of the --persons file
      --person-column COL    person column of the --persons file (default: as
                             --actor, else as --partner)
      --constructs SPEC      constructs, such as 'LIKE=lk1,lk2;TRUST=tr1,tr2'
      --reverse COL,...      reverse these variables: a score x becomes X - x
      --reverse-limit X      lower plus upper end of the scale (8 for 1 to 7)
      --jackknife            test within each group by the jackknife
      --no-reciprocity       do not assume dyadic reciprocity
      --multivariate         also analyse every pair of variables
      --group-reports        also print the results of every group
      --technical            also print covariance matrices and self regressions
      --print-effects WHAT   per person: none, means, estimates, both or
                             estimates-with-mean (the group mean added)
      --print-dyads WHAT     per dyad: none, raw (scores), effects or both
      --effects FILE         write each person's actor and partner effects
      --construct-results FILE  write the construct results of each group
      --listing FILE         the listing (default: FILE.listing.txt)
      --save-cards DIR       also write the run as io.txt, setup.txt, data.txt
      --missing drop         drop persons until every group is complete
      --missing impute       estimate groups with missing ratings by imputing
                             them (not with --jackknife, --constructs,
                             --no-reciprocity, --save-cards); self ratings and
                             personality values are used where present
      --drop-incomplete      the same as --missing drop
      --min-data K           keep persons who give and get at least K ratings
      --estimator reml       after the moment listing, restricted maximum
                             likelihood estimates from the observed ratings
                             (no imputation; not with --jackknife, --missing
                             drop, --no-reciprocity); default: moments
      --title TEXT           the title of the listing
      --labels COL=LABEL,... the listing's labels (1-10 characters) of these
                             variables, in place of the ones made from names
Without --missing (and --estimator reml), a missing rating is an error;
--min-data (default 1) goes with --missing impute. Lists such as COL,... are
separated by commas, without blanks. The first list of options applies to table
runs too (except --check, which is for card runs); they may come before or
after `table FILE`.

Exit status:
  0              normal end (also --help, --version, --check without faults)
  1              the run stopped on its input: a fatal message in the listing,
                 or invalid input in the setup, the data or the table; --check
                 found what would stop a run
  2              usage error, or a file that cannot be opened or written
  129, 130, 143  interrupted by SIGHUP, SIGINT (Ctrl-C) or SIGTERM
)";

}  // namespace

// The result holds no error message of its own. CommandLine::usageError carries the message
// without a line end, so whoever writes both has to put a line end between them.
std::string usageText() {
  // The conversion to std::string comes first because two C strings cannot be joined with +; with
  // a string on the left, the literal is appended to it.
  return std::string(kUsageLines) + "Try 'kolvan --help' for more information.\n";
}

// The defaults and limits in the body are plain text, not built from the option records, so a
// changed default must be edited here too: minimumRatings = 1 in TableOptions, for example,
// appears as "default 1" under --min-data. Two of its figures can be checked by hand. With
// --reverse-limit 8 on a scale of 1 to 7, a score of 2 becomes 8 - 2 = 6, and 1 becomes 7. The
// exit statuses for signals are 128 plus the signal number: SIGHUP is 1, SIGINT 2 and SIGTERM 15,
// giving 129, 130 and 143.
std::string helpText() { return std::string(kUsageLines) + kHelpBody; }

}  // namespace kolvan
