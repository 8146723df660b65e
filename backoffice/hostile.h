#pragma once

#include "service.h"
#include "state.h"

class QTcpSocket;
class QObject;

namespace backoffice {

// The hostile answers of fault injection, written straight to the connection so that
// their bytes, their size and their pace are exactly what a test asks for:
//   size:MB    the normal reply padded to MB megabytes, with its Content-Length
//   stream:MB  the same without a length, ended by closing the connection
//   records:MB the records of the normal reply repeated until the reply has MB megabytes,
//              with its Content-Length (a long list, as a large account gives)
//   nested:N   the normal reply with N nested elements beside the result
//   laughs     a DTD that defines entities of entities (billion laughs), used in the reply
//   external   a DTD with an external entity naming a local file, used in the reply
//   nul        a NUL byte inside a value
//   badutf8    a byte sequence that is not UTF-8, in a reply that says it is
//   utf16      the normal reply in UTF-16 (little-endian) without a byte-order mark,
//              named "utf-16" in Content-Type
//   truncate   the headers promise the whole reply; half of it comes, then the
//              connection closes
//   trickle    the normal reply, one byte a second
bool isHostileKind(const QString& kind);
// Writes the hostile answer of `fault` for the `normal` answer to `socket`; the writing
// continues on the event loop of `context` as long as the connection lasts.
void answerHostile(const Fault& fault, const SoapAnswer& normal, QTcpSocket* socket, QObject* context);

} // namespace backoffice
