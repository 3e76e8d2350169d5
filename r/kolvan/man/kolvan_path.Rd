\name{kolvan_path}
\alias{kolvan_path}
\alias{set_kolvan_path}
\alias{kolvan_version}
\title{Find the kolvan program}
\description{
The package runs the installed \code{kolvan} program. \code{kolvan_path()} finds it: the
option \code{kolvan.path} (set by \code{set_kolvan_path()}), else the environment variable
\code{KOLVAN}, else the \code{PATH}. It checks that the program answers \code{--version} with
a version this package reads (the same major version, at least the version the package was
written for) and stops with the install command when the program is missing or too old.
}
\usage{
kolvan_path()
set_kolvan_path(path)
kolvan_version()
}
\arguments{
\item{path}{the path of the \code{kolvan} program, such as \code{"~/.local/bin/kolvan"}.}
}
\value{
\code{kolvan_path()}: the checked path of the program. \code{set_kolvan_path()}: the
previous value of the option, invisibly. \code{kolvan_version()}: the program's version as a
text, such as \code{"1.1.0"}.
}
\examples{
\dontrun{
set_kolvan_path("~/.local/bin/kolvan")
kolvan_version()
}
}
