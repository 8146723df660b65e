#pragma once

// Small helpers for walking a parsed reply (pugixml) without recursion: replies nest
// deeply, and every reader of them walks the same way.
#include <pugixml.hpp>

#include <string_view>

namespace xml_walk {

// Local name of an element name: the part after the first ":" when that colon is not
// the first character.
inline std::string_view localName(const char* name)
{
    std::string_view n(name);
    const auto colon = n.find(':');
    if (colon != std::string_view::npos && colon > 0)
        return n.substr(colon + 1);
    return n;
}

inline bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// The node after `node` in document order, not leaving `top`; an empty node at the end.
// Without `enterChildren`, the nodes below `node` are passed over.
inline pugi::xml_node nextInOrder(pugi::xml_node node, const pugi::xml_node& top, bool enterChildren = true)
{
    if (enterChildren && node.first_child())
        return node.first_child();
    while (node && node != top && !node.next_sibling())
        node = node.parent();
    if (!node || node == top)
        return {};
    return node.next_sibling();
}

} // namespace xml_walk
