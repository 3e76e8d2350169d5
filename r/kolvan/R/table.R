# Turning the formula and the data frame into the table the program reads.

# The parts of `liking + trust ~ rater * target | group`: variables (possibly none),
# actor, partner and group (NULL for a single group).
parse_srm_formula <- function(formula) {
  if (!inherits(formula, "formula"))
    stop("the first argument of srm() must be a formula such as ",
         "liking ~ rater * target | group", call. = FALSE)
  two_sided <- length(formula) == 3L
  lhs <- if (two_sided) formula[[2L]] else NULL
  rhs <- if (two_sided) formula[[3L]] else formula[[2L]]
  group <- NULL
  if (is.call(rhs) && identical(rhs[[1L]], as.name("|"))) {
    group <- rhs[[3L]]
    rhs <- rhs[[2L]]
    if (!is.name(group))
      stop("the group after | must be one column, as in liking ~ rater * target | group",
           call. = FALSE)
    group <- as.character(group)
  }
  if (!(is.call(rhs) && identical(rhs[[1L]], as.name("*")) && length(rhs) == 3L &&
        is.name(rhs[[2L]]) && is.name(rhs[[3L]])))
    stop("the right side of the formula must be rater * target (the actor column, then ",
         "the partner column), optionally followed by | group", call. = FALSE)
  list(variables = formula_terms(lhs), actor = as.character(rhs[[2L]]),
       partner = as.character(rhs[[3L]]), group = group)
}

# The columns named on the left side, joined by +.
formula_terms <- function(expr) {
  if (is.null(expr)) return(character())
  if (is.name(expr)) return(as.character(expr))
  if (is.call(expr) && identical(expr[[1L]], as.name("+")) && length(expr) == 3L)
    return(c(formula_terms(expr[[2L]]), formula_terms(expr[[3L]])))
  stop("the left side of the formula must name variables joined by +, as in ",
       "liking + trust ~ rater * target | group", call. = FALSE)
}

is_labelled <- function(x) !is.null(attr(x, "labels", exact = TRUE)) &&
  (inherits(x, "haven_labelled") || inherits(x, "labelled"))

# Numbers as the program should read them back: whole numbers without a decimal point or
# exponent, others with 15 significant digits.
number_text <- function(x) {
  out <- ifelse(is.finite(x) & x == round(x) & abs(x) < 1e15,
                sprintf("%.0f", x), formatC(x, digits = 15, format = "g"))
  out[is.na(x)] <- NA_character_
  out
}

# One identifier column as the program's texts and the values handed back to the user:
# labelled values by their labels, factors by their levels, numbers as numbers.
identifier_column <- function(x, column) {
  if (is_labelled(x)) {
    labels <- attr(x, "labels", exact = TRUE)
    raw <- as.vector(unclass(x))
    text <- if (is.numeric(raw)) number_text(raw) else as.character(raw)
    hit <- match(raw, unname(labels))
    text[!is.na(hit)] <- names(labels)[hit[!is.na(hit)]]
    return(list(text = text, value = text))
  }
  if (is.factor(x)) {
    text <- as.character(x)
    return(list(text = text, value = text))
  }
  if (is.numeric(x)) return(list(text = number_text(as.vector(x)), value = as.vector(x)))
  if (is.character(x) || is.logical(x)) {
    text <- as.character(x)
    return(list(text = text, value = text))
  }
  stop("column '", column, "' cannot serve as an identifier (it is ",
       paste(class(x), collapse = "/"), ")", call. = FALSE)
}

# One dyadic variable as plain numbers; user-defined missing values of a labelled SPSS
# column become NA.
score_column <- function(x, column) {
  if (is_labelled(x)) {
    raw <- as.vector(unclass(x))
    missing_values <- attr(x, "na_values", exact = TRUE)
    missing_range <- attr(x, "na_range", exact = TRUE)
    if (!is.null(missing_values)) raw[raw %in% missing_values] <- NA
    if (length(missing_range) == 2L)
      raw[!is.na(raw) & raw >= missing_range[[1L]] & raw <= missing_range[[2L]]] <- NA
    x <- raw
  }
  if (is.logical(x) && all(is.na(x))) x <- as.numeric(x)
  if (!is.numeric(x))
    stop("variable '", column, "' is not numeric (it is ",
         paste(class(x), collapse = "/"), ")", call. = FALSE)
  as.numeric(as.vector(x))
}

# The table to write and the identifiers to map the program's numbers back to.
prepare_table <- function(data, variables, actor, partner, group, self) {
  if (!is.data.frame(data)) stop("data must be a data frame", call. = FALSE)
  data <- as.data.frame(data, stringsAsFactors = FALSE, optional = TRUE)
  needed <- c(group, actor, partner, variables)
  absent <- setdiff(needed, names(data))
  if (length(absent) > 0L)
    stop("no column ", paste0("'", absent, "'", collapse = ", "), " in the data; its columns are ",
         paste0("'", names(data), "'", collapse = ", "), call. = FALSE)
  if (length(variables) == 0L) {
    numeric_columns <- names(data)[vapply(data, function(x)
      is.numeric(x) || is_labelled(x), logical(1))]
    variables <- setdiff(numeric_columns, c(group, actor, partner))
    if (length(variables) == 0L)
      stop("no numeric column left to analyse: name the variables in the formula or in vars",
           call. = FALSE)
  }
  if (anyDuplicated(c(group, actor, partner)))
    stop("the group, actor and partner columns must be three different columns", call. = FALSE)
  if (any(variables %in% c(group, actor, partner)))
    stop("an identifier column cannot also be a variable", call. = FALSE)
  if (anyDuplicated(variables))
    stop("a variable is named twice: ", paste(variables[duplicated(variables)], collapse = ", "),
         call. = FALSE)
  bad <- variables[grepl(",", variables, fixed = TRUE) | !nzchar(variables)]
  if (length(bad) > 0L)
    stop("variable names may not be empty or hold a comma: '", bad[[1L]], "'", call. = FALSE)

  group_name <- if (is.null(group)) "group" else group
  if (is.null(group) && group_name %in% c(actor, partner, variables)) group_name <- ".group"
  ids <- list(
    group = if (is.null(group)) list(text = rep("1", nrow(data)), value = rep(1, nrow(data)))
            else identifier_column(data[[group]], group),
    actor = identifier_column(data[[actor]], actor),
    partner = identifier_column(data[[partner]], partner))
  scores <- lapply(variables, function(v) score_column(data[[v]], v))
  names(scores) <- variables
  if (!self) {
    # Self ratings are left out of a run without self ratings: their values become empty.
    own <- !is.na(ids$actor$text) & ids$actor$text == ids$partner$text
    for (v in variables) scores[[v]][own] <- NA
  }
  table <- data.frame(ids$group$text, ids$actor$text, ids$partner$text,
                      lapply(scores, number_text), stringsAsFactors = FALSE,
                      check.names = FALSE)
  names(table) <- c(group_name, actor, partner, variables)
  list(table = table, variables = variables, group = group_name, actor = actor,
       partner = partner, ids = ids, single_group = is.null(group),
       person_variables = character())
}

# The persons' table (--persons): the group and person columns as the ratings' identifiers are
# written, so that the program matches them, and the personality variables as numbers.
prepare_persons <- function(persons, prepared, person_column, person_vars, group_given) {
  if (!is.data.frame(persons))
    stop("persons must be a data frame with one row per person", call. = FALSE)
  persons <- as.data.frame(persons, stringsAsFactors = FALSE, optional = TRUE)
  if (is.null(person_column)) {
    person_column <- intersect(c(prepared$actor, prepared$partner), names(persons))
    if (length(person_column) == 0L)
      stop("persons has no column '", prepared$actor, "' or '", prepared$partner,
           "': name its person column with person_column =", call. = FALSE)
    person_column <- person_column[[1L]]
  }
  if (!(is.character(person_column) && length(person_column) == 1L && !is.na(person_column)))
    stop("person_column names one column", call. = FALSE)
  needed <- c(if (group_given) prepared$group, person_column, person_vars)
  absent <- setdiff(needed, names(persons))
  if (length(absent) > 0L)
    stop("no column ", paste0("'", absent, "'", collapse = ", "), " in persons; its columns ",
         "are ", paste0("'", names(persons), "'", collapse = ", "), call. = FALSE)
  identifiers <- c(if (group_given) prepared$group, person_column)
  if (is.null(person_vars)) {
    person_vars <- setdiff(names(persons)[vapply(persons, function(x)
      is.numeric(x) || is_labelled(x), logical(1))], identifiers)
    if (length(person_vars) == 0L)
      stop("persons has no numeric column besides its identifiers", call. = FALSE)
  }
  if (!is.character(person_vars) || any(person_vars %in% identifiers) ||
      anyDuplicated(person_vars))
    stop("person_vars must name personality columns, each once, apart from the identifiers",
         call. = FALSE)
  bad <- person_vars[grepl(",", person_vars, fixed = TRUE) | !nzchar(person_vars)]
  if (length(bad) > 0L)
    stop("personality variable names may not be empty or hold a comma: '", bad[[1L]], "'",
         call. = FALSE)
  group_text <- if (group_given) identifier_column(persons[[prepared$group]], prepared$group)$text
                else rep("1", nrow(persons))
  table <- data.frame(group_text,
                      identifier_column(persons[[person_column]], person_column)$text,
                      lapply(person_vars, function(v)
                        number_text(score_column(persons[[v]], v))),
                      stringsAsFactors = FALSE, check.names = FALSE)
  names(table) <- c(prepared$group, person_column, person_vars)
  list(table = table, person_column = person_column, variables = person_vars)
}

write_table <- function(table, path) {
  write.table(table, path, sep = ",", quote = 1:3, na = "", row.names = FALSE,
              qmethod = "double", fileEncoding = "UTF-8")
}
