// The SHA-256 digest the page's Content-Security-Policy names its stylesheet by. A page of a
// hundred menus has a stylesheet of a few hundred kB, which Qt's portable SHA-256 takes about
// 2 ms to digest; with the processor's SHA instructions (x86-64 with SHA and SSE4.1, asked at
// run time) the same takes a tenth of that. Any other processor takes Qt's.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The 32 bytes of the digest of bytes, the same whichever way it is worked out.
QByteArray Sha256(QByteArrayView bytes);

// The same by Qt's QCryptographicHash alone, which the tests compare with.
QByteArray PortableSha256(QByteArrayView bytes);
