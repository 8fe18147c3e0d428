#pragma once

// Finds the child node that an enumerated item stands for without walking
// all children for each item, so that refreshing a folder of n sub-folders
// costs O(n) rather than O(n^2).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The bytes of the first item of an identifier list, its 16-bit size field
// included; empty for a null or empty list. Two items are the same item
// exactly when these bytes are equal.
inline std::string_view FirstItemBytes(const void* list) noexcept {
    if (!list) return {};
    const auto* bytes = static_cast<const unsigned char*>(list);
    const std::size_t size = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
    if (size < sizeof(std::uint16_t)) return {};
    return {reinterpret_cast<const char*>(bytes), size};
}

// The children of one folder by a key (their item bytes, or their names).
// Take hands out, among the children with a key, the first in the order
// they were added that is still available; the caller makes a child it took
// unavailable, so that no child is matched twice, whichever index found it.
template <typename Node>
class ChildMatchIndex {
public:
    void Add(std::string_view key, Node* child) { fChildren[std::string(key)].Nodes.push_back(child); }

    template <typename Available>
    Node* Take(std::string_view key, const Available& available) {
        const auto found = fChildren.find(std::string(key));
        if (found == fChildren.end()) return nullptr;
        Candidates& candidates = found->second;
        while (candidates.Next < candidates.Nodes.size() && !available(*candidates.Nodes[candidates.Next])) {
            ++candidates.Next;
        }
        return candidates.Next < candidates.Nodes.size() ? candidates.Nodes[candidates.Next] : nullptr;
    }

    void Clear() noexcept { fChildren.clear(); }

private:
    struct Candidates {
        std::vector<Node*> Nodes;
        // Every node before it has been taken.
        std::size_t Next = 0;
    };
    std::unordered_map<std::string, Candidates> fChildren;
};
