\name{report}
\alias{report}
\alias{report.kolvan_srm}
\title{Open the results page}
\description{Opens the HTML results page that \code{srm(..., report = "page.html")} wrote.}
\usage{
report(x, ...)
\method{report}{kolvan_srm}(x, browse = interactive(), ...)
}
\arguments{
\item{x}{a \code{kolvan_srm} result.}
\item{browse}{open the page in the browser.}
\item{...}{not used.}
}
\value{The path of the page, invisibly.}
