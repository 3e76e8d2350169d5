# The program numbers groups and persons; the listing of a table run ends with the table's
# identifiers of every group and person. These functions turn numbers back into the values
# of the researcher's own columns.

# An identifier as the listing shows it: bytes that are not printable escaped, trailing
# blanks dropped.
listing_text <- function(x) {
  vapply(x, function(one) {
    if (is.na(one)) return(NA_character_)
    bytes <- as.integer(charToRaw(enc2utf8(one)))
    parts <- vapply(bytes, function(b) {
      if (b == 9L) "\\t" else if (b == 10L) "\\n" else if (b == 13L) "\\r"
      else if (b < 32L || b == 127L) sprintf("\\x%02X", b)
      else rawToChar(as.raw(b))
    }, character(1))
    text <- paste(parts, collapse = "")
    Encoding(text) <- "UTF-8"
    sub(" +$", "", text)
  }, character(1), USE.NAMES = FALSE)
}

# The identifiers section of a listing: groups (number, text) and persons (group number,
# person number, position, text; person NA for a dropped person).
parse_identifier_section <- function(listing) {
  start <- grep("^ +IDENTIFIERS IN THE TABLE$", listing)
  groups <- data.frame(number = integer(), text = character(), stringsAsFactors = FALSE)
  persons <- data.frame(group = integer(), person = integer(), position = integer(),
                        text = character(), stringsAsFactors = FALSE)
  if (length(start) == 0L) return(list(groups = groups, persons = persons))
  lines <- listing[(start[[length(start)]] + 1L):length(listing)]
  group_lines <- regmatches(lines, regexec("^      GROUP([ 0-9]{4}): (.*)$", lines))
  person_lines <- regmatches(lines, regexec("^          ([ 0-9]{6}[0-9]|DROPPED)([ 0-9]{9}[0-9])  (.*)$",
                                            lines))
  current <- NA_integer_
  group_rows <- list()
  person_rows <- list()
  for (k in seq_along(lines)) {
    if (length(group_lines[[k]]) == 3L) {
      current <- as.integer(group_lines[[k]][[2L]])
      group_rows[[length(group_rows) + 1L]] <- c(current, group_lines[[k]][[3L]])
    } else if (startsWith(lines[[k]], "      GROUP LEFT OUT:")) {
      current <- NA_integer_
    } else if (length(person_lines[[k]]) == 4L && !is.na(current)) {
      person <- trimws(person_lines[[k]][[2L]])
      person_rows[[length(person_rows) + 1L]] <- list(
        current, if (person == "DROPPED") NA_integer_ else as.integer(person),
        as.integer(person_lines[[k]][[3L]]), person_lines[[k]][[4L]])
    }
  }
  if (length(group_rows) > 0L)
    groups <- data.frame(number = as.integer(vapply(group_rows, `[[`, "", 1L)),
                         text = vapply(group_rows, `[[`, "", 2L), stringsAsFactors = FALSE)
  if (length(person_rows) > 0L)
    persons <- data.frame(group = vapply(person_rows, `[[`, 0L, 1L),
                          person = vapply(person_rows, `[[`, 0L, 2L),
                          position = vapply(person_rows, `[[`, 0L, 3L),
                          text = vapply(person_rows, `[[`, "", 4L), stringsAsFactors = FALSE)
  list(groups = groups, persons = persons)
}

# From the listing's texts back to the values of the data frame's column: a number column
# gives numbers, any other column texts.
value_lookup <- function(ids) {
  text <- unlist(lapply(ids, `[[`, "text"))
  value <- unlist(lapply(ids, `[[`, "value"))
  keep <- !is.na(text) & !duplicated(text)
  list(key = listing_text(text[keep]), raw = text[keep], value = value[keep],
       numeric = all(vapply(ids, function(id) is.numeric(id$value), logical(1))))
}

lookup_values <- function(texts, lookup, raw = FALSE) {
  at <- match(texts, if (raw) lookup$raw else lookup$key)
  if (lookup$numeric) {
    out <- lookup$value[at]
    return(ifelse(is.na(at), suppressWarnings(as.numeric(texts)), out))
  }
  out <- as.character(lookup$value[at])
  out[is.na(at)] <- texts[is.na(at)]
  out
}

# group(numbers) and person(group numbers, person numbers) give the researcher's identifiers.
identifier_map <- function(listing, prepared, problem) {
  section <- parse_identifier_section(listing)
  groups <- value_lookup(list(prepared$ids$group))
  persons <- value_lookup(list(prepared$ids$actor, prepared$ids$partner))
  group_texts <- section$groups$text
  names(group_texts) <- section$groups$number
  person_rows <- section$persons[!is.na(section$persons$person), , drop = FALSE]
  person_keys <- paste(person_rows$group, person_rows$person)
  na_of <- function(lookup) if (lookup$numeric) NA_real_ else NA_character_
  # The JSON's group identifiers, where the program writes them, are the texts as read.
  json_groups <- vapply(problem$groups, function(g) {
    if (is.character(g$identifier)) g$identifier else NA_character_
  }, character(1))
  json_numbers <- vapply(problem$groups, function(g) as.integer(g$group), integer(1))
  empty <- function(lookup) if (lookup$numeric) numeric() else character()
  list(
    group = function(numbers) {
      if (length(numbers) == 0L) return(empty(groups))
      from_json <- json_groups[match(numbers, json_numbers)]
      texts <- unname(group_texts[as.character(numbers)])
      out <- lookup_values(texts, groups)
      known <- !is.na(from_json)
      if (any(known)) out[known] <- lookup_values(from_json[known], groups, raw = TRUE)
      out[is.na(numbers)] <- na_of(groups)
      out
    },
    group_text = function(texts) if (length(texts) == 0L) empty(groups)
                                 else lookup_values(as.character(texts), groups, raw = TRUE),
    person_text = function(texts) if (length(texts) == 0L) empty(persons)
                                  else lookup_values(as.character(texts), persons, raw = TRUE),
    person = function(group_numbers, person_numbers) {
      if (length(person_numbers) == 0L) return(if (persons$numeric) numeric() else character())
      texts <- person_rows$text[match(paste(group_numbers, person_numbers), person_keys)]
      lookup_values(texts, persons)
    })
}
