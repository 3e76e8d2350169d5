# Person and dyad effects: from the JSON results where the program writes them, else the
# person effects from the individual differences file (four decimals).

empty_person_effects <- function() {
  data.frame(group = character(), person = character(), variable = character(),
             actor = numeric(), partner = numeric(), stringsAsFactors = FALSE)
}

empty_dyad_effects <- function() {
  data.frame(group = character(), actor = character(), partner = character(),
             variable = character(), relationship = numeric(), stringsAsFactors = FALSE)
}

# A list of flat JSON records as a data frame (null values as NA).
records_frame <- function(records) {
  if (length(records) == 0L) return(NULL)
  rows <- lapply(records, function(r) {
    r <- r[!vapply(r, is.list, logical(1))]
    as.data.frame(lapply(r, function(v) if (is.null(v)) NA else v), stringsAsFactors = FALSE,
                  optional = TRUE)
  })
  columns <- unique(unlist(lapply(rows, names)))
  rows <- lapply(rows, function(r) {
    r[setdiff(columns, names(r))] <- NA
    r[columns]
  })
  do.call(rbind, rows)
}

# Effects the JSON results carry, with the identifier columns in the researcher's types.
json_effects <- function(records, ids, keys) {
  frame <- records_frame(records)
  if (is.null(frame)) return(NULL)
  if ("group" %in% names(frame) && is.numeric(frame$group) && !"group_identifier" %in% names(frame))
    frame$group <- ids$group(frame$group)
  frame
}

person_effects <- function(problem, folder, effects_file, ids, variables) {
  from_json <- json_effects(problem$person_effects, ids)
  if (!is.null(from_json)) return(from_json)
  path <- file.path(folder, "effects.out")
  if (!effects_file || !file.exists(path)) return(empty_person_effects())
  lines <- readLines(path, warn = FALSE)
  lines <- lines[nchar(lines) >= 12L]
  if (length(lines) == 0L) return(empty_person_effects())
  group <- as.integer(substr(lines, 1L, 4L))
  person <- as.integer(substr(lines, 5L, 7L))
  kind <- substr(lines, 12L, 12L)
  # Six values a card, in the order of the variables; a card may hold fewer.
  values <- lapply(lines, function(line) {
    starts <- 14L + 11L * (0:5)
    fields <- trimws(substring(line, starts, starts + 9L))
    fields <- fields[nzchar(fields)]
    suppressWarnings(as.numeric(fields))
  })
  key <- paste(group, person)
  persons <- unique(data.frame(group, person, key, stringsAsFactors = FALSE))
  collect <- function(which) {
    lapply(persons$key, function(k) unlist(values[key == k & kind == which]))
  }
  actor <- collect("A")
  partner <- collect("P")
  n <- length(variables)
  rows <- lapply(seq_len(nrow(persons)), function(i) {
    data.frame(group_number = persons$group[[i]], person_number = persons$person[[i]],
               variable = variables, actor = actor[[i]][seq_len(n)],
               partner = partner[[i]][seq_len(n)], stringsAsFactors = FALSE)
  })
  frame <- do.call(rbind, rows)
  data.frame(group = ids$group(frame$group_number),
             person = ids$person(frame$group_number, frame$person_number),
             variable = frame$variable, actor = frame$actor, partner = frame$partner,
             stringsAsFactors = FALSE)
}

dyad_effects <- function(problem, ids, variables) {
  from_json <- json_effects(problem$dyad_effects, ids)
  if (!is.null(from_json)) return(from_json)
  empty_dyad_effects()
}
