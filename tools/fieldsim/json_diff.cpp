/*
 * Walks two JSON values side by side and lists where they differ. Objects are matched by key and
 * longer arrays by index, going down into each pair; other values are compared whole, and the
 * place grows by one part per level.
 */
#include "json_diff.h"

#include <algorithm>

#include "json_fields.h"
#include "readable_json.h"

namespace {

constexpr size_t SMALL_ARRAY = 3;
const char* NOTHING = "nothing";

bool IsSmallPlainArray(const Json& value) {
    // An empty array passes too, as it has no structured element.
    return value.is_array() && value.size() <= SMALL_ARRAY &&
           std::none_of(value.begin(), value.end(),
                        [](const Json& element) { return element.is_structured(); });
}

void Add(std::vector<Difference>& out, const std::string& place, const std::string& got,
         const std::string& wanted) {
    out.push_back(Difference{place, got, wanted});
}

}  // namespace

void CollectDifferences(const Json& got, const Json& wanted, const std::string& place,
                        std::vector<Difference>& out) {
    if (got.is_object() && wanted.is_object()) {
        for (const auto& member : got.items()) {
            const std::string at = ChildPlace(place, member.key());
            // The lookup in a const object needs the key to exist, so this test must come first.
            if (wanted.contains(member.key())) {
                CollectDifferences(member.value(), wanted[member.key()], at, out);
            } else {
                Add(out, at, CompactJson(member.value()), NOTHING);
            }
        }
        for (const auto& member : wanted.items()) {
            if (!got.contains(member.key())) {
                Add(out, ChildPlace(place, member.key()), NOTHING, CompactJson(member.value()));
            }
        }
        return;
    }
    // Going by element takes just one side that is long or nested. [1, 2] against [1, 3] is one
    // difference at the array's own place.
    const bool elementwise = got.is_array() && wanted.is_array() &&
                             !(IsSmallPlainArray(got) && IsSmallPlainArray(wanted));
    if (!elementwise) {
        if (got != wanted) {
            Add(out, place, CompactJson(got), CompactJson(wanted));
        }
        return;
    }
    const size_t common = std::min(got.size(), wanted.size());
    for (size_t i = 0; i < common; ++i) {
        CollectDifferences(got[i], wanted[i], ChildPlace(place, i), out);
    }
    // At most one of these two loops runs: with 5 elements against 4, element 4 is reported
    // against nothing.
    for (size_t i = common; i < got.size(); ++i) {
        Add(out, ChildPlace(place, i), CompactJson(got[i]), NOTHING);
    }
    for (size_t i = common; i < wanted.size(); ++i) {
        Add(out, ChildPlace(place, i), NOTHING, CompactJson(wanted[i]));
    }
}
