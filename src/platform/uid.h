#pragma once
// DICOM unique identifiers (UIDs): digits and dots, no empty component, no
// leading zero in a component of several digits, at most 64 characters.
#include <QByteArray>
#include <QString>

namespace uid {
constexpr int kTamanhoMaximo = 64;

bool UIDValido(const QString& uid);

// Decimal text of a 128-bit number given as 16 big-endian bytes (fewer
// are taken as its low bytes).
QString Decimal128(const QByteArray& bytes);

// "2.25." followed by a random UUID read as one 128-bit decimal number:
// valid everywhere without a registered root.
QString GeraUIDDeUUID();

// A new UID on 'raiz' (the installation's registered root; a trailing dot
// is accepted), with 'complemento' (its digits only, leading zeros dropped)
// as the component after the root, then a suffix that makes it unique. When
// that is too long the suffix loses its host part, then the complement is
// shortened from the left or left out. Without a usable root (empty, not
// a UID, or too long to leave room for the suffix) the UUID form is used.
QString GeraUID(const QString& raiz, const QString& complemento = QString());
}
