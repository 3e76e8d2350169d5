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

# The program's name of a variable back to the data's column name.
user_variable <- function(names, problem, variables) {
  program_names <- vapply(problem$variables$dyadic, as.character, character(1))
  at <- match(trimws(names), trimws(program_names))
  out <- ifelse(is.na(at) | at > length(variables), names, variables[pmin(at, length(variables))])
  as.character(out)
}

# Effects the JSON results carry: identifier columns in the data's types, variables by the
# data's column names, the effects under the names of the empty frames above.
json_effects <- function(records, ids, problem, variables, renamed, person_columns) {
  frame <- records_frame(records)
  if (is.null(frame)) return(NULL)
  if ("group" %in% names(frame))
    frame$group <- if (is.character(frame$group)) ids$group_text(frame$group)
                   else ids$group(frame$group)
  for (column in intersect(person_columns, names(frame))) {
    number <- paste0(column, "_number")
    frame[[column]] <- if (is.character(frame[[column]])) ids$person_text(frame[[column]])
      else if ("group_number" %in% names(frame) && number %in% names(frame))
        ids$person(frame$group_number, frame[[number]])
      else frame[[column]]
  }
  if ("variable" %in% names(frame))
    frame$variable <- user_variable(frame$variable, problem, variables)
  for (old in names(renamed)) names(frame)[names(frame) == old] <- renamed[[old]]
  frame[!grepl("_number$", names(frame))]
}

person_effects <- function(problem, folder, effects_file, ids, variables) {
  from_json <- json_effects(problem$person_effects, ids, problem, variables,
                            c(actor_effect = "actor", partner_effect = "partner"), "person")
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
  from_json <- json_effects(problem$dyad_effects, ids, problem, variables,
                            c(relationship_effect = "relationship"), c("actor", "partner"))
  if (!is.null(from_json)) return(from_json)
  empty_dyad_effects()
}
