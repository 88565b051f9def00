#pragma once

#include <QString>

// The protected form of a stored password: a salted PBKDF2-HMAC-SHA256
// value, "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64 without
// padding). A stored value without that marker is a plain password written
// by an older store.
class PasswordHash {
public:
    static constexpr int kIterations = 100000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;
    static_assert(kSaltBytes % 4 == 0, "the salt is made of 32-bit random words");
    // A stored count above this is refused rather than computed for minutes.
    static constexpr int kMaxIterations = 10000000;

    // A fresh random salt each time.
    static QString Protect(const QString& password, int iterations = kIterations);
    static bool IsProtected(const QString& stored);
    // Compares in constant time; a plain stored value must equal the password
    // exactly. A protected value that cannot be read matches nothing.
    static bool Matches(const QString& stored, const QString& password);
};
