// Ed25519 checks of the update list's detached signature.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int Ed25519KeySize = 32;
inline constexpr int Ed25519SignatureSize = 64;

// The 32 key bytes of 64 hexadecimal digits (blanks around them ignored); empty for anything else.
QByteArray PublicKeyFromHex(const QString &Hex);

// True when Signature is the Ed25519 signature of Message's exact bytes under PublicKey; false for
// a key or signature of the wrong size.
bool VerifyEd25519(const QByteArray &Message, const QByteArray &Signature,
                   const QByteArray &PublicKey);
