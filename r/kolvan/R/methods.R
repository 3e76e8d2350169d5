# Showing a kolvan_srm result: the pooled table as the listing shows it, the variance
# partitioning as a chart, the results page.

component_labels <- c(
  actor_variance = "actor variance", partner_variance = "partner variance",
  relationship_variance = "relationship variance",
  actor_partner_covariance = "actor-partner covariance",
  relationship_covariance = "relationship covariance", self_variance = "self variance",
  self_actor_covariance = "self-actor covariance",
  self_partner_covariance = "self-partner covariance",
  actor_actor_covariance = "actor-actor covariance",
  partner_actor_covariance = "partner-actor covariance",
  partner_partner_covariance = "partner-partner covariance",
  intrapersonal_relationship_covariance = "intrapersonal relationship cov.",
  interpersonal_relationship_covariance = "interpersonal relationship cov.",
  self_covariance = "self-self covariance",
  personality_variance = "personality variance",
  personality_covariance = "personality covariance",
  personality_actor_covariance = "personality-actor covariance",
  personality_partner_covariance = "personality-partner covariance",
  personality_self_covariance = "personality-self covariance")

level_labels <- c(variables = "", stable_constructs = " (stable)",
                  unstable_constructs = " (unstable)")

fixed <- function(x, digits) ifelse(is.na(x), "", formatC(x, format = "f", digits = digits))

# The rows of a components table as the listing shows them: one block per variable (or
# pair), estimates with their marks, the listing's decimals.
component_lines <- function(frame) {
  statistic <- if (is.null(frame$statistic)) fixed(frame$t, 3)
    else ifelse(is.na(frame$value), "",
                paste(c(likelihood_ratio = "LR", z = "z")[frame$statistic],
                      fixed(frame$value, 3)))
  df <- if (is.null(frame$df)) rep("", nrow(frame))
        else ifelse(is.na(frame$df), "", format(frame$df))
  label <- component_labels[frame$component]
  label[is.na(label)] <- frame$component[is.na(label)]
  block <- paste0(ifelse(is.na(frame$variable2), trimws(frame$variable),
                         paste(trimws(frame$variable), "with", trimws(frame$variable2))),
                  level_labels[frame$level %||% rep("variables", nrow(frame))])
  mark <- ifelse(is.na(frame$mark), "", frame$mark)
  # The likelihood estimates have a test (LR or z) and its value where the others have t, df.
  heading <- if (is.null(frame$statistic)) c("t", "df") else c("test", "")
  layout <- if (is.null(frame$statistic)) c("%7s", "%3s") else c("%9s", "%0s")
  line <- paste("  %-31s %9s%-2s %12s %8s", layout[[1L]], layout[[2L]], "%7s")
  lines <- character()
  for (b in unique(block)) {
    rows <- which(block == b)
    lines <- c(lines, "", b, sprintf(line, "component", "estimate", "", "standardized", "se",
                                     heading[[1L]], heading[[2L]], "p"))
    lines <- c(lines, sprintf(line, label[rows], fixed(frame$estimate[rows], 4), mark[rows],
                              fixed(frame$standardized[rows], 3), fixed(frame$se[rows], 4),
                              statistic[rows], df[rows], fixed(frame$p[rows], 4)))
  }
  sub(" +$", "", lines)
}

test_description <- function(x) {
  if (identical(x$test, "jackknife")) "the jackknife within each group"
  else if (identical(x$test, "lashley-bond")) "Lashley-Bond standard errors"
  else if (nrow(x$groups) < 2L) "t tests across groups (these need two groups or more)"
  else sprintf("t tests across %d groups", nrow(x$groups))
}

print.kolvan_srm <- function(x, ...) {
  persons <- sum(x$groups$size)
  cat(sprintf("Social relations model: %d group%s, %d persons, %s (kolvan %s)\n",
              nrow(x$groups), if (nrow(x$groups) == 1L) "" else "s", persons,
              paste(trimws(x$variables), collapse = ", "), x$version))
  if (nrow(x$pooled) == 0L) {
    cat("No pooled results were written.\n")
    return(invisible(x))
  }
  cat(sprintf("Pooled estimates, tested by %s:\n", test_description(x)))
  cat(component_lines(x$pooled), sep = "\n")
  cat("\n* significant at 5 percent (variances one-tailed, covariances two-tailed)\n",
      if (any(grepl("?", x$pooled$mark, fixed = TRUE)))
        "? a covariance significant while a variance under it is not\n",
      "standardized: the share of a variance, the correlation of a covariance\n",
      if (any(is.na(x$pooled$standardized) & !is.na(x$pooled$note)))
        "no standardized value: a variance under it is too small (the reason is in 'note')\n",
      if (any(!is.na(x$pooled$reason)))
        "no t or p: the test is undefined (the reason is in the column 'reason')\n",
      sep = "")
  reml <- x$reml[is.na(x$reml$group), , drop = FALSE]
  if (!is.null(reml) && nrow(reml) > 0L) {
    cat("\nRestricted maximum likelihood estimates of the observed ratings, pooled fit:\n")
    cat(component_lines(reml), sep = "\n")
    cat("\n* significant at 5 percent (variances one-tailed, covariances two-tailed)\n",
        "LR: likelihood ratio against the model without the effect; z: estimate / se\n",
        "standardized: the correlation of a covariance\n", sep = "")
  }
  invisible(x)
}

summary.kolvan_srm <- function(object, ...) {
  structure(list(result = object), class = "summary.kolvan_srm")
}

drop_empty_columns <- function(frame)
  frame[, vapply(frame, function(column) !all(is.na(column)), logical(1)), drop = FALSE]

print.summary.kolvan_srm <- function(x, ...) {
  result <- x$result
  print(result)
  pooled <- result$reliability[is.na(result$reliability$group), , drop = FALSE]
  if (nrow(pooled) > 0L) {
    cat("\nReliability of the effect estimates (pooled, at the mean group size):\n\n")
    value <- ifelse(is.na(pooled$reliability), "-", fixed(pooled$reliability, 3))
    note <- ifelse(is.na(pooled$note), "", paste0("  ", pooled$note))
    cat(sub(" +$", "", sprintf("  %-12s %-8s %6s%s", trimws(pooled$variable), pooled$effect,
                               value, note)), sep = "\n")
  }
  cat("\nGroups:\n\n")
  print(result$groups, row.names = FALSE)
  if (!is.null(result$reml_fits) && nrow(result$reml_fits) > 0L) {
    cat("\nRestricted maximum likelihood fits (group NA: the pooled fit):\n\n")
    print(drop_empty_columns(result$reml_fits[c("group", "variable", "variable2", "persons",
                                                "ratings", "in_pooled_fit", "converged",
                                                "iterations", "failure")]),
          row.names = FALSE)
  }
  if (nrow(result$missing) > 0L) {
    cat("\nGroups estimated with missing values:\n\n")
    print(drop_empty_columns(result$missing), row.names = FALSE)
  }
  invisible(x)
}

as.data.frame.kolvan_srm <- function(x, row.names = NULL, optional = FALSE, ...) {
  x$components
}

# One stacked bar per variable: the pooled actor, partner and relationship shares, in
# colours that colour-blind readers tell apart. A negative variance counts as zero.
plot.kolvan_srm <- function(x, main = "Relative variance partitioning", ...) {
  shares <- x$pooled[x$pooled$level == "variables" & is.na(x$pooled$variable2) &
                     x$pooled$component %in% variance_names, , drop = FALSE]
  if (nrow(shares) == 0L) stop("the result holds no pooled variances to plot", call. = FALSE)
  variables <- unique(shares$variable)
  heights <- vapply(variables, function(v) {
    rows <- shares[shares$variable == v, , drop = FALSE]
    vapply(variance_names, function(name) {
      value <- rows$standardized[rows$component == name]
      if (length(value) == 0L || is.na(value)) 0 else max(0, value)
    }, numeric(1))
  }, numeric(3))
  heights <- matrix(heights, nrow = 3L, dimnames = list(c("actor", "partner", "relationship"),
                                                        variables))
  colours <- c("#E69F00", "#56B4E9", "#009E73")
  old <- par(mar = c(5, 4, 4, 8), xpd = TRUE)
  on.exit(par(old))
  centres <- barplot(heights, col = colours, ylim = c(0, 1), ylab = "share of the variance",
                     main = main, border = NA, ...)
  legend("topright", inset = c(-0.3, 0), legend = rownames(heights), fill = colours,
         bty = "n")
  negative <- vapply(variables, function(v) {
    rows <- shares[shares$variable == v, , drop = FALSE]
    any(rows$estimate < 0, na.rm = TRUE)
  }, logical(1))
  if (any(negative))
    text(centres[negative], 1.04, "negative variance drawn as 0", cex = 0.7)
  invisible(heights)
}

report <- function(x, ...) UseMethod("report")

report.kolvan_srm <- function(x, browse = interactive(), ...) {
  if (is.null(x$report) || !file.exists(x$report))
    stop("this result has no results page: call srm() with report = \"results.html\"",
         call. = FALSE)
  if (browse) browseURL(x$report)
  invisible(x$report)
}
