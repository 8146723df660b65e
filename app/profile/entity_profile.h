#pragma once

#include "base/ordered_map.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace pugi { class xml_node; class xml_document; }

// One node of an element tree that the profile service writes: an element (name,
// attributes, children) or a text. An element without children is written as an
// empty-element tag; an element holding an empty text with a start and an end tag.
struct ProfileNode {
    bool isText = false;
    QString name;                                   // element name
    QList<std::pair<QString, QString>> attributes; // in order
    std::vector<ProfileNode> children;
    QString text;                                   // text node content

    static ProfileNode element(const QString& name) { ProfileNode n; n.name = name; return n; }
    static ProfileNode textNode(const QString& text) { ProfileNode n; n.isText = true; n.text = text; return n; }
    ProfileNode& add(ProfileNode child) { children.push_back(std::move(child)); return children.back(); }
    // The direct child elements of that name.
    int count(const QString& childName) const;
};

// An element of that name whose only child is a text node holding `text`, also when empty.
ProfileNode profileElement(const QString& name, const QString& text);
// The element written as XML text: character data escaped as in the envelopes,
// attribute values in double quotes. Characters are left as they are.
QString writeProfileXml(const ProfileNode& node);

// The inner text (not trimmed) of the first direct child element named exactly `name`,
// or "" when there is none.
QString profileValue(const pugi::xml_node& element, const QString& name);
// True when the text is exactly "1" or, ignoring case, "true".
bool profileFlag(const QString& text);

// The six address fields, in order, with their maximum lengths.
struct AddressField {
    const char* name;
    int maxLength;
};
inline constexpr AddressField addressFields[6] = {
    {"Morada1", 80}, {"Numero", 50}, {"Morada2", 80}, {"Localidade", 60}, {"Codigo_Postal", 10}, {"Descricao_Postal", 60},
};

struct EntityAddress {
    QString identifier;
    QString version;
    bool editable = false;
    OrderedMap values; // the six address fields, in order

    static EntityAddress fromXml(const pugi::xml_node& element);
    bool operator==(const EntityAddress&) const = default;
};

struct EntityContactNumber {
    QString type;
    QString kind;
    QString version;
    QString value;
    QString extension;

    static EntityContactNumber fromXml(const pugi::xml_node& element);
    bool operator==(const EntityContactNumber&) const = default;
};

struct EntityContact {
    QString identifier;
    QString version;
    QString name;
    bool editable = false;
    QList<EntityContactNumber> numbers;

    static EntityContact fromXml(const pugi::xml_node& element);
    bool operator==(const EntityContact&) const = default;
};

struct EntityProfile {
    QString name;
    bool editable = false;
    bool pending = false;
    QList<EntityAddress> addresses;
    QList<EntityContact> contacts;
    bool operator==(const EntityProfile&) const = default;
};

namespace profile_document {
// Bounds of the profile document that travels as text inside a reply.
inline constexpr qsizetype maxBytes = 4 * 1024 * 1024;
inline constexpr int maxDepth = 32;

// Parses the text of a profile document. No document type declaration, no entity
// other than the five predefined ones and character references, at most maxBytes of
// UTF-8 and maxDepth levels of elements, exactly one root element. Returns nothing
// for any text outside these bounds or that is not well-formed; never expands anything.
std::shared_ptr<pugi::xml_document> parse(const QByteArray& utf8);
} // namespace profile_document

// The profile from the text of a profile document: the records of its first `Addresses`
// and `Contacts`, pending from `Pending`, editable when `canEdit` and `RequestOnly` both
// hold. Nothing when the text is not an acceptable profile document (see parse).
std::optional<EntityProfile> readProfileDocument(const QByteArray& utf8, const QString& name, bool canEdit);
