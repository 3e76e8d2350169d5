# Person and dyad effects as the JSON results hold them, keyed by the researcher's identifiers
# and variables (constructs: the means of their indicators, with set "construct").

person_effect_template <- data.frame(
  group = character(), person = character(), variable = character(), set = character(),
  actor_effect = numeric(), partner_effect = numeric(), self_rating = numeric(),
  self_deviation = numeric(), actor_reliability = numeric(), partner_reliability = numeric(),
  dropped = logical(), removed = logical(), group_number = integer(),
  person_number = integer(), position = integer(), stringsAsFactors = FALSE)

dyad_effect_template <- data.frame(
  group = character(), actor = character(), partner = character(), variable = character(),
  set = character(), score = numeric(), relationship_effect = numeric(), imputed = logical(),
  group_number = integer(), actor_number = integer(), partner_number = integer(),
  stringsAsFactors = FALSE)

# The program's name of a variable back to the data's column name.
user_variable <- function(names, problem, variables) {
  program_names <- vapply(problem$variables$dyadic, as.character, character(1))
  at <- match(names, program_names)
  again <- is.na(at)
  at[again] <- match(trimws(names[again]), trimws(program_names))
  out <- ifelse(is.na(at) | at > length(variables), names, variables[pmin(at, length(variables))])
  as.character(out)
}

# The records as a frame: identifiers as the data's values (the frame's texts first, mapped
# after), variables by the data's column names.
effects_frame <- function(records, template, ids, problem, variables, person_columns) {
  frame <- rows_frame(records, template)
  frame$group <- ids$group_text(frame$group)
  for (column in person_columns) frame[[column]] <- ids$person_text(frame[[column]])
  frame$variable <- user_variable(frame$variable, problem, variables)
  frame
}

person_effects <- function(problem, ids, variables) {
  effects_frame(problem$person_effects, person_effect_template, ids, problem, variables,
                "person")
}

dyad_effects <- function(problem, ids, variables) {
  effects_frame(problem$dyad_effects, dyad_effect_template, ids, problem, variables,
                c("actor", "partner"))
}
