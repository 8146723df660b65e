#pragma once

#include "base/ordered_map.h"

// What a transport's detail is made of, as its loader yields it: the freight's row and
// its attached files (rows with Nome_Ficheiro and URL).
struct TransportDetail {
    Row detail;
    Rows attachments;
};
