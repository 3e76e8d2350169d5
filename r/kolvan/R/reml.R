# The restricted maximum likelihood estimates of --estimator reml: each group's own fit and the
# pooled fit (group NA), with their likelihood-ratio or z tests, and the fits themselves.

reml_template <- data.frame(
  group = integer(), variable = character(), variable2 = character(), component = character(),
  estimate = numeric(), standardized = numeric(), se = numeric(), lower_95 = numeric(),
  upper_95 = numeric(), statistic = character(), value = numeric(), p = numeric(),
  mark = character(), boundary = logical(), reason = character(), standardized_se = numeric(),
  note = character(), stringsAsFactors = FALSE)

reml_fit_template <- data.frame(
  group = integer(), variable = character(), variable2 = character(), groups = integer(),
  persons = integer(), ratings = integer(), in_pooled_fit = logical(), fitted = logical(),
  failure = character(), iterations = integer(), converged = logical(),
  log_likelihood = numeric(), stringsAsFactors = FALSE)

# One row per variance and covariance; a covariance's correlation (a record of its own in the
# JSON, tested through its covariance) is its standardized value.
reml_components <- function(problem, ids, variables) {
  records <- Filter(function(r) identical(r$method, "reml"), problem$component_tests)
  if (length(records) == 0L) return(NULL)
  name <- function(v) if (is.null(v)) NA_character_
                      else user_variable(as.character(v), problem, variables)
  key <- function(r, component)
    paste(r$group %||% "", r$variable, r$variable2 %||% "", component, sep = "\r")
  correlations <- Filter(function(r) endsWith(r$component, "_correlation"), records)
  by_covariance <- setNames(correlations, vapply(correlations, function(r)
    key(r, sub("_correlation$", "_covariance", r$component)), ""))
  rows <- lapply(Filter(function(r) !endsWith(r$component, "_correlation"), records),
                 function(r) {
    correlation <- by_covariance[[key(r, r$component)]]
    test <- r$test
    list(group = r$group %||% NA_integer_, variable = name(r$variable),
         variable2 = name(r$variable2), component = r$component,
         estimate = number_or_na(r$estimate), standardized = number_or_na(correlation$estimate),
         se = number_or_na(r$standard_error), lower_95 = number_or_na(test$lower_95),
         upper_95 = number_or_na(test$upper_95), statistic = text_or_na(test$statistic),
         value = number_or_na(test$value), p = number_or_na(test$p),
         mark = if (is.null(test)) NA_character_ else if (isTRUE(test$significant)) "*" else "",
         boundary = isTRUE(r$boundary), reason = text_or_na(r$reason),
         standardized_se = number_or_na(correlation$standard_error),
         note = if (!is.null(correlation) && is.null(correlation$estimate))
                  text_or_na(correlation$reason) else NA_character_)
  })
  frame <- rows_frame(rows, reml_template)
  frame$group <- ids$group(frame$group)
  frame
}

reml_fits <- function(problem, ids, variables) {
  fits <- problem$reml$fits
  if (is.null(fits)) return(NULL)
  rows <- lapply(fits, function(f) {
    f$variable <- user_variable(as.character(f$variable), problem, variables)
    if (!is.null(f$variable2))
      f$variable2 <- user_variable(as.character(f$variable2), problem, variables)
    f[intersect(names(f), names(reml_fit_template))]
  })
  frame <- rows_frame(rows, reml_fit_template)
  frame$group <- ids$group(frame$group)
  frame
}

reml_prediction_template <- data.frame(
  group = integer(), variable = character(), person = character(),
  actor_prediction = numeric(), partner_prediction = numeric(), stringsAsFactors = FALSE)

# Each person's predicted actor and partner effects of each variable under the pooled fit's
# components (the groups' fits of one variable; persons kept in the fit).
reml_predictions <- function(problem, ids, variables) {
  fits <- Filter(function(f) !is.null(f$group) && is.null(f$variable2), problem$reml$fits)
  if (length(fits) == 0L) return(NULL)
  rows <- unlist(lapply(fits, function(f) lapply(f$person_ratings, function(p)
    list(group = f$group, variable = user_variable(as.character(f$variable), problem, variables),
         person = as.character(p$person), actor_prediction = number_or_na(p$actor_prediction),
         partner_prediction = number_or_na(p$partner_prediction)))), recursive = FALSE)
  frame <- rows_frame(rows, reml_prediction_template)
  frame$group <- ids$group(frame$group)
  frame$person <- ids$person_text(frame$person)
  frame
}

reml_correlation_template <- data.frame(
  group = integer(), variable = character(), measure = character(),
  personality_variable = character(), effect = character(), persons = integer(),
  correlation = numeric(), t = numeric(), df = integer(), p = numeric(), mark = character(),
  reason = character(), stringsAsFactors = FALSE)

# The correlations of the self ratings and personality variables with the predicted effects,
# every group's and pooled (group NA).
reml_correlations <- function(problem, ids, variables) {
  records <- problem$reml$person_correlations
  if (is.null(records)) return(NULL)
  rows <- lapply(records, function(r) {
    test <- r$test
    list(group = r$group %||% NA_integer_,
         variable = user_variable(as.character(r$variable), problem, variables),
         measure = r$measure, personality_variable = text_or_na(r$personality_variable),
         effect = r$effect, persons = as.integer(r$persons),
         correlation = number_or_na(r$correlation), t = number_or_na(test$value),
         df = if (is.null(test)) NA_integer_ else as.integer(test$df), p = number_or_na(test$p),
         mark = if (is.null(test)) NA_character_ else if (isTRUE(test$significant)) "*" else "",
         reason = text_or_na(r$reason))
  })
  frame <- rows_frame(rows, reml_correlation_template)
  frame$group <- ids$group(frame$group)
  frame
}
