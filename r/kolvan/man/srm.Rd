\name{srm}
\alias{srm}
\alias{kolvan_srm}
\alias{print.kolvan_srm}
\alias{summary.kolvan_srm}
\alias{print.summary.kolvan_srm}
\alias{as.data.frame.kolvan_srm}
\alias{plot.kolvan_srm}
\title{Social relations analysis of round-robin ratings}
\description{
Writes the ratings of \code{data} as a table, runs \code{kolvan table} on it, and reads the
JSON results the program writes into data frames. Every number comes from the program: the
package holds no estimator of its own.
}
\usage{
srm(formula = NULL, data, vars = NULL, actor = NULL, partner = NULL, group = NULL,
    self = FALSE, missing = c("refuse", "drop", "impute"),
    test = c("across-groups", "jackknife", "lashley-bond"),
    estimator = c("moments", "reml"),
    threads = NULL, report = NULL, keep_files = FALSE, multivariate = NULL,
    group_reports = TRUE, title = NULL, constructs = NULL, persons = NULL,
    person_column = NULL, person_vars = NULL, options = character())

\method{print}{kolvan_srm}(x, ...)
\method{summary}{kolvan_srm}(object, ...)
\method{as.data.frame}{kolvan_srm}(x, row.names = NULL, optional = FALSE, ...)
\method{plot}{kolvan_srm}(x, main = "Relative variance partitioning", ...)
}
\arguments{
\item{formula}{\code{liking ~ rater * target | group} (one variable),
  \code{liking + trust ~ rater * target | group} (a pair), or without \code{| group} for a
  single group. The columns are the rating, the rater (actor), the person rated (partner) and
  the group. Names that are not syntactic are written in backticks. With a one-sided formula
  (\code{~ rater * target | group}) the variables come from \code{vars}, or are every other
  numeric column.}
\item{data}{a data frame (a tibble works) with one row per rating. Identifiers may be
  numbers, texts, factors or labelled columns read from SPSS files (their labels are used).}
\item{vars}{the variables, when the formula does not name them or there is no formula.}
\item{actor, partner, group}{the identifier columns when there is no formula (\code{group}
  may be left out for a single group).}
\item{self}{\code{TRUE}: rows with rater = target hold self ratings (\code{--self}). Otherwise
  their values are left out.}
\item{missing}{\code{"refuse"}: a missing rating stops the run with the program's message;
  \code{"drop"}: persons are dropped until every group is complete; \code{"impute"}: groups
  with missing ratings are estimated by imputation (\code{--missing}).}
\item{test}{how the pooled estimates are tested: t tests across groups, the jackknife within
  groups, or Lashley-Bond standard errors (where the installed program offers
  \code{--test lashley-bond}).}
\item{estimator}{\code{"reml"}: restricted maximum likelihood estimates of the observed
  ratings (\code{--estimator reml}, where the installed program offers it) beside the moment
  estimates, in \code{reml}, \code{reml_fits}, \code{reml_predictions} and
  \code{reml_correlations}.}
\item{threads}{the number of threads (\code{--threads}).}
\item{report}{the name of an HTML file for the results page (\code{--report}).}
\item{keep_files}{\code{FALSE}: the table, listing and results are removed after reading;
  \code{TRUE}: they stay in a temporary folder; a folder name: they are written there.}
\item{multivariate}{also the covariances between variables (\code{--multivariate}); by
  default for exactly two variables.}
\item{group_reports}{also the results of every group (\code{--group-reports}), which give the
  groups' shares, correlations and, with the jackknife, their tests.}
\item{title}{the title of the listing.}
\item{constructs}{constructs measured by several variables, as a named list of indicator
  columns, \code{list(LIKE = c("like1", "like2"))} (\code{--constructs}): the stable and
  unstable parts of each construct are added to the results.}
\item{persons}{a data frame of personality values, one row per person, with the group
  column (unless there is a single group), a person column and the personality variables
  (\code{--persons}). A missing value counts as missing (with \code{missing = "impute"}).}
\item{person_column}{the person column of \code{persons}; by default the column named like
  the actor column, else like the partner column.}
\item{person_vars}{the personality variables of \code{persons}; by default every other
  numeric column.}
\item{options}{further command-line options of \code{kolvan table}, as texts.}
\item{x, object}{a \code{kolvan_srm} result.}
\item{row.names, optional}{not used.}
\item{main}{the title of the chart.}
\item{...}{passed to \code{barplot} by \code{plot}; otherwise not used.}
}
\value{
An object of class \code{kolvan_srm}, a list of:
\item{components}{every group's estimates: \code{group}, \code{level}
  (\code{"variables"}, or \code{"stable_constructs"} and \code{"unstable_constructs"} for the
  parts of constructs), \code{variable}, \code{variable2} (the second variable of a covariance
  between variables), \code{component}, \code{estimate}, \code{standardized} (the share of a
  variance, the correlation of a covariance), \code{se} (the standard error the test divides
  the estimate by), \code{lower_95} and \code{upper_95} (the 95 percent interval),
  \code{t}, \code{df}, \code{p}, \code{mark} (\code{"*"}: significant at 5 percent),
  \code{reason} (why a test is undefined: then \code{t} and \code{p} are \code{NA}) and
  \code{note} (why a standardized value is missing or bounded).}
\item{pooled}{the pooled estimates with the same columns, without \code{group}.}
\item{person_effects}{one row per group, person and variable: \code{group}, \code{person}
  (the data's identifiers), \code{variable}, \code{set} (\code{"dyadic"}, or
  \code{"construct"} for the means of a construct's indicators), \code{actor_effect},
  \code{partner_effect} (deviations from the group mean), \code{self_rating},
  \code{self_deviation}, the group's \code{actor_reliability} and
  \code{partner_reliability}, \code{dropped}, \code{removed}, and the program's
  \code{group_number}, \code{person_number} and \code{position}.}
\item{dyad_effects}{one row per group, ordered pair and variable: \code{group},
  \code{actor}, \code{partner}, \code{variable}, \code{set}, \code{score} (as analysed),
  \code{relationship_effect}, \code{imputed}, \code{group_number}, \code{actor_number},
  \code{partner_number}.}
\item{reliability}{the reliability of the actor and partner effects, per group and pooled
  (\code{group} is \code{NA}).}
\item{self_dyadic_tests}{with self ratings, the t test of each variable's self mean against
  its dyadic mean: \code{variable}, \code{self_mean}, \code{dyadic_mean}, \code{se},
  \code{lower_95}, \code{upper_95} (of the difference), \code{t}, \code{df}, \code{p},
  \code{mark}, \code{reason}.}
\item{reml}{with \code{estimator = "reml"}: the likelihood estimates of every group's own
  fit and of the pooled fit (\code{group} \code{NA}): \code{group}, \code{variable},
  \code{variable2}, \code{component}, \code{estimate}, \code{standardized} (the correlation
  of a covariance), \code{se}, \code{lower_95}, \code{upper_95}, \code{statistic}
  (\code{"likelihood_ratio"} for the actor and partner variances, \code{"z"} otherwise),
  \code{value}, \code{p}, \code{mark}, \code{boundary} (at the edge of the parameter
  space), \code{reason} (why there is no test), \code{standardized_se} and \code{note};
  otherwise \code{NULL}.}
\item{reml_fits}{with \code{estimator = "reml"}: every fit, with its persons, ratings,
  convergence, iterations, restricted log-likelihood and the reason of a failure.}
\item{reml_predictions}{with \code{estimator = "reml"}: each person's predicted actor and
  partner effects of each variable under the pooled likelihood fit: \code{group},
  \code{variable}, \code{person}, \code{actor_prediction}, \code{partner_prediction}.}
\item{reml_correlations}{with \code{estimator = "reml"} and self ratings or personality
  values: their correlations with the predicted effects, every group's and pooled
  (\code{group} \code{NA}): \code{group}, \code{variable}, \code{measure} (\code{"self"},
  \code{"personality"}), \code{personality_variable}, \code{effect}, \code{persons},
  \code{correlation}, \code{t}, \code{df}, \code{p}, \code{mark} and \code{reason};
  otherwise \code{NULL}.}
\item{missing}{the groups estimated with missing ratings.}
\item{groups}{every group and its size.}
\item{listing}{the text of the listing, one element a line.}
\item{json}{the path of the JSON results (\code{NA} when the files were removed).}
\item{results}{the JSON results as a list.}
\item{report}{the path of the results page, if one was written.}
}
\details{
When the program stops, \code{srm()} stops with an error of class \code{kolvan_error} that
carries the program's message. The table is named after \code{data}, so that
\code{ratings.csv:42: row 41, column 'like': missing value} names row 41 of the data frame.
}
\examples{
\dontrun{
ratings <- read.csv(system.file("extdata", "missing-ratings.csv", package = "kolvan"))
fit <- srm(like + trust ~ rater * target | team, data = ratings, missing = "impute")
fit
summary(fit)
head(as.data.frame(fit))
plot(fit)
}
}
