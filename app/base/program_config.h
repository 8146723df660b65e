#pragma once

#include <QString>
#include <QUrl>

// The program's configuration values, in one place. Built-in defaults, overridden by
// data/fretora.ini beside the executable (section [fretora]), then by FRETORA_...
// environment variables.
struct ProgramConfig {
    QUrl productionEndpoint;   // FRETORA_PRODUCTION_ENDPOINT, ini productionEndpoint
    QUrl testEndpoint;         // FRETORA_TEST_ENDPOINT, ini testEndpoint
    QString serviceNamespace;  // N: FRETORA_SERVICE_NAMESPACE, ini serviceNamespace (ends with "/")
    QString envelopeNamespace; // E: FRETORA_ENVELOPE_NAMESPACE, ini envelopeNamespace
    QString attachmentHost;    // FRETORA_ATTACHMENT_HOST, ini attachmentHost
    QString website;           // FRETORA_WEBSITE, ini website
    QString testWord;          // W: FRETORA_TEST_WORD, ini testWord (four lower-case letters)
    QString caCertificates;    // FRETORA_CA_CERTIFICATES, ini caCertificates: extra trusted PEM file
    QString settingsDir;       // FRETORA_SETTINGS_DIR, ini settingsDir: keep the preferences there

    // The production host name (what the stored settings default to).
    QString productionHost() const { return productionEndpoint.host(); }
    // The default server text of the stored settings: the host alone when the
    // production endpoint is the plain https form, else the full endpoint text.
    QString defaultServerText() const;

    static const ProgramConfig& get();
    // Reads the values again (ini beside the executable, then the environment).
    static void reload();
    // Tests set values directly.
    static void setForTests(const ProgramConfig& config);
    static ProgramConfig defaults();
};
