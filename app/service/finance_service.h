#pragma once

#include "base/ordered_map.h"

#include <QUrl>

// The address of a printable document (a transport's invoice or a finance document)
// from the print values Servidor, Relatorio, Empresa, Documento, Tipo_Documento, Pais,
// Sessao and Codigo_Lingua. FormatError "Incomplete print response: <key>" or
// "Invalid HTTPS print server".
QUrl documentPrintUri(const OrderedMap& values);
