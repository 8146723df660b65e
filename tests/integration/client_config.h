#pragma once

#include "backoffice_process.h"
#include "base/program_config.h"

// The program's configuration pointed at a running demo back office: its endpoints, its
// files server as the attachment host, and its own certificate authority.
inline ProgramConfig clientConfigFor(const BackofficeProcess& server)
{
    ProgramConfig config = ProgramConfig::defaults();
    config.productionEndpoint = server.endpoint;
    config.testEndpoint = server.testEndpoint;
    config.attachmentHost = QStringLiteral("localhost");
    config.caCertificates = server.caFile;
    return config;
}
