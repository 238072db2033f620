#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/XMLLocalizedStringNode.h"

// The text resource as read from its XML document: the entries of its `strings` element,
// in document order.
class XMLLocalizedStringContainer {
public:
    std::vector<XMLLocalizedStringNode> xmlLocalizedStringNodes;

    struct ReadResult;
    // Reads the bytes of a text resource. Never throws; any input is safe.
    static ReadResult Read(std::string_view bytes);
};

// Either the container or, when the document cannot be read as a text resource, what is wrong
// with it (container empty, error set).
struct XMLLocalizedStringContainer::ReadResult {
    std::optional<XMLLocalizedStringContainer> container;
    std::string error;
};
