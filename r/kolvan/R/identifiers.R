# The program names groups and persons by the texts of the table the package wrote. These
# functions turn those texts back into the values of the researcher's own columns.

# From the texts written back to the values of the data frame's columns: a number column
# gives numbers, any other column texts.
value_lookup <- function(ids) {
  text <- unlist(lapply(ids, `[[`, "text"))
  value <- unlist(lapply(ids, `[[`, "value"))
  keep <- !is.na(text) & !duplicated(text)
  list(text = text[keep], number = suppressWarnings(as.numeric(text[keep])),
       value = value[keep],
       numeric = all(vapply(ids, function(id) is.numeric(id$value), logical(1))))
}

# The program writes an identifier that reads as a number in its own shortest form ("007" as
# "7", "1e3" as "1000"): a text not found as written is looked up as that number.
lookup_values <- function(texts, lookup) {
  texts <- as.character(texts)
  at <- match(texts, lookup$text)
  again <- is.na(at) & !is.na(texts)
  if (any(again)) {
    number <- suppressWarnings(as.numeric(texts[again]))
    at[again] <- ifelse(is.na(number), NA_integer_, match(number, lookup$number))
  }
  out <- lookup$value[at]
  unknown <- is.na(at) & !is.na(texts)
  if (lookup$numeric) {
    if (any(unknown)) out[unknown] <- suppressWarnings(as.numeric(texts[unknown]))
    return(out)
  }
  out <- as.character(out)
  out[unknown] <- texts[unknown]
  out
}

# group(numbers) gives the researcher's identifiers of the program's group numbers;
# group_text(texts) and person_text(texts) those of the identifiers the JSON results hold.
identifier_map <- function(problem, prepared) {
  groups <- value_lookup(list(prepared$ids$group))
  persons <- value_lookup(list(prepared$ids$actor, prepared$ids$partner))
  numbers <- vapply(problem$groups, function(g) as.integer(g$group), integer(1))
  identifiers <- vapply(problem$groups, function(g) text_or_na(g$identifier), character(1))
  list(
    group = function(group_numbers)
      lookup_values(identifiers[match(group_numbers, numbers)], groups),
    group_text = function(texts) lookup_values(texts, groups),
    person_text = function(texts) lookup_values(texts, persons))
}
