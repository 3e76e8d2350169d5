# srm(): write the table, run `kolvan table`, read its JSON results.

srm <- function(formula = NULL, data, vars = NULL, actor = NULL, partner = NULL,
                group = NULL, self = FALSE, missing = c("refuse", "drop", "impute"),
                test = c("across-groups", "jackknife", "lashley-bond"),
                estimator = c("moments", "reml"),
                threads = NULL, report = NULL, keep_files = FALSE, multivariate = NULL,
                group_reports = TRUE, title = NULL, constructs = NULL, persons = NULL,
                person_column = NULL, person_vars = NULL, options = character()) {
  missing <- match.arg(missing)
  test <- match.arg(test)
  estimator <- match.arg(estimator)
  if (!is.null(formula)) {
    if (!is.null(actor) || !is.null(partner) || !is.null(group))
      stop("give actor, partner and group either in the formula or as arguments, not both",
           call. = FALSE)
    parts <- parse_srm_formula(formula)
    if (length(parts$variables) > 0L && !is.null(vars))
      stop("give the variables either on the left side of the formula or in vars, not both",
           call. = FALSE)
    if (length(parts$variables) > 0L) vars <- parts$variables
    actor <- parts$actor
    partner <- parts$partner
    group <- parts$group
  } else {
    if (is.null(actor) || is.null(partner))
      stop("srm() needs a formula such as liking ~ rater * target | group, or actor = and ",
           "partner = (with vars = and group =)", call. = FALSE)
  }
  for (arg in list(actor, partner, group))
    if (!is.null(arg) && !(is.character(arg) && length(arg) == 1L && !is.na(arg)))
      stop("actor, partner and group each name one column", call. = FALSE)
  if (!is.null(vars) && !is.character(vars))
    stop("vars must name the variables as texts", call. = FALSE)
  if (!is.logical(self) || length(self) != 1L || is.na(self))
    stop("self must be TRUE or FALSE", call. = FALSE)

  prepared <- prepare_table(data, if (is.null(vars)) character() else vars, actor, partner,
                            group, self)
  construct_spec <- if (is.null(constructs)) NULL else construct_text(constructs)
  person_table <- if (is.null(persons)) NULL else
    prepare_persons(persons, prepared, person_column, person_vars, !is.null(group))
  if (!is.null(person_table)) prepared$person_variables <- person_table$variables
  if (is.null(multivariate)) multivariate <- length(prepared$variables) == 2L

  program <- kolvan_path()
  offered <- program_options(program)
  needs <- function(option, what) {
    if (!(option %in% offered))
      stop("the kolvan program at '", program, "' has no option ", option, " (for ", what,
           "): install a newer version of the program", call. = FALSE)
  }

  folder <- run_folder(keep_files)
  table_name <- table_file_name(substitute(data))
  write_table(prepared$table, file.path(folder, table_name))
  if (!is.null(person_table)) write_table(person_table$table, file.path(folder, "persons.csv"))

  args <- c("table", table_name, "--group", prepared$group, "--actor", prepared$actor,
            "--partner", prepared$partner, "--vars", paste(prepared$variables, collapse = ","),
            "--listing", "listing.txt", "--json", "results.json", "-q")
  if (self) args <- c(args, "--self")
  if (!is.null(person_table))
    args <- c(args, "--persons", "persons.csv", "--person-column", person_table$person_column,
              "--person-vars", paste(person_table$variables, collapse = ","))
  if (!is.null(construct_spec)) args <- c(args, "--constructs", construct_spec)
  if (missing != "refuse") args <- c(args, "--missing", missing)
  if (test == "jackknife") args <- c(args, "--jackknife")
  if (test == "lashley-bond") {
    needs("--test", "test = \"lashley-bond\"")
    args <- c(args, "--test", "lashley-bond")
  }
  if (estimator == "reml") {
    needs("--estimator", "estimator = \"reml\"")
    args <- c(args, "--estimator", "reml")
  }
  if (!is.null(threads)) {
    if (!is.numeric(threads) || length(threads) != 1L || is.na(threads))
      stop("threads must be one number", call. = FALSE)
    args <- c(args, "--threads", number_text(threads))
  }
  if (isTRUE(multivariate)) args <- c(args, "--multivariate")
  if (isTRUE(group_reports)) args <- c(args, "--group-reports")
  if (!is.null(title)) args <- c(args, "--title", as.character(title))
  report_path <- NULL
  if (!is.null(report)) {
    if (!is.character(report) || length(report) != 1L || !nzchar(report))
      stop("report must be the name of an HTML file", call. = FALSE)
    # The program runs in the run's folder: a relative name is made absolute here.
    report <- path.expand(report)
    report_path <- file.path(normalizePath(dirname(report), mustWork = FALSE), basename(report))
    if (!dir.exists(dirname(report_path)))
      stop("report: there is no folder '", dirname(report), "'", call. = FALSE)
    args <- c(args, "--report", report_path)
  }
  args <- c(args, as.character(options))

  status <- run_program(program, args, folder)
  if (status$code != 0L) {
    if (isFALSE(keep_files)) unlink(folder, recursive = TRUE)
    program_error(status)
  }

  # Warnings of a run that ended normally (a group left out, a scale) reach R as warnings.
  for (line in status$errors[nzchar(status$errors)]) warning(line, call. = FALSE)
  result <- read_results(folder, prepared)
  result$call <- match.call()
  result$formula <- formula
  result$command <- c(program, args)
  result$report <- report_path
  if (isFALSE(keep_files)) {
    unlink(folder, recursive = TRUE)
    result$files <- NULL
    result$json <- NA_character_
  }
  result
}

# constructs = list(LIKE = c("like1", "like2"), ...) as --constructs 'LIKE=like1,like2;...'.
construct_text <- function(constructs) {
  if (!is.list(constructs) || length(constructs) == 0L || is.null(names(constructs)) ||
      any(!nzchar(names(constructs))) ||
      !all(vapply(constructs, function(x) is.character(x) && length(x) > 0L && !anyNA(x),
                  logical(1))))
    stop("constructs must be a named list of indicator columns, such as ",
         "list(LIKE = c(\"like1\", \"like2\"))", call. = FALSE)
  texts <- c(names(constructs), unlist(constructs))
  bad <- texts[grepl("[,;=]", texts) | !nzchar(texts)]
  if (length(bad) > 0L)
    stop("construct and indicator names may not be empty or hold ',', ';' or '=': '",
         bad[[1L]], "'", call. = FALSE)
  paste(names(constructs), vapply(constructs, paste, "", collapse = ","), sep = "=",
        collapse = ";")
}

# The folder a run writes into: a fresh temporary folder, or the folder keep_files names.
run_folder <- function(keep_files) {
  if (is.character(keep_files)) {
    if (length(keep_files) != 1L || !nzchar(keep_files))
      stop("keep_files must be TRUE, FALSE or the name of a folder", call. = FALSE)
    dir.create(keep_files, recursive = TRUE, showWarnings = FALSE)
    if (!dir.exists(keep_files))
      stop("cannot make the folder '", keep_files, "'", call. = FALSE)
    return(normalizePath(keep_files))
  }
  if (!is.logical(keep_files) || length(keep_files) != 1L || is.na(keep_files))
    stop("keep_files must be TRUE, FALSE or the name of a folder", call. = FALSE)
  folder <- tempfile("kolvan-")
  dir.create(folder)
  normalizePath(folder)
}

# The table is named after the data argument where that is a plain name, so that the
# program's messages read "ratings.csv:12: row 11, ...": row 11 is row 11 of the data frame.
table_file_name <- function(expr) {
  name <- if (is.name(expr)) as.character(expr) else "data"
  if (!grepl("^[A-Za-z][A-Za-z0-9._-]{0,60}$", name) || name %in% c("listing", "results", "persons"))
    name <- "data"
  paste0(name, ".csv")
}

run_program <- function(program, args, folder) {
  old <- setwd(folder)
  on.exit(setwd(old))
  code <- suppressWarnings(system2(program, shQuote(args), stdout = "console.txt",
                                   stderr = "errors.txt"))
  errors <- if (file.exists("errors.txt")) readLines("errors.txt", warn = FALSE,
                                                      encoding = "UTF-8") else character()
  listing <- if (file.exists("listing.txt")) readLines("listing.txt", warn = FALSE,
                                                        encoding = "UTF-8") else character()
  list(code = as.integer(code), errors = errors, listing = listing)
}

# The program's own message, as an R error of class kolvan_error.
program_error <- function(status) {
  text <- status$errors[nzchar(status$errors)]
  if (length(text) == 0L)
    text <- sprintf("kolvan stopped with exit status %d and no message", status$code)
  if (any(grepl("processing discontinued", text, fixed = TRUE)))
    text <- c(text, fatal_lines(status$listing))
  condition <- structure(
    class = c("kolvan_error", "error", "condition"),
    list(message = paste(text, collapse = "\n"), call = NULL, status = status$code,
         listing = status$listing))
  stop(condition)
}

# The lines of the listing that say why a run stopped: those before the fatal lines, back to
# the blank line that opens them.
fatal_lines <- function(listing) {
  end <- grep("FATAL ERROR ENCOUNTERED", listing, fixed = TRUE)
  if (length(end) == 0L) return(character())
  end <- end[[1L]] - 1L
  while (end > 0L && !nzchar(trimws(listing[[end]]))) end <- end - 1L
  start <- end
  while (start > 1L && nzchar(trimws(listing[[start - 1L]]))) start <- start - 1L
  if (end < 1L) return(character())
  trimws(listing[start:end])
}
