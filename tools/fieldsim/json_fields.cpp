/*
 * Checks single JSON values and object or array shapes, and turns a failure into a place and a
 * message. Each check returns true or ends in Fail, which fills the caller's Problem, so callers
 * can stop at the first false and report it. The number readers write their result only on
 * success.
 */
#include "json_fields.h"

#include <algorithm>
#include <limits>

namespace {

constexpr size_t EXCERPT_LENGTH = 40;

// Returns false in every case, so that a check can record its problem and leave in one statement.
bool Fail(Problem& problem, const std::string& place, const std::string& message) {
    problem.place = place;
    problem.message = message;
    return false;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

}  // namespace

std::string ChildPlace(const std::string& place, const std::string& key) {
    // An empty place is the root and adds no leading slash: "input" stays as it is, then becomes
    // "input/steps".
    return place.empty() ? key : place + "/" + key;
}

std::string ChildPlace(const std::string& place, size_t index) {
    return ChildPlace(place, std::to_string(index));
}

std::string Excerpt(const Json& value) {
    std::string text = value.dump();
    // Keeps messages short whatever the value's size: 45 bytes of text become the first 40 and
    // three dots.
    if (text.size() > EXCERPT_LENGTH) {
        text = text.substr(0, EXCERPT_LENGTH) + "...";
    }
    return text;
}

bool ReadInt32(const Json& value, const std::string& place, int32_t& out, Problem& problem) {
    return ReadInt32In(value, place, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max(), "a 32-bit signed integer", out,
                       problem);
}

bool ReadInt32In(const Json& value, const std::string& place, int32_t low, int32_t high,
                 const char* what, int32_t& out, Problem& problem) {
    // The test is on the stored type, not the value: 3.0 is a floating-point number and is
    // refused.
    if (!value.is_number_integer()) {
        return Fail(problem, place, "wanted an integer, got " + Excerpt(value));
    }
    // Unsigned values beyond the signed range would wrap when read as signed.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        // Without this, 18446744073709551615 would read as -1 and pass any range that holds -1.
        return Fail(problem, place, Excerpt(value) + " is not " + what);
    }
    const int64_t number = value.get<int64_t>();
    if (number < low || number > high) {
        return Fail(problem, place, Excerpt(value) + " is not " + what);
    }
    // Nothing is lost here, since low and high are themselves 32-bit values.
    out = static_cast<int32_t>(number);
    return true;
}

bool ReadUInt32(const Json& value, const std::string& place, uint32_t& out, Problem& problem) {
    if (!value.is_number_integer()) {
        return Fail(problem, place, "wanted an integer, got " + Excerpt(value));
    }
    // The parser stores non-negative integers as unsigned, so a signed one read from a file is
    // negative. A value built in code from a signed int is refused as well, even when it is
    // positive.
    if (!value.is_number_unsigned() ||
        value.get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
        return Fail(problem, place, Excerpt(value) + " is not an unsigned 32-bit integer");
    }
    out = static_cast<uint32_t>(value.get<uint64_t>());
    return true;
}

bool CheckObjectKeys(const Json& value, const std::string& place,
                     std::initializer_list<const char*> keys, Problem& problem) {
    // With no optional keys, anything outside the required list counts as unknown.
    return CheckObjectKeys(value, place, keys, {}, problem);
}

bool CheckObjectKeys(const Json& value, const std::string& place,
                     std::initializer_list<const char*> required,
                     std::initializer_list<const char*> optional, Problem& problem) {
    if (!value.is_object()) {
        return Fail(problem, place, "wanted an object, got " + Excerpt(value));
    }
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported by
    // its own place and name rather than as missing.
    for (const auto& member : value.items()) {
        if (!IsOneOf(member.key(), required) && !IsOneOf(member.key(), optional)) {
            return Fail(problem, ChildPlace(place, member.key()), "unknown key");
        }
    }
    for (const char* key : required) {
        if (!value.contains(key)) {
            // The place is the object's own, as the missing member has none.
            return Fail(problem, place, std::string("missing key \"") + key + "\"");
        }
    }
    return true;
}

bool CheckArray(const Json& value, const std::string& place, Problem& problem) {
    if (!value.is_array()) {
        return Fail(problem, place, "wanted an array, got " + Excerpt(value));
    }
    return true;
}

bool CheckArrayLength(const Json& value, const std::string& place, size_t length, const char* noun,
                      Problem& problem) {
    // The type has to be settled first: size() also counts an object's members, so an object of
    // the right size would otherwise pass.
    if (!CheckArray(value, place, problem)) {
        return false;
    }
    if (value.size() != length) {
        // With the noun "cells", 3 elements where 4 are due read as "3 cells, wanted 4".
        return Fail(
            problem, place,
            std::to_string(value.size()) + " " + noun + ", wanted " + std::to_string(length));
    }
    return true;
}
