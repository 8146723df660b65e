#pragma once

#include "service/soap_client.h"

#include <functional>

// Opens the session of the fixed test partner on the test service.
namespace TestAccess {
// Replaceable factory of CustomerSoap; by default a new one.
extern std::function<std::shared_ptr<CustomerSoap>()> soapFactory;
// Fails with FormatError "Test API not selected" or "Test entity session not confirmed",
// or with the failures of CustomerSoap::call.
QCoro::Task<Session> open(QString language);
} // namespace TestAccess
