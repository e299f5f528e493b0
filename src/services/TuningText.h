// Reading tuning texts (remote values, the shipped level document): numbers in the forms the
// studio writes by hand and JSON documents, without letting a bad text throw past this point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Project::Scripts::Manager {

/// A decimal 32-bit integer with optional surrounding blanks and one leading sign ("12", " -3 ");
/// none for anything else, including values outside the 32-bit range.
std::optional<int> ParseInt32(std::string_view text);

/// A finite decimal number with optional surrounding blanks, sign, fraction and exponent
/// ("40", " 4.5", "1e2"); none for anything else (letters, "nan", "inf", empty).
std::optional<double> ParseDecimal(std::string_view text);

/// The nearest 32-bit integer, halves to the even neighbour (2.5 → 2, 3.5 → 4); none when the
/// value lies outside the 32-bit range.
std::optional<int> RoundHalfEven(double value);

/// Deepest nesting a tuning document may have; deeper ones are refused whole, since the readers
/// walk a document recursively.
constexpr int MAX_TUNING_JSON_DEPTH = 32;

/// Parses a tuning document keeping its keys in document order. None when the text is not one
/// JSON value or nests deeper than MAX_TUNING_JSON_DEPTH; `error` (when given) then says why.
std::optional<nlohmann::ordered_json> ParseTuningJson(std::string_view text, std::string* error = nullptr);

}  // namespace Project::Scripts::Manager
