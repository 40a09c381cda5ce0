// The registry of the current user on INI files: "Software\<org>\<app>\a\b" is group "a/b" of
// <folder>/<org>/<app>.conf. Keys, groups and value names are looked up without regard to case.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

class QVariant;

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Integers and reals are stored as text, so they read back as strings; byte arrays as binary.
enum TRegDataType : int { rdUnknown = 0, rdString = 1, rdBinary = 2 };

class ERegistryException : public std::runtime_error {
 public:
  explicit ERegistryException(const QString &msg);
  const QString &Message() const { return FMessage; }

 private:
  QString FMessage;
};

// Folder that holds the organisation folders; empty restores the user's configuration folder.
// Tests point it at a temporary folder.
void SetRegistryFolder(const QString &folder);
QString RegistryFolder();

// Only HKEY_CURRENT_USER exists; under another root every key is absent and nothing is written.
// "Software" and "Software\<org>" hold subkeys only; keys outside "Software" are absent.
// A key path beginning with "\" starts at the root, any other starts at the current key.
class TRegistry {
 public:
  explicit TRegistry(HKEY rootKey = HKEY_CURRENT_USER);

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY value);
  // "Software\Korvel\Varelo" in the case found on disk; empty when no key is open.
  QString CurrentPath() const { return FCurrent.join(QLatin1Char('\\')); }

  bool OpenKey(const QString &Key, bool CanCreate);
  bool OpenKeyReadOnly(const QString &Key);
  void CloseKey();
  bool KeyExists(const QString &Key) const;
  // Deletes the key with all its subkeys; false when it does not exist or cannot be removed.
  bool DeleteKey(const QString &Key);

  QStringList GetKeyNames() const;
  QStringList GetValueNames() const;
  bool ValueExists(const QString &Name) const;
  TRegDataType GetDataType(const QString &Name) const;

  // Reads of a missing value: empty text and empty bytes; ReadInteger, ReadFloat and ReadBool
  // raise ERegistryException, as they do for a value whose text is not such a number.
  QString ReadString(const QString &Name) const;
  int ReadInteger(const QString &Name) const;
  double ReadFloat(const QString &Name) const;
  bool ReadBool(const QString &Name) const;
  QByteArray ReadBinaryData(const QString &Name) const;

  // Writes raise ERegistryException when no key is open for writing or the file cannot be saved.
  void WriteString(const QString &Name, const QString &Value);
  void WriteInteger(const QString &Name, int Value);
  void WriteFloat(const QString &Name, double Value);
  void WriteBool(const QString &Name, bool Value);
  void WriteBinaryData(const QString &Name, const QByteArray &Value);
  bool DeleteValue(const QString &Name);

 private:
  QStringList Absolute(const QString &Key) const;
  bool Open(const QString &Key, bool CanCreate, bool ReadOnly);
  void Write(const QString &Name, const QVariant &Value);

  HKEY FRootKey;
  QStringList FCurrent;  // components of the open key as found on disk
  bool FOpen = false;
  bool FReadOnly = false;
};
