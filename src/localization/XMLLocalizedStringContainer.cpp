/*
 * Turns the XML text resource into a list of entries with one text per language, or into one error
 * message that says where the document is wrong. Read checks the outer elements first and then
 * copies one entry after another; the first fault ends the read through Failure, and the entries
 * gathered so far are dropped. The texts are copied because the parsed document lives only as long
 * as the call.
 */
#include "localization/XMLLocalizedStringContainer.h"

#include <cstring>

#include <pugixml.hpp>

namespace {
// A missing language element and one without text both come back as an empty string.
std::string ChildText(const pugi::xml_node& entry, const char* language) {
    pugi::xml_node child = entry.child(language);
    return child ? std::string(child.text().get()) : std::string();
}

XMLLocalizedStringContainer::ReadResult Failure(std::string error) {
    return {std::nullopt, std::move(error)};
}
}  // namespace

XMLLocalizedStringContainer::ReadResult XMLLocalizedStringContainer::Read(std::string_view bytes) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return Failure("not well-formed XML (" + std::string(parsed.description()) + " at byte " +
                       std::to_string(parsed.offset) + ")");

    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "stringresources") != 0)
        return Failure("the root element is <" + std::string(root.name()) + ">, not <stringresources>");

    // Only the first strings element is read; one without entries still succeeds, with an empty
    // list.
    pugi::xml_node strings = root.child("strings");
    if (!strings) return Failure("<stringresources> has no <strings> element");

    XMLLocalizedStringContainer container;
    std::size_t position = 0;
    for (pugi::xml_node entry : strings.children("string")) {
        // Counted from 1, for the error message alone.
        ++position;
        pugi::xml_attribute id = entry.attribute("id");
        // An entry without a key could never be looked up; the file is broken, not just short.
        if (!id || *id.value() == '\0')
            return Failure("<string> number " + std::to_string(position) + " has no id (at byte " +
                           std::to_string(entry.offset_debug()) + ")");
        XMLLocalizedStringNode node;
        node.id = id.value();
        node.en = ChildText(entry, "en");
        node.sk = ChildText(entry, "sk");
        node.es = ChildText(entry, "es");
        node.pt = ChildText(entry, "pt");
        node.it = ChildText(entry, "it");
        node.de = ChildText(entry, "de");
        node.fr = ChildText(entry, "fr");
        node.chn = ChildText(entry, "chn");
        node.cn = ChildText(entry, "cn");
        container.xmlLocalizedStringNodes.push_back(std::move(node));
    }
    return {std::move(container), {}};
}
