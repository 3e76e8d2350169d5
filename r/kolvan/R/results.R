# Reading the program's JSON results (and its listing's identifiers) into data frames.

number_or_na <- function(x) if (is.null(x)) NA_real_ else as.numeric(x)
text_or_na <- function(x) if (is.null(x)) NA_character_ else as.character(x)
`%||%` <- function(a, b) if (is.null(a)) b else a

# The columns of `components` and `pooled` (the former with `group` in front), and their types.
component_template <- data.frame(
  level = character(), variable = character(), variable2 = character(),
  component = character(), estimate = numeric(), standardized = numeric(), se = numeric(),
  lower_95 = numeric(), upper_95 = numeric(), t = numeric(), df = numeric(), p = numeric(),
  mark = character(), reason = character(), note = character(), stringsAsFactors = FALSE)

# Rows held as lists of length-one values, bound once into a frame shaped like `template`.
rows_frame <- function(rows, template) {
  if (length(rows) == 0L) return(template)
  columns <- lapply(names(template), function(name) {
    values <- lapply(rows, function(r) r[[name]] %||% NA)
    vapply(values, function(v) if (is.na(v)) template[[name]][NA_integer_] else v,
           template[[name]][NA_integer_], USE.NAMES = FALSE)
  })
  names(columns) <- names(template)
  as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE)
}

# One component as a row: its estimate, its standardized value and its test (t, df, p, the
# standard error and the 95% interval; the reason when the test is undefined).
component_row <- function(level, variable, variable2, component, estimate, standardized, test,
                          mark = NULL, note = NA_character_) {
  if (is.null(mark) && !is.null(test$significant))
    mark <- if (isTRUE(test$significant)) "*" else ""
  list(level = level, variable = variable, variable2 = variable2, component = component,
       estimate = estimate, standardized = standardized,
       se = number_or_na(test$standard_error), lower_95 = number_or_na(test$lower_95),
       upper_95 = number_or_na(test$upper_95), t = number_or_na(test$t),
       df = number_or_na(test$df), p = number_or_na(test$p), mark = text_or_na(mark),
       reason = text_or_na(test$reason), note = note)
}

# A correlation as the listing prints it (a raw value beyond +-1 at its bound), and why it
# is missing or bounded.
correlation_value <- function(record) {
  if (is.null(record)) return(list(value = NA_real_, note = NA_character_))
  value <- number_or_na(record$value)
  note <- text_or_na(record$reason)
  if (isTRUE(record$clamped)) {
    note <- sprintf("clamped: %.4f", value)
    value <- max(-1, min(1, value))
  }
  list(value = value, note = note)
}

variance_names <- c("actor_variance", "partner_variance", "relationship_variance")
covariance_names <- c(actor_partner_covariance = "actor_partner_correlation",
                      relationship_covariance = "relationship_correlation",
                      self_actor_covariance = "self_actor_correlation",
                      self_partner_covariance = "self_partner_correlation")

# The rows of one variance table (a group's or the pooled one; of the variables or of the
# constructs' stable or unstable parts). Rows of variables are named by the data's columns.
variance_table_components <- function(rows, level, names) {
  out <- list()
  for (i in seq_along(rows)) {
    row <- rows[[i]]
    variable <- if (level == "variables" && i <= length(names)) names[[i]]
                else text_or_na(row$variable %||% row$construct)
    for (name in c(variance_names, "self_variance")) {
      cell <- row[[name]]
      if (is.null(cell)) next
      if (!is.list(cell)) cell <- list(estimate = cell)
      out[[length(out) + 1L]] <- component_row(level, variable, NA_character_, name,
                                               number_or_na(cell$estimate),
                                               number_or_na(cell$share), cell$test, cell$mark)
    }
    for (name in names(covariance_names)) {
      cell <- row[[name]]
      if (is.null(cell)) next
      if (!is.list(cell)) cell <- list(estimate = cell)
      correlation <- row[[covariance_names[[name]]]]
      standard <- correlation_value(correlation)
      out[[length(out) + 1L]] <- component_row(level, variable, NA_character_, name,
                                               number_or_na(cell$estimate), standard$value,
                                               cell$test %||% correlation$test,
                                               correlation$mark, standard$note)
    }
  }
  out
}

# The matrices' cells as components: the component's name, which cells are taken (the upper
# triangle of a symmetric matrix; off the diagonal, whose cells the variance tables hold;
# every cell), and whether rows and columns are dyadic (d) or personality (p) variables.
matrix_components <- list(
  AA = list("actor_actor_covariance", "upper", "dd"),
  PP = list("partner_partner_covariance", "upper", "dd"),
  AP = list("actor_partner_covariance", "off", "dd"),
  RR = list("intrapersonal_relationship_covariance", "upper", "dd"),
  "R'" = list("interpersonal_relationship_covariance", "upper", "dd"),
  II = list("personality_covariance", "all_upper", "pp"),
  IA = list("personality_actor_covariance", "all", "pd"),
  IP = list("personality_partner_covariance", "all", "pd"),
  SS = list("self_covariance", "upper", "dd"),
  SA = list("self_actor_covariance", "off", "dd"),
  SP = list("self_partner_covariance", "off", "dd"),
  SI = list("personality_self_covariance", "all", "pd"))

# The covariances between different variables (and between constructs) of the matrix tables.
matrix_table_components <- function(matrices, names) {
  out <- list()
  for (m in matrices) {
    shape <- matrix_components[[m$code]]
    if (is.null(shape)) next
    taken <- shape[[2L]]
    name_of <- function(k, set, json_names) {
      own <- if (set == "d") names$dyadic else names$personality
      if (identical(m$level, "variables") && k <= length(own)) own[[k]] else json_names[[k]]
    }
    for (i in seq_along(m$rows)) for (j in seq_along(m$columns)) {
      keep <- switch(taken, upper = j > i, off = i != j, all = TRUE, all_upper = j >= i)
      if (!keep) next
      component <- shape[[1L]]
      first <- i
      second <- j
      # The actor-by-partner cell below the diagonal is the partner effect of the column's
      # variable with the actor effect of the row's: each pair is named first variable first.
      if (m$code == "AP" && j < i) {
        component <- "partner_actor_covariance"
        first <- j
        second <- i
      }
      test <- if (is.null(m$tests)) NULL else m$tests[[i]][[j]]
      correlation <- if (is.null(m$correlation)) NULL else m$correlation[[i]][[j]]
      # A personality variable's own variance: no correlation to show or test.
      if (m$code == "II" && i == j) {
        component <- "personality_variance"
        test <- NULL
        correlation <- NULL
      }
      standard <- correlation_value(correlation)
      row_set <- substr(shape[[3L]], 1L, 1L)
      column_set <- substr(shape[[3L]], 2L, 2L)
      variable <- if (m$code == "AP" && j < i) name_of(first, column_set, m$columns)
                  else name_of(first, row_set, m$rows)
      variable2 <- if (component == "personality_variance") NA_character_
                   else if (m$code == "AP" && j < i) name_of(second, row_set, m$rows)
                   else name_of(second, column_set, m$columns)
      out[[length(out) + 1L]] <- component_row(m$level %||% "variables", variable, variable2,
                                               component, number_or_na(m$covariance[[i]][[j]]),
                                               standard$value, test, NULL, standard$note)
    }
  }
  out
}

report_components <- function(report, names) {
  constructs <- report$constructs
  c(variance_table_components(report$variance_tables$rows, "variables", names$dyadic),
    if (!is.null(constructs))
      c(variance_table_components(constructs$stable$rows, "stable_constructs", NULL),
        variance_table_components(constructs$unstable$rows, "unstable_constructs", NULL)),
    matrix_table_components(report$matrices, names))
}

# The reliabilities of the rows of a variance table, or of a group's estimates.
reliability_rows <- function(rows, variables, group) {
  out <- list()
  for (i in seq_along(rows)) for (effect in c("actor", "partner")) {
    cell <- rows[[i]][[paste0(effect, "_reliability")]]
    if (is.null(cell)) next
    value <- correlation_value(cell)
    out[[length(out) + 1L]] <- list(
      group = group, variable = variables[[min(i, length(variables))]], effect = effect,
      reliability = value$value, note = value$note)
  }
  out
}

# The t tests of the self ratings' mean against the dyadic mean, one per variable.
self_dyadic_rows <- function(tests, variables) {
  rows <- lapply(seq_along(tests), function(i) {
    r <- tests[[i]]
    test <- r$test
    list(variable = if (i <= length(variables)) variables[[i]] else text_or_na(r$variable),
         self_mean = number_or_na(r$self_mean), dyadic_mean = number_or_na(r$dyadic_mean),
         se = number_or_na(test$standard_error), lower_95 = number_or_na(test$lower_95),
         upper_95 = number_or_na(test$upper_95), t = number_or_na(test$t),
         df = number_or_na(test$df), p = number_or_na(test$p), mark = text_or_na(r$mark),
         reason = text_or_na(test$reason))
  })
  rows_frame(rows, data.frame(variable = character(), self_mean = numeric(),
                              dyadic_mean = numeric(), se = numeric(), lower_95 = numeric(),
                              upper_95 = numeric(), t = numeric(), df = numeric(),
                              p = numeric(), mark = character(), reason = character(),
                              stringsAsFactors = FALSE))
}

read_results <- function(folder, prepared) {
  json_path <- file.path(folder, "results.json")
  doc <- jsonlite::fromJSON(json_path, simplifyVector = FALSE)
  listing <- readLines(file.path(folder, "listing.txt"), warn = FALSE, encoding = "UTF-8")
  problem <- doc$problems[[1L]]
  if (is.null(doc$table) || is.null(problem$person_effects))
    stop("this kolvan program (version ", doc$program$version, ") writes no identifiers ",
         "or effects in its JSON results: install a newer version of the program",
         call. = FALSE)
  variables <- prepared$variables
  names <- list(dyadic = variables, personality = prepared$person_variables)
  ids <- identifier_map(problem, prepared)

  # Every group's components: its estimates, with the standardized values and tests of its
  # report where the run wrote one.
  reports <- list()
  for (r in problem$group_reports) if (!is.null(r$group)) reports[[as.character(r$group)]] <- r
  group_rows <- list()
  for (g in problem$groups) {
    report <- reports[[as.character(g$group)]]
    rows <- if (!is.null(report)) report_components(report, names) else
      unlist(lapply(seq_along(g$estimates), function(i) {
        e <- g$estimates[[i]]
        lapply(c(variance_names, names(covariance_names)[1:2]), function(name)
          component_row("variables", variables[[min(i, length(variables))]], NA_character_,
                        name, number_or_na(e[[name]]), NA_real_, NULL, ""))
      }), recursive = FALSE)
    group_rows <- c(group_rows, lapply(rows, function(row) c(list(group_number = g$group), row)))
  }
  group_template <- cbind(data.frame(group_number = integer()), component_template)
  components <- rows_frame(group_rows, group_template)
  components <- use_component_tests(components, problem, variables, group_template)
  components <- cbind(data.frame(group = ids$group(components$group_number),
                                 stringsAsFactors = FALSE),
                      components[setdiff(names(components), "group_number")])
  pooled <- if (is.null(problem$pooled)) component_template else
    rows_frame(report_components(problem$pooled, names), component_template)
  pooled <- use_component_tests(pooled, problem, variables, component_template)
  reml <- reml_components(problem, ids, variables)

  reliability_list <- list()
  for (g in problem$groups)
    reliability_list <- c(reliability_list, reliability_rows(g$estimates, variables, g$group))
  if (!is.null(problem$pooled))
    reliability_list <- c(reliability_list, reliability_rows(
      problem$pooled$variance_tables$rows, variables, NA))
  reliability <- rows_frame(reliability_list, data.frame(
    group = integer(), variable = character(), effect = character(), reliability = numeric(),
    note = character(), stringsAsFactors = FALSE))
  reliability$group <- ids$group(reliability$group)

  numbers <- vapply(problem$groups, function(g) as.integer(g$group), integer(1))
  sizes <- vapply(problem$groups, function(g) as.integer(g$size), integer(1))
  groups <- data.frame(group = ids$group(numbers), size = sizes, stringsAsFactors = FALSE)

  structure(list(
    components = components,
    pooled = pooled,
    person_effects = person_effects(problem, ids, variables),
    dyad_effects = dyad_effects(problem, ids, variables),
    reliability = reliability,
    self_dyadic_tests = self_dyadic_rows(problem$pooled$self_dyadic_tests, variables),
    reml = reml,
    reml_fits = reml_fits(problem, ids, variables),
    reml_predictions = reml_predictions(problem, ids, variables),
    reml_correlations = reml_correlations(problem, ids, variables),
    missing = missing_ratings(problem, ids),
    groups = groups,
    variables = variables,
    test = if (any(vapply(problem$component_tests, function(r)
                     identical(r$method, "lashley-bond"), logical(1)))) "lashley-bond"
           else if (isTRUE(problem$options$jackknife)) "jackknife" else "across-groups",
    listing = listing,
    json = json_path,
    files = list.files(folder, full.names = TRUE),
    results = doc,
    version = doc$program$version),
    class = "kolvan_srm")
}

missing_ratings <- function(problem, ids) {
  rows <- list()
  for (g in problem$groups) {
    m <- g$missing_ratings
    if (is.null(m)) next
    removed <- vapply(m$removed_persons, function(p) {
      if (is.list(p)) text_or_na(p$person %||% p$identifier %||% p$position) else as.character(p)
    }, character(1))
    counts <- function(x) if (is.null(x)) NA_character_ else paste(unlist(x), collapse = ", ")
    rows[[length(rows) + 1L]] <- list(
      group_number = g$group, size = g$size, imputed_cells = m$imputed_cells,
      used_fallback = isTRUE(m$used_fallback),
      removed_persons = paste(removed, collapse = ", "),
      persons_with_self_rating = counts(m$persons_with_self_rating),
      persons_with_personality_value = counts(m$persons_with_personality_value))
  }
  out <- rows_frame(rows, data.frame(group_number = integer(), size = integer(),
                                     imputed_cells = integer(), used_fallback = logical(),
                                     removed_persons = character(),
                                     persons_with_self_rating = character(),
                                     persons_with_personality_value = character(),
                                     stringsAsFactors = FALSE))
  cbind(data.frame(group = ids$group(out$group_number), stringsAsFactors = FALSE), out[-1L])
}

# With --test lashley-bond the program writes a test of every component of every group and of
# the pooled estimates: these take the place of the tests across groups or by the jackknife.
# A construct's stable_ components are the stable rows of the construct; a record without a
# row (a pair's component in a group without its report) becomes a row of its own.
use_component_tests <- function(frame, problem, variables, template) {
  records <- Filter(function(r) identical(r$method, "lashley-bond"), problem$component_tests)
  pooled <- !("group_number" %in% names(frame))
  records <- Filter(function(r) is.null(r$group) == pooled, records)
  if (length(records) == 0L) return(frame)
  name <- function(v) if (is.null(v)) NA_character_
                      else user_variable(as.character(v), problem, variables)
  key_of <- function(group, level, variable, variable2, component)
    paste(ifelse(is.na(group), "", group), level, variable,
          ifelse(is.na(variable2), "", variable2), component, sep = "\r")
  rows <- lapply(records, function(r) {
    stable <- startsWith(r$component, "stable_")
    row <- component_row(if (stable) "stable_constructs" else "variables", name(r$variable),
                         name(r$variable2), sub("^stable_", "", r$component),
                         number_or_na(r$estimate), NA_real_,
                         c(r$test, list(standard_error = r$standard_error,
                                        reason = r$reason %||% r$test$reason)))
    if (!pooled) row <- c(list(group_number = r$group), row)
    row
  })
  added <- rows_frame(rows, template)
  at <- match(key_of(if (pooled) NA else added$group_number, added$level, added$variable,
                     added$variable2, added$component),
              key_of(if (pooled) NA else frame$group_number, frame$level, frame$variable,
                     frame$variable2, frame$component))
  tested <- c("se", "lower_95", "upper_95", "t", "df", "p", "mark", "reason")
  frame[at[!is.na(at)], tested] <- added[!is.na(at), tested]
  rbind(frame, added[is.na(at), , drop = FALSE])
}
