# Reading the program's JSON results (and its listing's identifiers) into data frames.

component_columns <- c("variable", "variable2", "component", "estimate", "standardized",
                       "se", "t", "df", "p", "mark", "note")

number_or_na <- function(x) if (is.null(x)) NA_real_ else as.numeric(x)
text_or_na <- function(x) if (is.null(x)) NA_character_ else as.character(x)

empty_components <- function(with_group) {
  frame <- data.frame(variable = character(), variable2 = character(), component = character(),
                      estimate = numeric(), standardized = numeric(), se = numeric(),
                      t = numeric(), df = numeric(), p = numeric(), mark = character(),
                      note = character(), stringsAsFactors = FALSE)
  if (with_group) cbind(data.frame(group = character(), stringsAsFactors = FALSE), frame)
  else frame
}

# One component as a row: the test gives t, df and p, and the standard error it implies.
component_row <- function(variable, variable2, component, estimate, standardized, test, mark,
                          note) {
  t <- number_or_na(test$t)
  se <- if (is.finite(t) && t != 0 && is.finite(estimate)) abs(estimate / t) else NA_real_
  if (is.null(mark) && !is.null(test$significant))
    mark <- if (isTRUE(test$significant)) "*" else ""
  data.frame(variable = variable, variable2 = variable2, component = component,
             estimate = estimate, standardized = standardized, se = se, t = t,
             df = number_or_na(test$df), p = number_or_na(test$p),
             mark = if (is.null(mark)) NA_character_ else mark,
             note = note, stringsAsFactors = FALSE)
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

# The rows of one variance table (a group's or the pooled one).
variance_table_components <- function(rows, variables) {
  out <- list()
  for (i in seq_along(rows)) {
    row <- rows[[i]]
    variable <- if (i <= length(variables)) variables[[i]] else text_or_na(row$variable)
    for (name in c(variance_names, "self_variance")) {
      cell <- row[[name]]
      if (is.null(cell)) next
      if (!is.list(cell)) cell <- list(estimate = cell)
      out[[length(out) + 1L]] <- component_row(variable, NA_character_, name,
                                               number_or_na(cell$estimate),
                                               number_or_na(cell$share), cell$test, cell$mark,
                                               NA_character_)
    }
    for (name in names(covariance_names)) {
      cell <- row[[name]]
      if (is.null(cell)) next
      if (!is.list(cell)) cell <- list(estimate = cell)
      correlation <- row[[covariance_names[[name]]]]
      standard <- correlation_value(correlation)
      out[[length(out) + 1L]] <- component_row(variable, NA_character_, name,
                                               number_or_na(cell$estimate), standard$value,
                                               if (is.null(cell$test)) correlation$test
                                               else cell$test,
                                               correlation$mark, standard$note)
    }
  }
  out
}

matrix_components <- c(AA = "actor_actor_covariance", PP = "partner_partner_covariance",
                       AP = "actor_partner_covariance", RR = "intrapersonal_relationship_covariance",
                       "R'" = "interpersonal_relationship_covariance")

# The covariances between different variables of the multivariate tables.
matrix_table_components <- function(matrices, variables) {
  out <- list()
  for (m in matrices) {
    if (!identical(m$level, "variables") || !(m$code %in% names(matrix_components))) next
    component <- matrix_components[[m$code]]
    n <- length(m$rows)
    name_of <- function(k, names) if (k <= length(variables)) variables[[k]] else names[[k]]
    # Each pair once, first variable first: the actor-by-partner cell below the diagonal is
    # the partner effect of the first variable with the actor effect of the second.
    for (i in seq_len(n)) for (j in seq_along(m$columns)) {
      if (i == j || (m$code != "AP" && j < i)) next
      first <- min(i, j)
      second <- max(i, j)
      name <- if (m$code == "AP" && j < i) "partner_actor_covariance" else component
      test <- if (is.null(m$tests)) NULL else m$tests[[i]][[j]]
      correlation <- if (is.null(m$correlation)) NULL else m$correlation[[i]][[j]]
      standard <- correlation_value(correlation)
      out[[length(out) + 1L]] <- component_row(name_of(first, m$rows),
                                               name_of(second, m$columns), name,
                                               number_or_na(m$covariance[[i]][[j]]),
                                               standard$value, test, NULL, standard$note)
    }
  }
  out
}

bind_rows_or <- function(rows, empty) {
  if (length(rows) == 0L) return(empty)
  out <- do.call(rbind, rows)
  rownames(out) <- NULL
  out
}

report_components <- function(report, variables) {
  c(variance_table_components(report$variance_tables$rows, variables),
    matrix_table_components(report$matrices, variables))
}

reliability_rows <- function(report, variables, group) {
  rows <- report$variance_tables$rows
  out <- list()
  for (i in seq_along(rows)) for (effect in c("actor", "partner")) {
    cell <- rows[[i]][[paste0(effect, "_reliability")]]
    if (is.null(cell)) next
    value <- correlation_value(cell)
    out[[length(out) + 1L]] <- data.frame(
      group = group, variable = variables[[min(i, length(variables))]], effect = effect,
      reliability = value$value, note = value$note, stringsAsFactors = FALSE)
  }
  out
}

read_results <- function(folder, prepared, effects_file) {
  json_path <- file.path(folder, "results.json")
  doc <- jsonlite::fromJSON(json_path, simplifyVector = FALSE)
  listing <- readLines(file.path(folder, "listing.txt"), warn = FALSE, encoding = "UTF-8")
  problem <- doc$problems[[1L]]
  variables <- prepared$variables
  ids <- identifier_map(listing, prepared, problem)

  # Every group's components: its estimates, with the standardized values and tests of its
  # report where the run wrote one.
  reports <- list()
  for (r in problem$group_reports) if (!is.null(r$group)) reports[[as.character(r$group)]] <- r
  component_list <- list()
  for (g in problem$groups) {
    report <- reports[[as.character(g$group)]]
    rows <- if (!is.null(report)) report_components(report, variables) else
      unlist(lapply(seq_along(g$estimates), function(i) {
        e <- g$estimates[[i]]
        lapply(c(variance_names, names(covariance_names)[1:2]), function(name)
          component_row(variables[[min(i, length(variables))]], NA_character_, name,
                        number_or_na(e[[name]]), NA_real_, NULL, "", NA_character_))
      }), recursive = FALSE)
    for (row in rows)
      component_list[[length(component_list) + 1L]] <- cbind(group_number = g$group, row)
  }
  components <- bind_rows_or(component_list, cbind(group_number = integer(),
                                                   empty_components(FALSE)))
  components <- use_component_tests(components, components$group_number, problem, variables)
  components <- cbind(group = ids$group(components$group_number),
                      components[setdiff(names(components), "group_number")],
                      stringsAsFactors = FALSE)
  pooled <- if (is.null(problem$pooled)) empty_components(FALSE) else
    bind_rows_or(report_components(problem$pooled, variables), empty_components(FALSE))
  pooled <- use_component_tests(pooled, rep(NA_integer_, nrow(pooled)), problem, variables)

  reliability_list <- list()
  for (r in problem$group_reports)
    if (!is.null(r$group))
      reliability_list <- c(reliability_list, reliability_rows(r, variables, r$group))
  if (!is.null(problem$pooled))
    reliability_list <- c(reliability_list, reliability_rows(problem$pooled, variables, NA))
  reliability <- bind_rows_or(reliability_list, data.frame(
    group = integer(), variable = character(), effect = character(), reliability = numeric(),
    note = character(), stringsAsFactors = FALSE))
  reliability$group <- ids$group(reliability$group)

  numbers <- vapply(problem$groups, function(g) as.integer(g$group), integer(1))
  sizes <- vapply(problem$groups, function(g) as.integer(g$size), integer(1))
  groups <- data.frame(group = ids$group(numbers), size = sizes, stringsAsFactors = FALSE)

  structure(list(
    components = components,
    pooled = pooled,
    person_effects = person_effects(problem, folder, effects_file, ids, variables),
    dyad_effects = dyad_effects(problem, ids, variables),
    reliability = reliability,
    missing = missing_ratings(problem, ids),
    groups = groups,
    variables = variables,
    test = if (any(vapply(problem$component_tests, function(r) identical(r$method, "lashley-bond"),
                          logical(1)))) "lashley-bond"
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
    rows[[length(rows) + 1L]] <- data.frame(
      group_number = g$group, size = g$size, imputed_cells = m$imputed_cells,
      used_fallback = isTRUE(m$used_fallback),
      removed_persons = paste(removed, collapse = ", "), stringsAsFactors = FALSE)
  }
  out <- bind_rows_or(rows, data.frame(group_number = integer(), size = integer(),
                                        imputed_cells = integer(), used_fallback = logical(),
                                        removed_persons = character(), stringsAsFactors = FALSE))
  cbind(group = ids$group(out$group_number), out[-1L], stringsAsFactors = FALSE)
}

`%||%` <- function(a, b) if (is.null(a)) b else a

# With --test lashley-bond the program writes a test of every component of every group and of
# the pooled estimates: these take the place of the tests across groups or by the jackknife.
use_component_tests <- function(frame, group_numbers, problem, variables) {
  records <- Filter(function(r) identical(r$method, "lashley-bond"), problem$component_tests)
  if (length(records) == 0L || nrow(frame) == 0L) return(frame)
  name <- function(v) if (is.null(v)) "" else user_variable(as.character(v), problem, variables)
  keys <- vapply(records, function(r) paste(
    if (is.null(r$group)) "" else r$group, name(r$variable), name(r$variable2),
    text_or_na(r$component), sep = "\r"), character(1))
  frame_keys <- paste(ifelse(is.na(group_numbers), "", group_numbers), frame$variable,
                      ifelse(is.na(frame$variable2), "", frame$variable2), frame$component,
                      sep = "\r")
  at <- match(frame_keys, keys)
  for (k in which(!is.na(at))) {
    record <- records[[at[[k]]]]
    test <- record$test
    frame$se[[k]] <- number_or_na(record$standard_error)
    frame$t[[k]] <- number_or_na(test$t)
    frame$df[[k]] <- number_or_na(test$df)
    frame$p[[k]] <- number_or_na(test$p)
    frame$mark[[k]] <- if (isTRUE(test$significant)) "*" else ""
    if (is.null(test) && !is.null(record$reason)) frame$note[[k]] <- record$reason
  }
  frame
}
