// libFuzzer target: the reader of the profile document that travels as text inside a
// profile reply. Any bytes must give a profile or nothing, never a crash or a hang.
#include "profile/entity_profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<EntityProfile> profile = readProfileDocument(text, QStringLiteral("fuzz"), true);
    if (profile) {
        // Declarations are never taken, however they are hidden.
        if (text.contains("<!DOCTYPE") || text.contains("<!ENTITY"))
            __builtin_trap();
        for (const EntityAddress& a : profile->addresses)
            if (a.values.size() != 6)
                __builtin_trap();
    }
    return 0;
}
