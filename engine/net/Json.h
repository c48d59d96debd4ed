#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vx {

/// Parses a JSON document. Malformed input is logged as a warning and gives nullopt; never throws.
std::optional<nlohmann::json> ParseJson(std::string_view text);

/// `value` as compact JSON text. Strings that are not valid UTF-8 (texts from servers, files or
/// preferences) get U+FFFD in place of each bad byte instead of an exception. Never throws.
std::string DumpJson(const nlohmann::json& value);

namespace detail {

// Integers are taken from JSON integers in range, and from floats with no fraction ("3.0");
// anything else (2.5, 1e30, true, "3") is not a valid integer field.
template <class T>
std::optional<T> JsonInteger(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (std::in_range<T>(number)) return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (std::in_range<T>(number)) return static_cast<T>(number);
    } else if (value.is_number_float()) {
        double number = value.get<double>();
        constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (number >= lower && number < upper && std::trunc(number) == number) {
            return static_cast<T>(number);
        }
    }
    return std::nullopt;
}

}  // namespace detail

/// The field `name` of `object` as a T, or `fallback` when `object` is not an object, the field is
/// missing, or its JSON type does not fit T (a number for a string, an out-of-range or fractional
/// number for an integer, a non-boolean for bool). Never throws.
template <class T>
T JsonField(const nlohmann::json& object, const char* name, T fallback) {
    try {
        if (!object.is_object()) return fallback;
        auto it = object.find(name);
        if (it == object.end()) return fallback;
        const nlohmann::json& value = *it;
        if constexpr (std::is_same_v<T, bool>) {
            return value.is_boolean() ? value.get<bool>() : fallback;
        } else if constexpr (std::is_integral_v<T>) {
            return detail::JsonInteger<T>(value).value_or(fallback);
        } else if constexpr (std::is_floating_point_v<T>) {
            return value.is_number() ? value.get<T>() : fallback;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value.is_string() ? value.get<std::string>() : fallback;
        } else {
            return value.get<T>();
        }
    } catch (const std::exception&) {
        return fallback;
    }
}

/// JsonField for a string field with a literal fallback.
inline std::string JsonField(const nlohmann::json& object, const char* name, const char* fallback) {
    return JsonField<std::string>(object, name, std::string(fallback));
}

}  // namespace vx
