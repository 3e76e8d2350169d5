# Finding the kolvan program and checking that it is the version this package reads.

# The oldest program whose results this package reads; the major version must match.
expected_version <- "1.1.0"

install_hint <- paste(
  "Install the program from the KOLVAN repository:",
  "  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF",
  "  cmake --build build/release && cmake --install build/release --prefix ~/.local",
  "then point the package at it with set_kolvan_path(\"~/.local/bin/kolvan\")",
  "or put its folder on the PATH.", sep = "\n")

find_kolvan <- function() {
  candidates <- c(getOption("kolvan.path", ""), Sys.getenv("KOLVAN", ""),
                  unname(Sys.which("kolvan")))
  candidates <- candidates[nzchar(candidates)]
  if (length(candidates) == 0L)
    stop("the kolvan program was not found (option kolvan.path, environment ",
         "variable KOLVAN, PATH).\n", install_hint, call. = FALSE)
  path.expand(candidates[[1L]])
}

# The version text of a program, "1.1.0", read from `kolvan --version`.
read_program_version <- function(path) {
  if (!file.exists(path) || dir.exists(path))
    stop("the kolvan program '", path, "' does not exist.\n", install_hint, call. = FALSE)
  out <- tryCatch(suppressWarnings(system2(path, "--version", stdout = TRUE, stderr = TRUE)),
                  error = function(e) character())
  status <- attr(out, "status")
  found <- regmatches(out, regexpr("[0-9]+\\.[0-9]+(\\.[0-9]+)?", out))
  if (length(found) == 0L || (!is.null(status) && status != 0L))
    stop("'", path, "' did not answer --version as the kolvan program does.\n",
         install_hint, call. = FALSE)
  found[[1L]]
}

check_program_version <- function(version, path) {
  major <- function(v) strsplit(v, ".", fixed = TRUE)[[1L]][[1L]]
  if (major(version) != major(expected_version) ||
      compareVersion(version, expected_version) < 0L)
    stop("the kolvan program '", path, "' is version ", version, "; this package needs ",
         major(expected_version), ".x, at least ", expected_version, ".\n",
         install_hint, call. = FALSE)
  invisible(version)
}

checked_program <- function(path) {
  path <- normalizePath(path.expand(path), mustWork = FALSE)
  check_program_version(read_program_version(path), path)
  path
}

kolvan_path <- function() {
  checked_program(find_kolvan())
}

set_kolvan_path <- function(path) {
  if (!is.character(path) || length(path) != 1L || is.na(path) || !nzchar(path))
    stop("set_kolvan_path() needs the path of the kolvan program as one text", call. = FALSE)
  path <- checked_program(path)
  old <- options(kolvan.path = path)
  invisible(old$kolvan.path)
}

kolvan_version <- function() {
  read_program_version(kolvan_path())
}

# The options a program's `kolvan table --help` lists, such as "--test", so that
# arguments for options the installed program lacks are refused with a clear message.
program_options <- function(path) {
  help <- tryCatch(suppressWarnings(system2(path, c("table", "--help"),
                                            stdout = TRUE, stderr = TRUE)),
                   error = function(e) character())
  unique(unlist(regmatches(help, gregexpr("--[a-z][a-z-]*", help))))
}
