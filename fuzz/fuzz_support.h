#pragma once

// Shared by the fuzz targets: splitting the input into fields, and a check that stops
// the run with a message (libFuzzer then keeps the input that broke it).

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, what)                                                                       \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", std::string(what).c_str(), __FILE__, __LINE__); \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (false)

namespace fuzz {

// Reads the input field by field: each field ends at `separator` (or at the end).
class Fields {
public:
    Fields(const uint8_t* data, size_t size, char separator = '\n')
        : m_bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), m_separator(separator)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    QByteArray next()
    {
        if (atEnd()) {
            m_pos = m_bytes.size() + 1;
            return {};
        }
        qsizetype end = m_bytes.indexOf(m_separator, m_pos);
        if (end < 0)
            end = m_bytes.size();
        const QByteArray field = m_bytes.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return field;
    }
    // Everything not read yet.
    QByteArray rest()
    {
        const QByteArray r = atEnd() ? QByteArray() : m_bytes.mid(m_pos);
        m_pos = m_bytes.size() + 1;
        return r;
    }

private:
    QByteArray m_bytes;
    char m_separator;
    qsizetype m_pos = 0;
};

inline std::string show(const QString& text) { return text.toStdString(); }

// An application object for readers that need one (event loop, application paths).
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives as long as the fuzzing process
}

} // namespace fuzz
