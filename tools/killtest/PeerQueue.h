#pragma once

#include <QtGlobal>

// Bytes that arrived at a local TCP socket and that its process has not
// read yet: the receive queue of the established socket with the given
// local and remote ports, as the kernel lists it (IPv4 and IPv6 tables).
// -1 when no such socket is listed.
qint64 PeerUnreadBytes(int localPort, int remotePort);
