/*
 * Turns passwords into salted PBKDF2 strings and checks a typed password against a stored one.
 * Protect writes marker, iteration count, salt and hash into one string; Matches reads them back
 * with parse, derives again with the same salt and count and compares the results. A stored value
 * without the marker is compared as plain text.
 */
#include "app/system/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <array>
#include <optional>

namespace {

const QString kMarker = QStringLiteral("$pbkdf2-sha256$");
// Shared by writing and reading, so both agree on base64 without padding: 16 salt bytes give 22
// characters, 32 hash bytes give 43.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, PasswordHash::kHashBytes);
}

// Every byte is looked at, so the time taken tells nothing of where the
// values differ.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes; it stays 0 only when every pair is equal.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

struct Protected {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<Protected> parse(const QString& stored)
{
    // After the marker, "100000$salt$hash" splits into exactly three parts; the base64 alphabet
    // has no "$", so the split is unambiguous.
    const QStringList parts = stored.mid(kMarker.size()).split(u'$');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    Protected value;
    // Text that is no number or overflows an int clears ok and is refused.
    value.iterations = parts[0].toInt(&ok);
    if (!ok || value.iterations < 1 || value.iterations > PasswordHash::kMaxIterations)
        return std::nullopt;
    // The abort flag makes a stray character fail the decoding instead of being skipped.
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[2].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != PasswordHash::kHashBytes)
        return std::nullopt;
    value.salt = salt.decoded;
    value.hash = hash.decoded;
    return value;
}

} // namespace

// Iterations must lie within 1 and kMaxIterations, or parse refuses the result and no password
// matches it.
QString PasswordHash::Protect(const QString& password, int iterations)
{
    // 16 salt bytes are four 32-bit words, filled from the system's random source.
    std::array<quint32, kSaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return kMarker + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64(kBase64)) + u'$' +
           QString::fromLatin1(derive(password, salt, iterations).toBase64(kBase64));
}

bool PasswordHash::IsProtected(const QString& stored)
{
    return stored.startsWith(kMarker);
}

bool PasswordHash::Matches(const QString& stored, const QString& password)
{
    if (!IsProtected(stored))
        return equalInConstantTime(stored.toUtf8(), password.toUtf8());
    const std::optional<Protected> value = parse(stored);
    return value && equalInConstantTime(derive(password, value->salt, value->iterations), value->hash);
}
