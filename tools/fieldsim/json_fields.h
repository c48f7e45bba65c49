// Reading the typed fields of a scenario file. Each reader checks one value and, when it is wrong,
// describes the first problem found with its place in the file (a path such as
// "input/steps/3/1"), so that the message can point the author at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "scenario.h"

struct Problem {
    std::string place;
    std::string message;
};

// The place of a member or an element below `place`.
std::string ChildPlace(const std::string& place, const std::string& key);
std::string ChildPlace(const std::string& place, size_t index);

// A short text of a value for messages.
std::string Excerpt(const Json& value);

bool ReadInt32(const Json& value, const std::string& place, int32_t& out, Problem& problem);
// A signed integer within [low, high]; `what` names the range in the message when it is not met.
bool ReadInt32In(const Json& value, const std::string& place, int32_t low, int32_t high,
                 const char* what, int32_t& out, Problem& problem);
bool ReadUInt32(const Json& value, const std::string& place, uint32_t& out, Problem& problem);

// An object holding exactly the given keys, in any order.
bool CheckObjectKeys(const Json& value, const std::string& place,
                     std::initializer_list<const char*> keys, Problem& problem);
// An object holding the required keys and perhaps some of the optional ones, nothing else.
bool CheckObjectKeys(const Json& value, const std::string& place,
                     std::initializer_list<const char*> required,
                     std::initializer_list<const char*> optional, Problem& problem);
// An array of exactly `length` elements; `noun` names an element in the message ("cells").
bool CheckArrayLength(const Json& value, const std::string& place, size_t length, const char* noun,
                      Problem& problem);
bool CheckArray(const Json& value, const std::string& place, Problem& problem);
