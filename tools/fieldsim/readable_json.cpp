#include "readable_json.h"

namespace {

// A nested value whose one-line form fits in this many columns, indentation included, stays on
// one line; a board cell does.
constexpr size_t LINE_WIDTH = 100;

void AppendIndent(std::string& out, size_t indent) {
    out.append(indent, ' ');
}

// `used` is the width already taken on the value's first line (indentation and key).
void AppendReadable(const Json& value, size_t indent, size_t used, bool top, std::string& out) {
    const std::string compact = CompactJson(value);
    const bool fits = used + compact.size() + 1 <= LINE_WIDTH;
    if (!value.is_structured() || value.empty() || (!top && fits)) {
        out += compact;
        return;
    }
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (const auto& member : value.items()) {
        AppendIndent(out, indent + 2);
        size_t taken = indent + 2;
        if (object) {
            const std::string key = Json(member.key()).dump() + ": ";
            out += key;
            taken += key.size();
        }
        AppendReadable(member.value(), indent + 2, taken, false, out);
        out += ++i < value.size() ? ",\n" : "\n";
    }
    AppendIndent(out, indent);
    out += object ? "}" : "]";
}

}  // namespace

std::string CompactJson(const Json& value) {
    if (!value.is_structured()) {
        return value.dump();
    }
    const bool object = value.is_object();
    std::string out = object ? "{" : "[";
    bool first = true;
    for (const auto& member : value.items()) {
        if (!first) {
            out += ", ";
        }
        first = false;
        if (object) {
            out += Json(member.key()).dump() + ": ";
        }
        out += CompactJson(member.value());
    }
    return out + (object ? "}" : "]");
}

std::string ReadableJson(const Json& value) {
    std::string out;
    AppendReadable(value, 0, 0, true, out);
    return out + "\n";
}
