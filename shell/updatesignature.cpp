// Ed25519 verification through OpenSSL's libcrypto.
#include "shell/updatesignature.h"

#include <openssl/evp.h>

#include <memory>

QByteArray PublicKeyFromHex(const QString &Hex) {
  const QString digits = Hex.trimmed();
  if (digits.size() != 2 * Ed25519KeySize) return {};
  for (const QChar c : digits)
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return {};
  return QByteArray::fromHex(digits.toLatin1());
}

bool VerifyEd25519(const QByteArray &Message, const QByteArray &Signature,
                   const QByteArray &PublicKey) {
  if (PublicKey.size() != Ed25519KeySize || Signature.size() != Ed25519SignatureSize) return false;
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char *>(PublicKey.constData()),
                                  size_t(PublicKey.size())),
      &EVP_PKEY_free);
  if (!key) return false;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return false;
  return EVP_DigestVerify(
             context.get(), reinterpret_cast<const unsigned char *>(Signature.constData()),
             size_t(Signature.size()), reinterpret_cast<const unsigned char *>(Message.constData()),
             size_t(Message.size())) == 1;
}
